#pragma once
// The events of the bus, grouped as nested classes. Fields are public and set
// by the publisher right after construction.

#include <string>

#include "src/Shared/Networking/Records/NWHomeSpecialEventsData.h"
#include "src/Shared/Networking/Records/NWSpecialEventsData.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Services/Dispatchable.h"

namespace Quorvel::Common::Services {

class Events {
public:
    // Before the unload's target scene loads.
    class ApplicationUnload : public Dispatchable {};
    // Once the game scene is active.
    class GameEntered : public Dispatchable {};
    // An attribution link has been resolved.
    class SingularLinkResolved : public Dispatchable {};
    // A special event was picked (a tournament card, the home screen).
    class SpecialEventActionSelected : public Dispatchable {
    public:
        std::string Id;
    };
    class SpecialEventModelUpdated : public Dispatchable {
    public:
        std::string Id;
    };
    // The special-event cache added or removed an event.
    class SpecialEventsCacheUpdated : public Dispatchable {};
    // The item service refreshed the user's items.
    class UserInventoryUpdated : public Dispatchable {};
    // The last user record changed (published by StateData.LastUser).
    class UserDataUpdated : public Dispatchable {
    public:
        Networking::NWUser User;
        bool IsNewUser = false;
    };
    // The shared-value service's special events changed.
    class SpecialEventsDataUpdated : public Dispatchable {
    public:
        Networking::NWSpecialEventsData EventsData{};
    };
    class HomeSpecialEventsDataUpdated : public Dispatchable {
    public:
        Networking::NWHomeSpecialEventsData EventsData{};
    };
};

}  // namespace Quorvel::Common::Services
