#pragma once
// ColorScheme: designer colours of value texts (went up, went down, plain)
// and of gradient backings (normal or won, second, third state).

#include "src/Shared/Components/Colours/ColorPair.h"

namespace Quorvel::Common {

struct ColorScheme {
    Engine::Color32 PositiveColor{0, 200, 80, 255};
    Engine::Color32 NegativeColor{230, 50, 60, 255};
    Engine::Color32 NeutralColor{255, 255, 255, 255};
    Themes::ColorPair PrimaryPair;
    Themes::ColorPair SecondaryPair;
    Themes::ColorPair TertiaryPair;
};

}  // namespace Quorvel::Common
