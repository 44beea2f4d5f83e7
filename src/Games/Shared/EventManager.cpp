/*
 * Keeps a single bus, built on first use, that holds each event's listeners beside a count of
 * them. StartListening raises the count, and the subscription it returns lowers it again.
 */
#include "src/Games/Shared/EventManager.h"

#include <memory>

namespace Quorvel::Games::Common {

namespace {
std::unique_ptr<EventManager>& Slot() {
    static std::unique_ptr<EventManager> instance;
    return instance;
}
}  // namespace

EventManager& EventManager::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<EventManager>();
    return *slot;
}

void EventManager::ResetForTests() {
    Slot().reset();
}

Engine::Subscription EventManager::StartListening(GameEvents eventName, std::function<void()> listener) {
    auto added = eventDictionary[eventName].Add(std::move(listener));
    ++counts[eventName];
    // The count follows the listener out; the bus may be gone by then (tests reset it).
    return Engine::Subscription(
        [added = std::make_shared<Engine::Subscription>(std::move(added)), eventName] {
            added->Reset();
            // Slot is asked directly, since Instance would build a new bus here.
            if (auto& slot = Slot()) --slot->counts[eventName];
        });
}

void EventManager::TriggerEvent(GameEvents eventName) {
    // Unlike operator[], find adds no empty entry for an event nobody listens to.
    auto found = eventDictionary.find(eventName);
    if (found == eventDictionary.end()) return;
    found->second.Invoke();
}

std::size_t EventManager::ListenerCount(GameEvents eventName) const {
    auto found = counts.find(eventName);
    return found == counts.end() ? 0 : found->second;
}

}  // namespace Quorvel::Games::Common
