#pragma once
// The tower's layouts, registered as templates:
//   "MatchInfo"   the content of a selected level (prize, risk, play button)

namespace Quorvel::Shell::Tower {

class TowerTemplates {
public:
    // The widgets' templates.
    static void RegisterWidgets();
    // The widgets' and the tower screen's templates.
    static void RegisterAll();
};

}  // namespace Quorvel::Shell::Tower
