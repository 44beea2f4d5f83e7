#pragma once
// HomeScreen: the first bottom-bar screen of the shell ("HomeScreen"). The
// shell opens it with the ShellTransitionData it was entered with (absent
// after the sign-in); the bottom bar opens it without one. It shows the play
// button with the match content of the player's default stake level and the
// power-play label, the featured special event (a tournament card, or the
// surge panel over its own background), the count of active players and
// the daily and season goal strips; it finishes what a match left (the
// top bar counting up a win once the summary closes) and resolves a play
// session that is still waiting, confirmed or playing when the player
// arrives.
//
// Model:
// - Input lock: SetInputEnabled(value, caller) keeps a set of callers; the
//   screen's and the bottom bar's input are off while the set is not empty.
// - Idle refresh: every frame, once the engine time has passed
//   nextIdleRefreshTime and no load runs, the featured event is loaded (and
//   the time moved 15 to 45 s on, after success or failure). The active
//   players are read once per idle refresh, and a failed read is told at
//   most once until a read succeeds again.
// - A forced featured-event load (the surge panel changing state, the bus's
//   SpecialEventsDataUpdated, ForceEventUpdate) bypasses the special events'
//   cache once; the flag is cleared by the load that used it.
// - Goal strips: the daily strip ("Training", else "Season Daily") and the
//   season strip ("Training Season", else "Season"); a season claim
//   destroys both strips and builds them again. Cards are keyed by their
//   goal's id; a refresh re-keys re-used cards and removes surplus cards.
// - Loads, checks and claims run in the Screen scope; the claim's request
//   itself is sent once and never dropped, and every continuation checks
//   that the screen still exists.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "src/Shared/Navigation/ShellTransitionData.h"
#include "src/Shared/Networking/Records/LevelData.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Records/NWUserObjectives.h"
#include "src/Shared/Services/Events.h"
#include "src/Shared/Services/SpecialEventCardState.h"
#include "src/Shared/Utils/CurrencyUtils.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Goals/GoalContainerData.h"
#include "src/Shared/Views/ScreenView.h"
#include "src/Shell/Ftue/FtueController.h"
#include "src/Shell/Tower/TowerState.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
class GameObject;
class Text;
class UIGradient;
}  // namespace Engine

namespace Quorvel::Common::Components {
class GradientButton;
class TournamentCardDetails;
class LabelButton;
class NoTargetButton;
class SpecialEventPanel;
}  // namespace Quorvel::Common::Components

namespace Quorvel::Common::Views {
class PowerPlaySettingsContainer;
}

namespace Quorvel::Common::Services {
class IEventDispatchService;
}

namespace Quorvel::Shell::Tower {
class MatchInfo;
}

namespace Quorvel::Shell::Goals {
class GoalCard;
class GoalCategoryContainer;
class SeasonGoalCategoryContainer;
}  // namespace Quorvel::Shell::Goals

namespace Quorvel::Shell::Home {

class HomeScreen : public Common::Views::ScreenView<std::shared_ptr<ShellTransitionData>> {
public:
    using Transition = std::shared_ptr<ShellTransitionData>;
    using NWUserGoal = Common::Networking::NWUserGoal;
    using NWUserObjectives = Common::Networking::NWUserObjectives;
    using GoalList = Quorvel::List<NWUserGoal>;
    using PLAYER_STATUS = Common::Networking::PLAYER_STATUS;
    using TowerState = Tower::TowerState;

