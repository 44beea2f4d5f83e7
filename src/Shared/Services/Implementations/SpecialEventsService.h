#pragma once
// SpecialEventsService: reads and actions on special events and tournaments.
// What is here: the invite-only event an access code names, fetched once and
// kept under the code and under the event's id. The rest of the service
// is not built yet.

#include <map>
#include <string>

#include "engine/core/Task.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"

namespace Quorvel::Common::Services {

class SpecialEventsService {
public:
    SpecialEventsService() = default;

    // Fails with the request's NetworkException.
    Engine::Task<Networking::NWSpecialEvent> GetInviteOnlySpecialEvent(std::string inviteCode);

private:
    std::map<std::string, Networking::NWSpecialEvent> byCode_;
    std::map<std::string, Networking::NWSpecialEvent> byId_;
};

}  // namespace Quorvel::Common::Services
