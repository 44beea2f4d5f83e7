#pragma once
// MatchupService: the player's asynchronous challenges. GetSessions sorts the
// challenge sessions of a user record into the hub's "Your move" and "Their
// move" rows, grouped by opponent and ordered by last move (oldest first);
// GetLocalizedStatus writes a challenge cell's status line, replacing the
// time-ago text with an expiry warning inside the app data's warning window.
//
//     auto [yourMove, theirMove] = matchups->GetSessions(StateData::LastUser());
//     auto [line, expired] = matchups->GetLocalizedStatus(session);
//
// Holds no state but the clock. Made by the service container.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "src/Shared/Networking/Records/NWMatchupResult.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Services/ITimeService.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

class MatchupService {
public:
    // Sessions of one opponent, oldest last move first; sessions with the
    // same last-move time are all kept, in the order of the user record.
    using SessionSet =
        std::multiset<Networking::NWUser::PlaySession, Networking::NWUser::PlaySessionTimeComparer>;
    using SessionsByOpponent = std::map<std::string, SessionSet>;

    explicit MatchupService(std::shared_ptr<ITimeService> timeService)
        : timeService(std::move(timeService)) {}

    // (the player's move, the opponent's move). A challenge without an
    // opponent name is left out with a warning.
    std::pair<SessionsByOpponent, SessionsByOpponent> GetSessions(const Networking::NWUser& user) const;
    // (status line, expired) of an open challenge.
    std::pair<std::string, bool> GetLocalizedStatus(const Networking::NWUser::PlaySession& session) const;
    // The status line of a finished match-up as `username` sees it.
    std::string GetLocalizedStatus(const Networking::NWMatchupResult& matchup,
                                   const std::string& username) const;

private:
    std::shared_ptr<ITimeService> timeService;
    Utils::Logger logger = Utils::Logger::GetLogger<MatchupService>();
};

}  // namespace Quorvel::Common::Services
