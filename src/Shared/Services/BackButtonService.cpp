/*
 * Polls the key from a coroutine that starts with the service and offers a press to the listeners
 * from the front of the list until one returns true. Destroyed engine objects leave the list at
 * the next press, not when they die.
 */
#include "src/Shared/Services/BackButtonService.h"

#include <algorithm>

namespace Quorvel::Common::Services {

BackButtonService::BackButtonService(BackKeySource source) : backKeyDown(std::move(source)) {
    updateHandle = Engine::Timing::RunCoroutine(ReadBackKey(), Engine::Segment::LateUpdate, "BackButtonService");
}

// The routine works on this object's members, so it must not outlive them.
BackButtonService::~BackButtonService() { Engine::Timing::KillCoroutine(updateHandle); }

void BackButtonService::AddListener(IBackButtonDelegate* listener) {
    if (!listener) return;
    Listener entry{listener, nullptr};
    // A listener that is no engine object gets no control block, so it has to be removed before it
    // is destroyed.
    if (auto* object = dynamic_cast<Engine::Object*>(listener)) entry.control = object->Control();
    listeners.insert(listeners.begin(), entry);
}

void BackButtonService::RemoveListener(IBackButtonDelegate* listener) {
    auto found = std::find_if(listeners.begin(), listeners.end(),
                              [listener](const Listener& l) { return l.delegate == listener; });
    if (found != listeners.end()) listeners.erase(found);
}

Engine::Task<void> BackButtonService::ReadBackKey() {
    for (;;) {
        co_await Engine::Timing::WaitForOneFrame();
        if (backKeyDown && backKeyDown()) HandlePress();
    }
}

void BackButtonService::HandlePress() {
    std::erase_if(listeners, [](const Listener& l) { return l.control && !l.control->alive; });
    // The live list: a listener may change it, and the walk ends at the first
    // listener that takes the press.
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        // A copy, because the call below may change the list and move its entries.
        Listener current = listeners[i];
        // Checked again here: a listener asked earlier in this walk may have destroyed this one.
        if (current.control && !current.control->alive) continue;
        if (current.delegate->HandleBackButton()) return;
    }
}

}  // namespace Quorvel::Common::Services