    static constexpr const char* TEMPLATE_KEY = "HomeScreen";
    static constexpr const char* PLAY_BUTTON = "PlayButton";
    static constexpr const char* MATCHMAKING_SCREEN = "MatchmakingScreen";
    static constexpr const char* POWER_PLAY_SETTINGS_SCREEN = "PowerPlaySettingsScreen";
    static constexpr const char* POWER_PLAY_UNLOCKED_SCREEN = "PowerPlayUnlockedScreen";
    static constexpr const char* EVENTS_SCREEN = "EventsScreen";
    static constexpr const char* TOURNAMENT_SCREEN = "TournamentScreen";
    static constexpr const char* LEADERBOARD_SCREEN = "LeaderboardScreen";
    static constexpr const char* ARCADE_SCREEN = "ArcadeScreen";
    static constexpr const char* LOADING_TEXT = "Quorveling...";
    // Logged once, when the first featured-event load has finished and the
    // screen takes input: the player can tap.
    static constexpr const char* READY_LINE = "Home screen ready for input";
    // Logged once, at the end of the first frame drawn with the screen in
    // sight (active, its fade above zero): what the player first sees of it.
    static constexpr const char* SHOWN_LINE = "Home screen shown";
    // Goal categories and strip data.
    static constexpr const char* TRAINING = "Training";
    static constexpr const char* SEASON_DAILY = "Season Daily";
    static constexpr const char* TRAINING_SEASON = "Training Season";
    static constexpr const char* SEASON = "Season";
    static constexpr const char* HOME_DAILY = "Home Daily";
    static constexpr const char* HOME_SEASON = "Home Season";
    static constexpr const char* REWARD_HEADER = "New Prizes";
    static constexpr const char* POWER_PLAY_POPUP_VIEWED = "power-play-popup-viewed";
    static constexpr const char* LEVEL_ACHIEVED_EVENT = "sng_level_achieved";
    static constexpr const char* LEVEL_ATTRIBUTE = "sng_attr_level";
    // Power-play labels ({0}: the container's colour).
    static constexpr const char* POWER_PLAY_LOCKED = "POWER PLAY LOCKED";
    static constexpr const char* POWER_PLAY_OFF = "POWER PLAY OFF";
    static constexpr const char* POWER_PLAY_NO_BALANCE =
        "POWER PLAY ON:  <color={0}>NO BALANCE TO BET</color>";
    static constexpr const char* POWER_PLAY_MAX_BET = "POWER PLAY ON:  <color={0}>MAX BET  {1}</color>";
    static constexpr const char* POWER_PLAY_BET = "POWER PLAY ON:  <color={0}>BET  {1}</color>";
    static constexpr const char* POWER_PLAY_BET_RANGE = "POWER PLAY ON:  <color={0}>BET  {1} - {2}</color>";

    // ---- designer parts (set by the template's builder; each may be missing)
    Engine::GameObject* defaultBackground = nullptr;
    Engine::GameObject* surgeBackground = nullptr;
    // The screen's music clip; none (empty) plays nothing.
    std::string backgroundMusic;
    float defaultAnimationDuration = 0.3f;
    Common::Views::PowerPlaySettingsContainer* powerPlaySettingsContainer = nullptr;
    Engine::RectTransform* powerPlaySettingsContent = nullptr;
    Common::Components::GradientButton* playButton = nullptr;
    Common::Components::LabelButton* powerPlayButton = nullptr;
    Engine::GameObject* lowRankTag = nullptr;
    Engine::Text* activeUsersText = nullptr;
    // The match content shown above the play button (its level and stake).
    Tower::MatchInfo* matchContent = nullptr;
    // The featured tournament: the details card and the parts the screen sets.
    Common::Components::TournamentCardDetails* eventContainer = nullptr;
    Engine::GameObject* eventContainerRoot = nullptr;
    Common::Components::NoTargetButton* eventContainerButton = nullptr;
    Engine::CanvasGroup* eventCanvas = nullptr;
    Engine::Text* prizeTitle = nullptr;
    Engine::Text* prizeAmount = nullptr;
    Engine::Text* participants = nullptr;
    Engine::GameObject* profileImageContainer = nullptr;
    Engine::GameObject* ctaContainer = nullptr;
    Engine::UIGradient* ctaBackground = nullptr;
    Engine::Text* ctaText = nullptr;
    // The surge.
    Engine::GameObject* surgeContainer = nullptr;
    Engine::CanvasGroup* surgeCanvas = nullptr;
    Common::Components::SpecialEventPanel* surgePanel = nullptr;
    // The layout group that receives the goal strips.
    Engine::GameObject* goalContainer = nullptr;
    float minIdleRefreshTime = 15;
    float maxIdleRefreshTime = 45;

