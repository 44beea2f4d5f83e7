#pragma once
// The tower's layouts, registered as templates:
//   "MatchInfo"           the content of a selected level (prize, risk, play button)
//   "TowerButton"         one level of the ladder
//   "TowerLevelDivider"   the line between two stages
//   "ZeroBalancePanel"    the basic and mega spin offered at a zero balance
//   "Out-Pennies"         the picture of the out-of-tries alert
//   "TowerScreen"         the screen

namespace Quorvel::Shell::Tower {

class TowerTemplates {
public:
    static constexpr const char* TOWER_BUTTON = "TowerButton";
    static constexpr const char* LEVEL_DIVIDER = "TowerLevelDivider";
    static constexpr float BUTTON_WIDTH = 760;
    static constexpr float BUTTON_HEIGHT = 150;

    // The widgets' templates.
    static void RegisterWidgets();
    // The widgets' and the tower screen's templates.
    static void RegisterAll();
};

}  // namespace Quorvel::Shell::Tower
