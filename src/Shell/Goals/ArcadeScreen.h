#pragma once
// ArcadeScreen: the goals screen ("ArcadeScreen", a bottom-bar screen). It
// fetches the player's goals, lays them out in one container per category
// (the container data says which template, which cards stay, the order and
// the timer), shows one game card per mini-game below them, and acts on a
// tap: a complete goal is claimed (the prize revealed in "RewardScreen", the
// top bar counting up to the new balances, the season box flying into the
// season strip), another goal leads to what it asks for.
//
// A refresh and a claim exclude each other (isUpdatingGoals) and turn the
// screen's and the bottom bar's input off while they run. A reload keeps the
// cards of goals that stay, replaces a card that left (complete, now claimed)
// by the next new goal of its category in place, with staggered slides, and
// drops containers that have nothing left to show.
//
// The claim request goes once and runs outside the task scopes; what
// follows it checks that the screen still exists. Goals with an id below 1
// are handled like any other (kept, replaced or removed), so no card of one
// is left on screen outside its container's list.
//
// A reply of any length opens and scrolls: a load keeps at most
// MAX_CATEGORIES containers of at most MAX_CARDS_PER_CATEGORY cards each (the
// goals past them, in the reply's order, are left out and logged once),
// builds at most CARDS_BUILT_PER_FRAME cards a frame, and cuts a goal's
// category and description before anything is laid out.
//
// Matchmaking is another screen's: PlayGame hands a MatchmakingRequest to
// OpenMatchmaking, which the app wires to "MatchmakingScreen" with its own
// config; without it the screen is opened by key without a state.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "src/Shared/Networking/Records/NWUserObjectives.h"
#include "src/Shared/Networking/Records/UserPlaySessionType.h"
#include "src/Shared/Sequencing/Future.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Goals/GoalContainerData.h"
#include "src/Shared/Views/ScreenView.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Quorvel::Common::Views {
class ScreenManager;
}

namespace Quorvel::Shell::Goals {

class GameCard;
class GoalCard;
class GoalCategoryContainer;
class SeasonGoalCategoryContainer;

// What a goal's play button asks of the matchmaking screen.
struct MatchmakingRequest {
    std::string ScreenKey;
    Common::Networking::UserPlaySessionType MatchType = Common::Networking::UserPlaySessionType::arcade;
    std::string OverrideGameType;
};

class ArcadeScreen : public Common::Views::ScreenView<> {
public:
    using NWUserGoal = Common::Networking::NWUserGoal;
    using NWUserObjectives = Common::Networking::NWUserObjectives;
    using Goals = Quorvel::List<NWUserGoal>;

    static constexpr const char* TEMPLATE_KEY = "ArcadeScreen";
    static constexpr const char* DAILIES_HEADER = "Daily Challenges";
    static constexpr const char* SEASON_HEADER = "Season";
    static constexpr const char* TRAINING_SEASON_HEADER = "Training Season";
    static constexpr const char* TRAINING_HEADER = "Training";
    static constexpr const char* SEASON_DAILY = "Season Daily";
    static constexpr const char* MATCHMAKING_SCREEN = "MatchmakingScreen";
    static constexpr const char* POWER_PLAY_UNLOCKED_SCREEN = "PowerPlayUnlockedScreen";
    static constexpr const char* SETTINGS_SCREEN = "SettingsScreen";
    static constexpr const char* REWARD_HEADER = "New Prizes";
    static constexpr const char* POWER_PLAY_POPUP_VIEWED = "power-play-popup-viewed";
    static constexpr const char* LEVEL_ACHIEVED_EVENT = "sng_level_achieved";
    static constexpr const char* LEVEL_ATTRIBUTE = "sng_attr_level";
    static constexpr float REPLACE_FIRST_DELAY = 0.25f;
    static constexpr float REPLACE_STAGGER = 1.02f;
    static constexpr float REPLACE_IN_DELAY = 0.15f;
    static constexpr int MAX_CATEGORIES = 16;
    static constexpr int MAX_CARDS_PER_CATEGORY = 50;
    static constexpr int CARDS_BUILT_PER_FRAME = 6;
    // Code points of a category's name (its container's title and key).
    static constexpr int CATEGORY_NAME_LENGTH = 64;

    enum class ObjectiveAction {
        None = 0,
        Play_MagnetGame = 1,
        Play_ShootingGalleryGame = 2,
        Play_AsteroidGame = 3,
        Play_OmbritGame = 4,
        Play_Random = 5,
        Go_To_Tower = 6,
        Go_To_Settings = 7
    };
    static ObjectiveAction ParseAction(const std::string& text);

