#pragma once
// EventManager: the process-wide publish/subscribe bus of a match's game
// events. The round timer raises TimerComplete on it; the match engine
// listens from the start of each match.
//
// StartListening hands back the subscription: dropping it removes the
// listener, so a match that ends takes its listener with it instead of
// leaving one behind for every match ever played.
//
//     auto listening = EventManager::Instance().StartListening(GameEvents::TimerComplete, [this] {...});
//     EventManager::Instance().TriggerEvent(GameEvents::TimerComplete);

#include <functional>
#include <map>

#include "engine/core/Event.h"
#include "src/Games/Shared/GameEvents.h"

namespace Quorvel::Games::Common {

class EventManager {
public:
    static EventManager& Instance();
    // Drops the instance and every listener (tests).
    static void ResetForTests();

    // Adds a listener to the event; it runs after those added before it.
    [[nodiscard]] Engine::Subscription StartListening(GameEvents eventName, std::function<void()> listener);
    // Invokes every listener of the event in the order added; nothing when it has none.
    void TriggerEvent(GameEvents eventName);
    // How many listeners the event has (tests, diagnostics).
    std::size_t ListenerCount(GameEvents eventName) const;

private:
    std::map<GameEvents, Engine::Event<>> eventDictionary;
    std::map<GameEvents, std::size_t> counts;
};

}  // namespace Quorvel::Games::Common
