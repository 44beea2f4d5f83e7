#pragma once
// TemplateMatchStarter: asks the server for a match of one game (the
// template game unless told another) against its bot, makes it the active
// match and enters the game scene. The developer's road into a match
// (scripts/run --template-match KIND [--match-game NAME]) until the
// matchmaking screens lead there.

#include <string>

#include "engine/core/Task.h"
#include "src/Shared/Networking/Records/UserPlaySessionType.h"

namespace Quorvel::Games::TemplateGame {

struct TemplateMatchStarter {
    // True once the game scene is entered; false (with the reason logged)
    // when the server gave no match.
    static Engine::Task<bool> Start(::Quorvel::Common::Networking::UserPlaySessionType type,
                                    std::string gameType = "TemplateGame");
    // Start, not awaited.
    static void Begin(::Quorvel::Common::Networking::UserPlaySessionType type,
                      std::string gameType = "TemplateGame");
};

}  // namespace Quorvel::Games::TemplateGame
