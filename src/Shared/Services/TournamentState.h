#pragma once
// The state of the tournament screen.

#include <string>

#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Networking/Records/NWUser.h"

namespace Quorvel::Common::Services {

struct TournamentState {
    Networking::NWSpecialEvent SpecialEvent{};
    Networking::NWUser::PlaySession Session{};
    std::string InviteCode;
    bool FromLink = false;
};

}  // namespace Quorvel::Common::Services
