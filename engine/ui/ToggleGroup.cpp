/*
 * Keeps a list of registered toggles without owning them, and switches the others off when one
 * reports that it went on.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace Engine {

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase(toggles_, t);
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Walks a copy, since a listener may register or unregister toggles and so change toggles_
    // during the loop.
    for (auto* t : std::vector<Toggle*>(toggles_)) {
        if (t == on || !t->isOn_) continue;
        t->isOn_ = false;
        t->UpdateCheck();
        if (notify) t->onValueChanged_.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->IsOn(); });
}

Toggle* ToggleGroup::FirstActiveToggle() const {
    for (auto* t : toggles_) {
        if (t->IsOn()) return t;
    }
    return nullptr;
}

}  // namespace Engine
