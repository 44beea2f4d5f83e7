#pragma once
// The guide's templates: the guide itself ("FtueController", with its steps),
// its arrow and its tooltip.

#include <vector>

#include "src/Shell/Ftue/FtueStepData.h"

namespace Quorvel::Shell::Ftue {

struct FtueTemplates {
    static constexpr const char* DOINKER = "Ftue/Doinker";
    static constexpr const char* TOOLTIP = "Ftue/Tooltip";
    // The preference key of the guide's status.
    static constexpr const char* FTUE_KEY = "ftue-shell-intro";
    // Above the screens (10), below the dialogs (100).
    static constexpr int SORTING_ORDER = 50;

    // The tower level the second tutorial match is played at (its record's level).
    static constexpr int TUTORIAL_TOWER_LEVEL = 2;

    // The steps of the guide: the home screen, the first tutorial match on
    // the built-in mock data and its summary, the tower and its level 2, the
    // second tutorial match and its summary, and the farewell at home.
    static std::vector<FtueStepData> DefaultSteps();
    static void Register();
};

}  // namespace Quorvel::Shell::Ftue