    // The app's way to the matchmaking screen (see the top of the file).
    static inline std::function<void(Common::Views::ScreenManager&, const MatchmakingRequest&,
                                     std::function<void()> onDismissed)>
        OpenMatchmaking;
    // Picks one of `count` unlocked games for "play random"; random by default.
    std::function<int(int count)> PickIndex;

    // ---- parts (set by the template's builder)
    Engine::GameObject* cardContainer = nullptr;
    Engine::GameObject* scrollView = nullptr;
    Engine::GameObject* rootLayoutGroup = nullptr;
    bool animateSeasonProgress = false;

    Engine::Task<void> RefreshGoalCards(bool forceRefreshAll);
    Engine::Task<void> LoadGoalCards(Goals goals, bool forceRefreshAll);
    void ClaimReward(int trackerInstanceId);
    Engine::Task<void> ClaimRewardAsync(int trackerInstanceId);
    void HandleGoalCardClicked(const NWUserGoal& userGoal);
    void PlayGame(const std::string& gameType);
    void OnMatchmakingCanceled();
    void ForceLayoutUpdate();

    // ---- what tests and the developer overlay read
    bool IsUpdatingGoals() const { return isUpdatingGoals; }
    const std::map<int, Engine::Ref<GoalCard>>& GoalCards() const { return goalCards; }
    const std::map<std::string, GoalCategoryContainer*>& Containers() const { return goalCardContainers; }
    SeasonGoalCategoryContainer* SeasonContainer() const { return seasonGoalCategoryContainer; }
    const std::map<std::string, GameCard*>& GameCards() const { return gameCards; }
    // The start times (seconds after the load began) of the replacement
    // slides of the last load, in order.
    const std::vector<float>& ReplacementStarts() const { return replacementStarts; }

    void OnStart() override;
    void SetInputEnabled(bool value) override;
    void Activate() override;

    static void RegisterTemplate();

protected:
    void OnTeardown() override;
    void Update() override;
    bool WantsUpdate() const override { return true; }

private:
    Engine::Task<void> PerformRefresh(NWUserObjectives objectives, bool forceRefreshAll);
    Engine::Task<void> LoadGoalsForCategory(std::string category, std::map<int, NWUserGoal> newGoalsById,
                                            std::vector<NWUserGoal> newGoals,
                                            std::vector<NWUserGoal> existingGoals);
    GoalCategoryContainer* GetGoalContainer(const Common::Views::GoalContainerData& containerData);
    GoalCard* CreateGoalCard(const NWUserGoal& goal, GoalCategoryContainer& container,
                             const Common::Views::GoalContainerData& containerData);
    Engine::Task<void> ShowPowerPlayUnlocked();
    // One bounded read of the player after a claim whose answer is in doubt.
    static Engine::Task<void> ReadUserAfterClaimInDoubt();
    // The season strip a claim of this goal fills.
    SeasonGoalCategoryContainer* SeasonStripFor(const NWUserGoal& goal) const;
    Engine::Task<void> ActivateAsync();
    Engine::Task<void> PlayGameAsync(std::string gameType);
    // Waits for the next frame when this one has built its share of cards.
    Engine::Task<void> CardBudget();
    void SetTopBarAutoUpdate(bool value);
    void ResetLoadClock();

    std::map<std::string, GameCard*> gameCards;
    std::map<int, NWUserGoal> goalsById;
    std::map<int, Engine::Ref<GoalCard>> goalCards;
    std::map<std::string, std::vector<NWUserGoal>> categorizedGoals;
    std::vector<std::string> categoryOrder;
    std::map<std::string, std::vector<NWUserGoal>> newCategorizedGoals;
    std::map<std::string, GoalCategoryContainer*> goalCardContainers;
    SeasonGoalCategoryContainer* seasonGoalCategoryContainer = nullptr;
    bool isUpdatingGoals = false;
    bool lastRefreshRead = false;  // the last refresh got the goals from the server
    bool requiresLayoutUpdate = false;
    std::vector<Engine::Subscription> subscriptions;
    std::map<int, Engine::Subscription> cardSubscriptions;
    std::vector<float> replacementStarts;
    double loadStartedAt = 0;
    std::int64_t budgetFrame = -1;
    int cardsBuiltInFrame = 0;
    Common::Utils::Logger logger = Common::Utils::Logger::GetLogger<ArcadeScreen>();
};

}  // namespace Quorvel::Shell::Goals
