#pragma once
// TemplateMatchStarter: asks the server for a template-game match against
// its bot, makes it the active match and enters the game scene. The
// developer's road into a match (scripts/run --template-match) until the
// matchmaking screens lead there.

#include "engine/core/Task.h"
#include "src/Shared/Networking/Records/UserPlaySessionType.h"

namespace Quorvel::Games::TemplateGame {

struct TemplateMatchStarter {
    // True once the game scene is entered; false (with the reason logged)
    // when the server gave no match.
    static Engine::Task<bool> Start(::Quorvel::Common::Networking::UserPlaySessionType type);
    // Start, not awaited.
    static void Begin(::Quorvel::Common::Networking::UserPlaySessionType type);
};

}  // namespace Quorvel::Games::TemplateGame