    Common::Components::GradientButton* PlayButton() const { return playButton; }

    // ---- what tests and the first-time guide read
    TowerState CurrentTowerState() const { return towerState; }
    bool Initialized() const { return initialized; }
    bool Activated() const { return activated; }
    // Slid in, loaded and taking taps (the line READY_LINE was logged).
    bool ReadyForInput() const { return readyLogged; }
    // A frame has drawn the screen in sight (the line SHOWN_LINE was logged).
    bool Shown() const { return shownLogged; }
    bool IsUpdatingGoals() const { return isUpdatingGoals; }
    bool IsSurgeLive() const { return isSurgeLive; }
    bool ForceEventUpdatePending() const { return forceEventUpdate; }
    double NextIdleRefreshTime() const { return nextIdleRefreshTime; }
    int FeaturedEventLoads() const { return featuredEventLoads; }
    int ForcedFeaturedEventLoads() const { return forcedFeaturedEventLoads; }
    int ActiveUserReads() const { return activeUserReads; }
    const std::optional<std::string>& SpecialEventId() const { return specialEventId; }
    const Common::Networking::LevelData& MatchLevel() const { return data; }
    const std::string& PowerPlaySettingsText() const { return powerPlaySettingsText; }
    const std::set<std::string>& InputDisabledCallers() const { return inputDisabledCallers; }
    Goals::GoalCategoryContainer* DailyGoalContainer() const { return dailyGoalContainer.Get(); }
    Goals::SeasonGoalCategoryContainer* SeasonGoalContainer() const { return seasonGoalContainer.Get(); }
    const std::map<int, Engine::Ref<Goals::GoalCard>>& GoalCards() const { return goalCards; }

    // ---- input lock
    using ScreenView::SetInputEnabled;
    void SetInputEnabled(bool value, const std::string& caller);

    // ---- arrival
    Engine::Task<void> HandleExternalState();
    void SetupGameResults(const Games::Common::GameExitTransitionData& gameData);
    Engine::Task<void> CleanupGameResults();
    Engine::Task<void> HoldUserInteraction(PLAYER_STATUS status);
    Engine::Task<bool> AttemptToResolveWithGameLoad(PLAYER_STATUS status);
    Engine::Task<bool> AttemptToCancelMatchmakingForUser(PLAYER_STATUS status);
    Engine::Task<std::pair<bool, std::exception_ptr>> CheckUserStatus();
    Engine::Task<bool> RouteBasedOnStatus(PLAYER_STATUS status);

    // ---- play
    void OnPlayButtonClicked();
    void OnMatchmakingCanceled();

    // ---- featured event and active players
    Engine::Task<void> LoadFeaturedEvent();
    Engine::Task<void> CheckLiveSurge(Common::Networking::NWSpecialEvent specialEvent);
    void LoadEvents(const Common::Networking::NWSpecialEvent& specialEvent);
    Engine::Task<void> GetActiveUsers();
    void EventCardSelected(const Common::Services::Events::SpecialEventActionSelected& e);
    void HandleEventsUpdated(const Common::Services::Events::SpecialEventsDataUpdated& e);
    void OnSurgePanelStateChanged();
    void OnSpecialEventBannerClicked();
    void ShowEventsScreen();
    void ShowPowerPlaySettingsScreen();
    void ForceEventUpdate();
    void ShouldPlayBackgroundMusic(bool isMuted);
    void OnLastUserChanged(const Common::Networking::NWUser& oldUser,
                           const Common::Networking::NWUser& newUser);

    // ---- account and play content
    void CheckAccount();
    void CheckActionFlags();
    void SetPowerPlayContent();
    void SetPlayLevelData(int level);

