#pragma once
// The layouts of the home screen, built in code and registered as object
// templates: the screen ("HomeScreen") and its two goal strips, the daily
// strip ("HomeDailyGoalStrip", a category container whose panel grows
// around a claim) and the season strip ("HomeSeasonGoalStrip", the season
// container with its box animator, sliding and fading in and out).

namespace Quorvel::Shell::Home {

class HomeTemplates {
public:
    static constexpr const char* HOME_DAILY_STRIP = "HomeDailyGoalStrip";
    static constexpr const char* HOME_SEASON_STRIP = "HomeSeasonGoalStrip";

    static void Register();
};

}  // namespace Quorvel::Shell::Home
