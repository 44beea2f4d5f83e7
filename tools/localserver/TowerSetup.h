#pragma once
// --tower NAME=VALUE: the tower's test settings of the local server.
//
//   end=won|tie|lost|no-submit|no-load|cancelled
//                       a tower match ends after its first round with that
//                       end status (PlayerWonOnScore, ScoreTie,
//                       OpponentWonOnScore, OpponentDidNotSubmit,
//                       OpponentFailureToLoad, PlayerCanceled), its money
//                       moved as Stakes does (a cancel is refunded)
//   pending=waiting_opponent|confirmed|playing
//                       the player starts with a tower session at level 1
//                       in that status (it stays so)
//   cancel-leaves=completed|rejected|received
//                       a cancelled search stays, refunded, in that status
//   zero-balance=MS     the account starts at 0, refilled after MS ms
//   refill=N            the refill's amount (default 100)
//   spins=N             the spins the player has left today
//   items=TYPE:N,...    items to hold ("TowerJump" is a power-up)

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel::LocalServer {

class WorldState;
class GameService;
class Matchmaking;
struct ServerOptions;

class TowerSetup {
public:
    // Whether NAME=VALUE is a setting above; `error` says why not.
    static bool Check(const std::string& nameValue, std::string& error);
    // Applies the settings (after the game service and matchmaking were configured).
    static void Apply(const std::vector<std::string>& settings, WorldState& world, GameService& games,
                      Matchmaking& matches);
};

}  // namespace Quorvel::LocalServer