    // ---- goal strips and claim
    Engine::Task<void> RefreshGoalCards();
    void PerformRefresh(const NWUserObjectives& userProgressTrackers);
    void LoadDailyGoalCards(const GoalList& goals);
    void LoadSeasonGoalCards(const GoalList& goals);
    Goals::GoalCard* CreateGoalCard(const NWUserGoal& goal, Goals::GoalCategoryContainer& container,
                                    const Common::Views::GoalContainerData& containerData);
    static std::vector<NWUserGoal> GetGoalsFor(const GoalList& goals, const std::string& primaryCategory,
                                               const std::string& fallbackCategory);
    void ForceLayoutUpdate();
    void HandleGoalCardClicked(const NWUserGoal& userGoal);
    Engine::Task<void> ClaimGoal(NWUserGoal userGoal);
    // After a claim request that failed: the goals, then the user.
    Engine::Task<void> ReadAgainAfterFailedClaim();
    Engine::Task<void> AnimateSeasonGoalProgress(std::vector<NWUserGoal> goals);
    void GoToArcade();

    void OnStart() override;
    void Activate() override;

    static void RegisterTemplate();

protected:
    void OnEnable() override;
    void Update() override;
    bool WantsUpdate() const override { return true; }
    void OnTeardown() override;

private:
    Engine::Task<void> StartAsync();
    Engine::Task<void> PlayAsync();
    Engine::Task<void> IdleRefresh();
    // Logs SHOWN_LINE at the end of the first frame that draws the screen in sight.
    void WatchForFirstSight();
    void PlayBackgroundMusic(bool unlessPlaying);
    void SetTopBarAutoUpdate(bool value);
    void ShowFeaturedCard(bool shown);
    void SetSurgeLook(bool surge);
    Common::Views::GoalContainerData ContainerData(const std::string& name) const;
    Goals::GoalCategoryContainer* BuildStrip(const Common::Views::GoalContainerData& data);
    // Initialises the strip's cards with `selected`, creating those missing
    // and removing the surplus; keys each card under its goal's id.
    void FillStrip(Goals::GoalCategoryContainer& strip, const std::vector<NWUserGoal>& selected,
                   const Common::Views::GoalContainerData& data);
    void DropStrips();

    std::int64_t AmountOfLevel(int level) const;

    Common::Utils::Logger logger = Common::Utils::Logger::GetLogger<HomeScreen>();
    Common::Utils::CurrencyUtils::UsdFormat usdFormat{false, false, false};
    Common::Networking::LevelData data{};
    std::string powerPlaySettingsText;
    TowerState towerState = TowerState::UNKNOWN;
    bool initialized = false;
    bool fetchingFeaturedEvent = false;
    bool fetchingActiveUsers = false;
    bool forceEventUpdate = false;
    bool activeUsersErrorShown = false;
    bool started = false;
    bool readyLogged = false;
    bool shownLogged = false;
    std::uint64_t drawnFramesSeen = 0;  // the renderer's count at the last frame's end
    Engine::Subscription shownWatch;    // until the first frame in sight
    bool activated = false;
    void LogReadyOnce();
    double nextIdleRefreshTime = 0;
    std::optional<std::string> specialEventId;
    std::map<std::string,
             std::pair<Common::Services::SpecialEventCardState, Common::Networking::NWSpecialEvent>>
        cachedEventState;
    bool isSurgeLive = false;
    std::set<std::string> inputDisabledCallers;
    std::int64_t lastAccount = 0;
    int featuredEventLoads = 0;
    int forcedFeaturedEventLoads = 0;
    int activeUserReads = 0;
    // Goal strips.
    Engine::Ref<Goals::GoalCategoryContainer> dailyGoalContainer;
    Engine::Ref<Goals::SeasonGoalCategoryContainer> seasonGoalContainer;
    std::map<int, Engine::Ref<Goals::GoalCard>> goalCards;
    std::map<const Goals::GoalCard*, Engine::Subscription> cardClicks;
    std::vector<Engine::Subscription> stripSubscriptions;
    bool isUpdatingGoals = false;
    // Subscriptions of start.
    std::vector<Engine::Subscription> subscriptions;
    std::shared_ptr<Common::Services::IEventDispatchService> bus;
    Engine::Ref<Ftue::FtueController> ftueController;
};

}  // namespace Quorvel::Shell::Home
