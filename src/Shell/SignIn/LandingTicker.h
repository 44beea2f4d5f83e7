#pragma once
// LandingTicker: the strip of the landing page that runs the sample winners
// past the player: one winnings-feed cell per winner on a horizontal looping
// scroll area, and the cell's template.

#include <string>

namespace Engine {
class GameObject;
}  // namespace Engine

namespace Quorvel::Common::Views {
class ScrollRectLooper;
}  // namespace Quorvel::Common::Views

namespace Quorvel::Shell::SignIn {

class LandingTicker {
public:
    static constexpr const char* CELL_TEMPLATE = "LandingTickerCell";
    static constexpr float CELL_WIDTH = 760;
    static constexpr float CELL_HEIGHT = 110;
    static constexpr float SPACING = 20;

    // The template of one ticker cell (a WinningsFeedDataCell).
    static void RegisterCellTemplate();
    // A full-width strip under `parent` between the heights yMin and yMax
    // (fractions of the parent), its content laid out left to right; returns
    // its looper, which takes the cells.
    static Common::Views::ScrollRectLooper* Create(Engine::GameObject* parent, float yMin, float yMax);
};

}  // namespace Quorvel::Shell::SignIn
