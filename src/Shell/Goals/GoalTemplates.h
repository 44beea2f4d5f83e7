#pragma once
// The layouts of the goal widgets, registered as templates under the keys
// the goal container data names:
//   "GoalCard"                      a wide card (icon, description, bar, prize, state looks)
//   "GoalCardFull"                  the same, saying so when complete
//   "GoalCardSeason"                a tall card of the season strip, with notches
//   "GoalCategoryContainer"         a titled column of cards with a timer line
//   "SeasonGoalCategoryContainer"   a titled horizontal strip with the box animator
//   "GameCard"                      a mini-game's card
// and the screens: "ArcadeScreen", "RewardScreen", "AwardTokensScreen",
// "DailyPrizeScreen".

namespace Quorvel::Shell::Goals {

class GoalTemplates {
public:
    static constexpr const char* GOAL_CARD = "GoalCard";
    static constexpr const char* GOAL_CARD_FULL = "GoalCardFull";
    static constexpr const char* GOAL_CARD_SEASON = "GoalCardSeason";
    static constexpr const char* CATEGORY_CONTAINER = "GoalCategoryContainer";
    static constexpr const char* SEASON_CONTAINER = "SeasonGoalCategoryContainer";
    static constexpr const char* GAME_CARD = "GameCard";
    static constexpr float CARD_WIDTH = 980;
    static constexpr float CARD_HEIGHT = 170;
    static constexpr float SEASON_CARD_WIDTH = 300;
    static constexpr float SEASON_CARD_HEIGHT = 300;
    static constexpr int MAX_NOTCHES = 24;

    // The widgets' templates.
    static void RegisterWidgets();
    // The widgets' and the four screens' templates.
    static void RegisterAll();
};

}  // namespace Quorvel::Shell::Goals
