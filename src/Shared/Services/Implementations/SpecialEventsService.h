#pragma once
// SpecialEventsService: reads and actions on special events and tournaments.
// What is here: the invite-only event an access code names, fetched once and
// kept under the code and under the event's id; and the events the player
// can see, grouped as current, next and last, read again when forced, after
// GROUPED_LIFETIME seconds (real time, counted from the answer) or for
// another player. Calls for one player while a read is under way share it.
// The rest of the service is not built yet.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Task.h"
#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Records/GameStyle.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Networking/Records/NWSpecialEventsData.h"

namespace Quorvel::Common::Services {

class SpecialEventsService {
public:
    SpecialEventsService() = default;

    static constexpr double GROUPED_LIFETIME = 30;

    // Whether a match of this style is played in a special event: the five
    // tournament styles. Live and every other value (unknown ones too) are not.
    static bool IsSpecialEvent(Games::Common::GameStyle gameStyle);

    // Fails with the request's NetworkException.
    Engine::Task<Networking::NWSpecialEvent> GetInviteOnlySpecialEvent(std::string inviteCode);
    // The grouped events; fails with the request's NetworkException (the
    // kept groups stay as they were). A call while a read for the same player
    // is under way, forced or not, waits for that read.
    Engine::Task<Networking::NWSpecialEventsData> GetAllSpecialEvents(bool force);
    // The events of the unforced grouped read in one sequence: the current
    // ones, then the last, then the next.
    Engine::Task<Quorvel::List<Networking::NWSpecialEvent>> GetCurrentAndLastSpecialEvents();

private:
    Engine::Task<Networking::NWSpecialEventsData> ReadGrouped(std::shared_ptr<Networking::INetworkApi> api,
                                                              std::string username, int id);

    std::map<std::string, Networking::NWSpecialEvent> byCode_;
    std::map<std::string, Networking::NWSpecialEvent> byId_;
    struct Grouped {
        Networking::NWSpecialEventsData data;
        std::string username;  // the player they were read for
        double readAt = 0;     // real seconds since start-up
    };
    std::optional<Grouped> grouped_;
    struct Reading {
        std::string username;
        int id = 0;
        Engine::TaskCompletionSource<Networking::NWSpecialEventsData> done;
    };
    std::optional<Reading> reading_;  // the read under way, if any
    int lastReadId_ = 0;
};

}  // namespace Quorvel::Common::Services
