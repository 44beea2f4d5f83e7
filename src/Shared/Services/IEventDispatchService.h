#pragma once
// The event bus: services, screens and components publish typed events to
// listeners they do not know. Publishing is synchronous: every listener runs
// inside Dispatch, in the order of adding, before Dispatch returns.
//
//     bus->AddListener(EventHandler<Events::GameEntered>::Of(*this, &TournamentScreen::OnGameEntered));
//     bus->Dispatch(Events::GameEntered{});
//
// The event type that selects the listeners is the T named at the call, not
// the run-time class of the object passed. Main thread only.
//
// Templates cannot be virtual: the typed operations live here and reach the
// implementation through the registry lookups below.

#include <concepts>
#include <memory>
#include <typeindex>

#include "src/Shared/Services/Dispatchable.h"
#include "src/Shared/Services/EventDispatchRegistry.h"

namespace Quorvel::Common::Services {

class IEventDispatchService {
public:
    virtual ~IEventDispatchService() = default;

    template <typename T>
    requires std::derived_from<T, Dispatchable>
    void Dispatch(const T& dispatchable) {
        if (auto* registry = FindRegistry(typeid(T))) {
            static_cast<EventDispatchRegistry<T>*>(registry)->DispatchEvent(dispatchable);
        }
    }

    template <typename T>
    requires std::derived_from<T, Dispatchable>
    void AddListener(EventHandler<T> handler) {
        auto& registry = RegistryFor(typeid(T), &EventDispatchRegistry<T>::Create);
        static_cast<EventDispatchRegistry<T>&>(registry).AddListener(std::move(handler));
    }

    template <typename T>
    requires std::derived_from<T, Dispatchable>
    void RemoveListener(const EventHandler<T>& handler) {
        if (auto* registry = FindRegistry(typeid(T))) {
            static_cast<EventDispatchRegistry<T>*>(registry)->RemoveListener(handler);
        }
    }

protected:
    using RegistryFactory = std::unique_ptr<IEventDispatchRegistry> (*)();
    // The registry of an event type, or null when it never had a listener.
    virtual IEventDispatchRegistry* FindRegistry(std::type_index type) = 0;
    // The registry of an event type, made with `create` on first use.
    virtual IEventDispatchRegistry& RegistryFor(std::type_index type, RegistryFactory create) = 0;
};

}  // namespace Quorvel::Common::Services
