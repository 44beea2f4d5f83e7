#pragma once
// TournamentScreen: one tournament. From the top: the event's details card,
// the action panel of the player's card state (the action button, the
// current match, or the final standing), and three pills: the event's
// leaderboard, its activity feed, and its prizes with the rules. The action
// button runs the state's action (join, re-join, play the round, claim,
// start) and then reads the event again, forced. The screen polls: an idle
// refresh 15 to 35 s after the last one, never while a refresh or an action
// runs.
//
// A private event's host gets an options menu (share, delete) while entry
// is open; a player reaching a private event by a join link is invited to
// join; a finished private event shows its winner.
//
// Model: one data refresh at a time; one asked for while another runs is
// kept (forced if either asked so) and runs right after it. The screen takes
// no input while a data refresh, an action or a board's load runs: each holds
// its own share of the lock, and the input comes back when the last of them
// ends (nor does the end of the enter transition give it back early). The leaderboard
// is read again, forced, when asked, or when the event's player count or
// active count changed since the last read. Every continuation checks that
// the screen still exists; its own reads run in its instance scope.

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIGradient.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Components/Leaderboards/AdhocLeaderboardRankedView.h"
#include "src/Shared/Components/Leaderboards/LeaderboardAdhocFeedView.h"
#include "src/Shared/Components/Selectors/PillController.h"
#include "src/Shared/Components/SpecialEvents/SpecialEventActions.h"
#include "src/Shared/Components/SpecialEvents/TournamentActionViews.h"
#include "src/Shared/Components/SpecialEvents/TournamentCard.h"
#include "src/Shared/Services/Events.h"
#include "src/Shared/Services/TournamentState.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Common::Services {
class IEventDispatchService;
}

namespace Quorvel::Common::Components {

enum class EventDynamicContentType { None = 0, Leaderboard = 1, ActivityFeed = 2, EventDetails = 3 };

class TournamentDynamicContentSelector : public PillController<EventDynamicContentType> {
public:
    void SetDynamicState(EventDynamicContentType newState) { SetActive(newState, false); }
};

class TournamentScreen : public Views::ScreenView<Services::TournamentState> {
public:
    static constexpr const char* TEMPLATE_KEY = "TournamentScreen";
    static constexpr const char* WAITING_POPUP_KEY = "ftue-tournament-waiting-popup-viewed";

    std::vector<Engine::Ref<Engine::GraphicRaycaster>> raycasters;
    Engine::Ref<TournamentCardDetails> tournamentCardDetails;
    std::vector<Engine::Color32> topUsersColors, feedColors;
    Engine::Ref<TournamentDynamicContentSelector> contentSelector;
    Engine::Ref<AdhocLeaderboardRankedView> rankedViewController;
    Engine::Ref<LeaderboardAdhocFeedView> feedViewController;
    Engine::Ref<TournamentEventDetailsView> eventDetailsView;
    Engine::Ref<Engine::GameObject> ackResultsView;
    Engine::Ref<TournamentRankActionView> rankActionView;
    Engine::Ref<TournamentActiveRoundActionView> activeRoundActionView;
    Engine::Ref<TournamentButtonActionView> buttonActionView;
    Engine::Ref<Engine::UIGradient> actionGradientBackground;
    Engine::Ref<ColorButtonBase> headerActionButton;
    float minIdleRefreshTime = 15, maxIdleRefreshTime = 35;

    void OnStart() override;
    void SetInputEnabled(bool value) override;
    // Fills the action panel for a card state.
    virtual Engine::Task<void> SetDynamicState(Services::SpecialEventCardState newState);
    Engine::Task<void> RefreshData(bool force);
    void Refresh(bool force);
    Engine::Task<void> OnActionSelected();
    Engine::Task<void> OnHeaderBarActionClicked();
    void GoToArcade();

    const Services::TournamentStateDefinition& StateDefinition() const { return stateDefinition; }
    bool Busy() const { return busy; }
    bool PerformingAction() const { return performingAction; }
    int RefreshesEnded() const { return refreshesEnded; }
    // Leaderboard reads this screen forced so far.
    int ForcedBoardRefreshes() const { return forcedBoardRefreshes; }
    double NextIdleRefreshTime() const { return nextIdleRefreshTime; }
    // The action panel shown now: 0 none, 1 button, 2 current match, 3 standing.
    int ActionPanelShown() const;

    void OnGameEntered(const Services::Events::GameEntered&);
    // The back key closes the screen, but not while an action (a join, a
    // claim) is on its way: leaving would cancel it mid-request.
    bool HandleBackButton() override;

protected:
    void Awake() override;
    void Update() override;
    bool WantsUpdate() const override { return true; }
    void OnTeardown() override;

private:
    void UpdateModel();
    // A data refresh, an action or a board's load runs.
    bool InputHeld() const;
    // Input on unless InputHeld.
    void UpdateInput();
    void ContentSelectorOnOnValueChange(EventDynamicContentType type, bool isManualAction);
    void OnTypeSelected(LeaderboardType type);
    void ScheduleIdleRefresh();
    Engine::Task<void> ShowOneTimeWaitingOpponentPopup();
    Engine::Task<void> ShowInvitationPopup();
    Engine::Task<void> ShowWinnerCelebrationScreen();
    Engine::Task<void> RunRefreshData(bool force);

    SpecialEventActions actions;
    std::shared_ptr<Services::IEventDispatchService> bus;
    LeaderboardViewBase* currentViewController = nullptr;
    std::map<LeaderboardType, LeaderboardViewBase*> viewControllers;
    Services::TournamentStateDefinition stateDefinition;
    bool busy = false, performingAction = false, isDestroyed = false, started = false;
    bool refreshPending = false, pendingForce = false;
    int refreshesEnded = 0, forcedBoardRefreshes = 0;
    std::uint64_t panelGeneration = 0;
    double nextIdleRefreshTime = 0;
    std::mt19937 random{std::random_device{}()};
    std::vector<Engine::Subscription> subscriptions;
    Utils::Logger logger{std::string("TournamentScreen")};
};

}  // namespace Quorvel::Common::Components
