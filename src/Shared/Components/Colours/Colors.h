#pragma once
// Colors: the fixed two-colour theme of each mini-game, keyed by its wire
// identifier (exact, case-sensitive; anything else is black on black), and
// the exact comparison of two byte colours.

#include <string_view>

#include "src/Shared/Components/Colours/ColorPair.h"
#include "src/Shared/Networking/Records/GameTypes.h"

namespace Quorvel::Common::Themes {

class Colors {
public:
    static ColorPair FromGameId(std::string_view gameId);
    static ColorPair FromGameId(Games::Common::GameTypes gameType);
    static bool MatchesColor32(Engine::Color32 color, Engine::Color32 other) { return color == other; }
};

}  // namespace Quorvel::Common::Themes
