#pragma once
// The listeners of one event type T, in the order they were added; the same
// handler may occur more than once.

#include <algorithm>
#include <memory>
#include <vector>

#include "src/Shared/Services/EventHandler.h"
#include "src/Shared/Services/IEventDispatchRegistry.h"

namespace Quorvel::Common::Services {

template <typename T>
class EventDispatchRegistry : public IEventDispatchRegistry {
public:
    std::vector<EventHandler<T>> EventHandlers;

    static std::unique_ptr<IEventDispatchRegistry> Create() {
        return std::make_unique<EventDispatchRegistry>();
    }

    // Calls the handlers as the list stood when the dispatch began: a handler
    // removed meanwhile is still called, one added meanwhile is not. Handlers
    // whose receiver has been destroyed are skipped. A failing handler stops
    // the dispatch and its failure reaches the publisher.
    void DispatchEvent(const T& event) const {
        if (EventHandlers.empty()) return;
        auto snapshot = EventHandlers;
        for (const auto& handler : snapshot) handler(event);
    }
    void AddListener(EventHandler<T> handler) { EventHandlers.push_back(std::move(handler)); }
    // Removes the last registration equal to the handler, if any.
    void RemoveListener(const EventHandler<T>& handler) {
        auto found = std::find(EventHandlers.rbegin(), EventHandlers.rend(), handler);
        if (found != EventHandlers.rend()) EventHandlers.erase(std::next(found).base());
    }
};

}  // namespace Quorvel::Common::Services
