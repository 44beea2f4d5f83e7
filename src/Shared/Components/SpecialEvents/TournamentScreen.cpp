/*
 * Drives the screen of one tournament: it reads the event from the server, derives the player's
 * card state from it, and fills the details card, the action panel and the board from that state.
 * Data runs one way: RefreshData fetches into State, Refresh turns State into stateDefinition, and
 * SetDynamicState and the pill handler turn that into what is shown. Awake has to run before
 * OnStart, because it fills the map that pill selection looks boards up in. The coroutines share
 * busy and performingAction, which hold the input lock, and they test a Ref to the screen after a
 * wait before touching its members again.
 */
#include "src/Shared/Components/SpecialEvents/TournamentScreen.h"

#include <limits>

#include "engine/core/Runtime.h"
#include "engine/io/Preferences.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Components/SpecialEvents/WinnerCelebrationScreen.h"
#include "src/Shared/Components/Texts/TextScoreExtensions.h"
#include "src/Shared/ExceptionExtensions.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/EventHandler.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/IEventDispatchService.h"
#include "src/Shared/Services/IPrizeService.h"
#include "src/Shared/Services/IPushNoteService.h"
#include "src/Shared/Services/ITimeService.h"
#include "src/Shared/Services/Implementations/SpecialEventsDataProvider.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TaskExtensions.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Dialogs/SimpleDialog.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Components {

namespace {

namespace Net = Networking;
using Services::ServiceLocator;
using Services::TaskScope;
using CardState = Services::SpecialEventCardState;
using Utils::TaskExtensions;

// Falls back to the device clock when no time service is registered, so the comparisons with the
// event's closing time still get a value.
Engine::DateTime UtcNow() {
    auto time = ServiceLocator::Get<Services::ITimeService>();
    return time ? time->UTCNow() : Engine::DateTime::UtcNow();
}

}  // namespace

// Wires up what does not depend on the event: action listeners, boards and pills. The boards must
// be in viewControllers before OnStart activates a pill, or OnTypeSelected finds nothing to show.
void TournamentScreen::Awake() {
    ScreenView<Services::TournamentState>::Awake();
    // Both boards start hidden; OnTypeSelected enables the one that belongs to the chosen pill.
    if (auto* r = rankedViewController.Get()) r->GetGameObject().SetActive(false);
    if (auto* f = feedViewController.Get()) f->GetGameObject().SetActive(false);
    Engine::Ref<TournamentScreen> self(this);
    // One handler serves the button panel and the current-match panel. It holds a Ref and tests
    // it, because a tap can arrive after the screen is gone; a double tap is stopped by the
    // performingAction check in OnActionSelected.
    auto onAction = [self] {
        if (self) Engine::Spawn(self->OnActionSelected(), *self);
    };
    if (auto* v = buttonActionView.Get()) v->AddListener(onAction);
    if (auto* v = activeRoundActionView.Get()) v->AddListener(onAction);
    using TSE = TextScoreExtensions;
    if (auto* r = rankedViewController.Get()) {
        r->Add(LeaderboardType::adHocScore,
               RankedViewData{RankedViewSetupType::Default, &TSE::SetTextFromTokens, topUsersColors, {}});
        // The map keeps a plain pointer under the same type the board was registered with, so the
        // key given to Add and the key looked up later have to match.
        viewControllers[LeaderboardType::adHocScore] = r;
    }
    if (auto* f = feedViewController.Get()) {
        f->Add(LeaderboardType::adhocFeed, FeedViewData{feedColors, &TSE::SetTextFromTokens});
        viewControllers[LeaderboardType::adhocFeed] = f;
    }
    if (auto* pills = contentSelector.Get()) {
        pills->Add(EventDynamicContentType::Leaderboard,
                   PillContent{"Leaderboard", Engine::Color32{0, 0, 0, 255}});
        pills->Add(EventDynamicContentType::ActivityFeed, PillContent{"Feed", Engine::Color32{0, 0, 0, 255}});
        pills->Add(EventDynamicContentType::EventDetails,
                   PillContent{"Prizes", Engine::Color32{0, 0, 0, 255}});
    }
}

// Starts the event-specific part. Listeners go in before the pill is activated and before the
// first Refresh, so the selection made here already runs through ContentSelectorOnOnValueChange.
void TournamentScreen::OnStart() {
    ScreenView<Services::TournamentState>::OnStart();
    ScheduleIdleRefresh();
    // An event without an id is passed on as an empty string.
    const auto id = State.SpecialEvent.Id.value_or("");
    Engine::Ref<TournamentScreen> self(this);
    // A board locks the screen while it loads; its end gives the input back
    // only when no refresh, action or other board's load holds it.
    auto input = [self](bool) {
        // The flag sent by the board is ignored on purpose: UpdateInput asks the holders again, so
        // one board ending its load cannot unlock the screen while the other board, a refresh or
        // an action still holds it.
        if (self) self->UpdateInput();
    };
    if (auto* r = rankedViewController.Get()) {
        subscriptions.push_back(r->OnInputChange.Add(input));
        r->SetData(id);
    }
    if (auto* f = feedViewController.Get()) {
        subscriptions.push_back(f->OnInputChange.Add(input));
        f->SetData(id);
    }
    if (auto* b = headerActionButton.Get())
        subscriptions.push_back(b->OnClick().Add([self] {
            if (self) Engine::Spawn(self->OnHeaderBarActionClicked(), *self);
        }));
    UpdateModel();
    // The bus is kept in a member so that teardown removes the listener from the same object it
    // was added to, even if the locator would by then return something else.
    bus = ServiceLocator::Get<Services::IEventDispatchService>();
    if (bus)
        bus->AddListener(Services::EventHandler<Services::Events::GameEntered>::Of(
            *this, &TournamentScreen::OnGameEntered));
    if (auto* pills = contentSelector.Get())
        subscriptions.push_back(
            pills->OnValueChange.Add([self](const EventDynamicContentType& type, bool manual) {
                if (self) self->ContentSelectorOnOnValueChange(type, manual);
            }));
    auto* provider = Services::SpecialEventsDataProvider::Instance();
    // The state has to be known before the pill is picked just below: an upcoming event opens on
    // its prizes, other states open on the leaderboard.
    if (provider) stateDefinition = provider->GetStateDefinitionFor(State.SpecialEvent, State.Session);
    if (auto* pills = contentSelector.Get())
        pills->SetActive(stateDefinition.State == CardState::Upcoming ? EventDynamicContentType::EventDetails
                                                                      : EventDynamicContentType::Leaderboard,
                         false);
    // Shows the data the screen was opened with, without waiting for the read that UpdateModel has
    // spawned. The forced board read applies if a board has been selected by now; with no current
    // board, force has no effect.
    Refresh(true);
    // Opens the gate in Update: before this point an idle refresh cannot start.
    started = true;
    const auto& e = State.SpecialEvent;
    // A label that is already set is kept. An empty one becomes "..." for the creator of a
    // self-serve event that is still open, and "i" otherwise.
    if (auto* b = headerActionButton.Get(); b && b->Label().empty())
        b->SetLabel(e.IsSelfServe && e.Close > UtcNow() && e.IsCreator ? "..." : "i");
    // The stored value 0, which is also the default for a missing key, means the popup has not
    // been shown on this device yet.
    if (Engine::Preferences::GetInt(WAITING_POPUP_KEY, 0) == 0 &&
        stateDefinition.ActionText == "WAITING ON OPPONENT")
        Engine::Spawn(ShowOneTimeWaitingOpponentPopup(), *this);
    // The winner and invitation popups concern self-serve events. A finished event takes the first
    // branch, so a player who follows a link to it sees the winner and no invitation.
    if (!e.IsSelfServe) return;
    if (stateDefinition.IsFinished()) {
        Engine::Spawn(ShowWinnerCelebrationScreen(), *this);
    } else if (State.FromLink &&
               (stateDefinition.State == CardState::Join || stateDefinition.State == CardState::PreEntry)) {
        Engine::Spawn(ShowInvitationPopup(), *this);
    }
}

// Undoes OnStart. isDestroyed goes up first because SetInputEnabled, OnGameEntered, Update and the
// loop in RefreshData test it, so a late call during the rest of the teardown starts no new work.
void TournamentScreen::OnTeardown() {
    isDestroyed = true;
    subscriptions.clear();
    if (bus)
        bus->RemoveListener(Services::EventHandler<Services::Events::GameEntered>::Of(
            *this, &TournamentScreen::OnGameEntered));
    if (auto assets = ServiceLocator::Get<Services::IAssetService>()) assets->CancelTransientImageRequests();
    ScreenView<Services::TournamentState>::OnTeardown();
}

// Entering a game closes this screen. The flag guards against a second dismissal when the event
// arrives during teardown.
void TournamentScreen::OnGameEntered(const Services::Events::GameEntered&) {
    if (!isDestroyed) Dismiss();
}

// True while at least one holder runs: busy, performingAction, or a board that is loading. A
// missing board counts as not loading, so a template without one does not lock the screen for
// good.
bool TournamentScreen::InputHeld() const {
    auto loading = [](const LeaderboardViewBase* board) { return board && board->IsBusyLoading(); };
    return busy || performingAction || loading(rankedViewController.Get()) ||
           loading(feedViewController.Get());
}

void TournamentScreen::SetInputEnabled(bool value) {
    if (isDestroyed) return;
    // Whoever turns the input on (the end of the enter transition too)
    // leaves it off while one of its holders still runs.
    value = value && !InputHeld();
    // The base class and the raycasters get the same masked value, so taps on the page stop and
    // resume together with the rest of the input.
    ScreenView<Services::TournamentState>::SetInputEnabled(value);
    for (auto& r : raycasters)
        if (auto* raycaster = r.Get()) raycaster->SetEnabled(value);
}

// Draws the next idle time from the configured range: at game time 100 with the defaults 15 and 35
// it falls between 115 and 135. The distribution requires that the minimum is not above the
// maximum.
void TournamentScreen::ScheduleIdleRefresh() {
    std::uniform_real_distribution<double> wait(minIdleRefreshTime, maxIdleRefreshTime);
    nextIdleRefreshTime = Engine::Time::GameTime() + wait(random);
}

// The deadline moves before the read starts, so a read that fails is tried again after a full
// interval and not on the next frame.
void TournamentScreen::UpdateModel() {
    ScheduleIdleRefresh();
    Engine::Spawn(RefreshData(false), *this);
}

// Polls on game time. The deadline keeps its old value while an action or a refresh runs, so an
// overdue idle refresh starts on the first frame after the last of them ends.
void TournamentScreen::Update() {
    ScreenView<Services::TournamentState>::Update();
    const double now = Engine::Time::GameTime();
    if (started && now > nextIdleRefreshTime && !performingAction && !busy && !isDestroyed) {
        logger.Info("Idle refresh, time={0}", now);
        UpdateModel();
        // Derives the state again from the data already held, so a change that depends on time
        // alone shows without waiting for the server. When the read arrives, RunRefreshData calls
        // Refresh once more.
        Refresh(false);
    }
}

// Redraws the screen from State without reading the event itself. stateDefinition is renewed
// first, because the action panel, the results check and the pill handler below all work from it.
void TournamentScreen::Refresh(bool force) {
    auto* provider = Services::SpecialEventsDataProvider::Instance();
    if (provider) stateDefinition = provider->GetStateDefinitionFor(State.SpecialEvent, State.Session);
    if (auto* card = tournamentCardDetails.Get()) card->UpdateFor(State.SpecialEvent, State.Session);
    // Spawned and not awaited: for an ended event the panel waits for the server, and the rest of
    // the screen should not wait with it.
    Engine::Spawn(SetDynamicState(stateDefinition.State), *this);
    // Runs the handler again for the pill already active, so that entering this state covers the
    // board with the results note even though no pill was tapped.
    if (stateDefinition.State == CardState::SeeResults && contentSelector)
        ContentSelectorOnOnValueChange(contentSelector->ActiveKey(), false);
    if (auto* details = eventDetailsView.Get())
        details->SetModel(TournamentEventDetailsModel{State.SpecialEvent});
    // Force reaches the current board alone. The counter goes up just when a read is really
    // requested, so it stays put if no board has been selected.
    if (force && currentViewController) {
        ++forcedBoardRefreshes;
        currentViewController->Refresh(true);
    }
}

// Merges overlapping requests. If a plain read is running and calls with false and then true come
// in, both return at once and one further read follows, forced. A caller that was merged this way
// resumes before its data has arrived.
Engine::Task<void> TournamentScreen::RefreshData(bool force) {
    if (busy) {
        // Asked for while one runs: it runs right after, forced if either asked so.
        refreshPending = true;
        pendingForce = pendingForce || force;
        co_return;
    }
    Engine::Ref<TournamentScreen> self(this);
    bool ask = force;
    do {
        // The flags are cleared before the run, not after it, so that a request made during the
        // run is still set when the loop condition looks.
        refreshPending = false;
        pendingForce = false;
        co_await RunRefreshData(ask);
        if (!self || isDestroyed) co_return;
        ask = pendingForce;
    } while (refreshPending);
}

// Asks for the input to be on and lets SetInputEnabled turn that into off while a holder runs. The
// same call therefore serves for taking the lock and for releasing it, as long as the flag is
// changed first.
void TournamentScreen::UpdateInput() {
    SetInputEnabled(true);
}

// Does one read: the user, then the event, then a redraw. busy stays set until an error has been
// reported, so no second read or tap gets in between; the ways out that leave the screen alive
// clear it.
Engine::Task<void> TournamentScreen::RunRefreshData(bool force) {
    Engine::Ref<TournamentScreen> self(this);
    busy = true;
    UpdateInput();
    std::exception_ptr failure;
    try {
        // The instance id ties both requests to this screen's scope.
        const std::int64_t instance = GetInstanceID();
        auto api = ServiceLocator::Get<Net::INetworkApi>();
        auto events = ServiceLocator::Get<Services::SpecialEventsService>();
        if (!api || !events) throw std::runtime_error("The tournament screen has no services");
        auto user = co_await TaskExtensions::RunInScope(
            api->ExecuteRequest(
                std::make_shared<Net::Requests::GetUserRequest>(Net::NWUserProjection::standard),
                "RefreshData", __FILE__, __LINE__),
            TaskScope::Instance, instance);
        // The screen may have gone during the wait, and its members must not be touched then. The
        // same check follows the other waits below.
        if (!self) co_return;
        StateData::SetLastUser(user);
        const auto id = State.SpecialEvent.Id;
        auto session = SpecialEventActions::SessionFor(id);
        auto fetched = co_await TaskExtensions::RunInScope(events->GetSpecialEvent(id.value_or(""), force),
                                                           TaskScope::Instance, instance);
        if (!self) co_return;
        // The board changes when players join or fall out: read it again then.
        const bool forced = force || fetched.PlayerCount != State.SpecialEvent.PlayerCount ||
                            fetched.ActiveCount != State.SpecialEvent.ActiveCount;
        // Must come after the comparison above, which needs the old counts: going from 8 players
        // to 9 forces the board read even when force is false. Event and session are replaced with
        // no wait in between, so no other code sees a new event beside an old session.
        State.SpecialEvent = fetched;
        State.Session = session;
        Refresh(forced);
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation is passed on to the caller without an error message, but the lock is
        // released first if the screen still exists.
        if (self) {
            busy = false;
            UpdateInput();
        }
        throw;
    } catch (...) {
        // C++ does not allow co_await inside a catch handler, so the exception is kept and
        // reported after the block.
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure)
        co_await Utils::ExceptionExtensions::StandardExceptionHandling(
            failure, SpecialEventActions::Message(failure), logger);
    if (!self) co_return;
    busy = false;
    // Counts reads that succeeded and reads whose failure was reported; a cancelled one leaves by
    // the throw above and is not counted.
    ++refreshesEnded;
    UpdateInput();
}

// Looks at the objects' own active flags in a fixed order and returns the first hit, so the result
// describes the panel that is shown and not the state that was asked for.
int TournamentScreen::ActionPanelShown() const {
    auto shown = [](const Engine::Component* c) { return c && c->GetGameObject().ActiveSelf(); };
    if (shown(buttonActionView.Get())) return 1;
    if (shown(activeRoundActionView.Get())) return 2;
    if (shown(rankActionView.Get())) return 3;
    return 0;
}

// Hides the three panels and then gives a model to at most one of them. A state without a model,
// or an ended event without a usable result, leaves the panel area empty.
Engine::Task<void> TournamentScreen::SetDynamicState(CardState newState) {
    Engine::Ref<TournamentScreen> self(this);
    // Marks this call as the latest. Example: call 4 waits for an ended event's result, call 5
    // comes in and fills the panel; when call 4 resumes it finds 5 in panelGeneration and leaves
    // the panel alone.
    const std::uint64_t generation = ++panelGeneration;
    if (auto* v = buttonActionView.Get()) v->SetActive(false);
    if (auto* v = activeRoundActionView.Get()) v->SetActive(false);
    if (auto* v = rankActionView.Get()) v->SetActive(false);
    const auto& colors = stateDefinition.ScreenData.BGColors;
    // Needs two colours, given in reverse order; with fewer, the gradient keeps what it had.
    if (auto* g = actionGradientBackground.Get(); g && colors.size() >= 2) g->SetColors(colors[1], colors[0]);
    const auto& event = State.SpecialEvent;
    const auto expiry = Services::SpecialEventsService::ExpiryTime(newState, event, State.Session);
    switch (newState) {
        case CardState::None:
            break;
        case CardState::YourMove:
        case CardState::TheirMove:
        case CardState::TimeWarning:
        case CardState::SeeResults:
            if (auto* v = activeRoundActionView.Get())
                v->SetModel({event, State.Session, newState, stateDefinition, expiry});
            break;
        case CardState::Ended: {
            auto events = ServiceLocator::Get<Services::SpecialEventsService>();
            if (!events) break;
            auto past = co_await TaskExtensions::RunInScope(events->TryGetPastUserScoreAndWinner(event),
                                                            TaskScope::Instance, GetInstanceID());
            // A newer refresh has filled the panel meanwhile, or the screen is gone.
            if (!self || generation != panelGeneration) co_return;
            // A player with no known part in the event has no standing, so the panel stays hidden.
            if (past.UserStatus == Net::UserSpecialEventStatus::Unknown ||
                past.UserStatus == Net::UserSpecialEventStatus::Uninvolved)
                break;
            // The row is put together from two sources: name, picture and rank come from the last
            // user read, while score, eliminator, prize and status come from the event's past
            // result. ResetState runs before the assignments so that it cannot overwrite them.
            const auto& me = StateData::LastUser();
            Net::NWLeaderboardUser row{};
            row.ResetState();
            row.Username = me.Username;
            row.PictureURL = me.Profile.PictureURL;
            row.Rank = me.Rank;
            row.Score = past.UserScore;
            row.EliminatedBy = past.UserEliminatedBy;
            row.PrizeIndex = past.UserPrizeIndex;
            row.UserStatus = past.UserStatus;
            if (auto* v = rankActionView.Get()) v->SetModel({event, row, stateDefinition});
            break;
        }
        // The remaining states, such as join and upcoming, use the button panel, and so does a
        // state added later without a case of its own.
        default:
            if (auto* v = buttonActionView.Get()) v->SetModel({event, newState, stateDefinition, expiry});
            break;
    }
}

// Switches the area below the pills between the prizes, a board and the results note. A type other
// than the feed or the details falls to the leaderboard.
void TournamentScreen::ContentSelectorOnOnValueChange(EventDynamicContentType type, bool) {
    if (type == EventDynamicContentType::EventDetails) {
        // The board is disabled but stays current, so a forced Refresh still reads it while the
        // prizes cover it.
        if (currentViewController) currentViewController->Disable();
        if (auto* ack = ackResultsView.Get()) ack->SetActive(false);
        if (auto* d = eventDetailsView.Get()) d->SetActive(true);
        return;
    }
    OnTypeSelected(type == EventDynamicContentType::ActivityFeed ? LeaderboardType::adhocFeed
                                                                 : LeaderboardType::adHocScore);
    if (auto* d = eventDetailsView.Get()) d->SetActive(false);
    // OnTypeSelected has just enabled the board. While results wait to be seen it is disabled
    // again and the note takes its place, but it remains the selected one.
    const bool results = stateDefinition.State == CardState::SeeResults;
    if (auto* ack = ackResultsView.Get()) ack->SetActive(results);
    if (currentViewController) {
        if (results) {
            currentViewController->Disable();
        } else {
            currentViewController->Enable();
        }
    }
}

// Makes the board registered for the type current. An unregistered type is logged and the present
// board stays as it is.
void TournamentScreen::OnTypeSelected(LeaderboardType type) {
    auto found = viewControllers.find(type);
    if (found == viewControllers.end()) {
        logger.Error("Unsupported View {0}", static_cast<int>(type));
        return;
    }
    if (currentViewController && currentViewController != found->second) currentViewController->Disable();
    currentViewController = found->second;
    currentViewController->Enable();
    currentViewController->SetState(type, false);
}

// Runs the state's action under the performingAction lock. The forced refresh is awaited inside
// the same lock, so the input stays off from the tap until that call returns, with no gap between
// action and refresh.
Engine::Task<void> TournamentScreen::OnActionSelected() {
    // One action at a time: a join or a claim goes to the server once.
    if (performingAction) co_return;
    Engine::Ref<TournamentScreen> self(this);
    performingAction = true;
    UpdateInput();
    std::exception_ptr failure;
    try {
        const bool changed = co_await actions.PerformActionSelectedFor(State, [self] {
            if (self) self->GoToArcade();
        });
        // An action that changed nothing needs no new read, so the refresh is skipped when the
        // result is false.
        if (self && changed) co_await RefreshData(true);
    } catch (const Engine::OperationCanceledException&) {
        if (self) {
            performingAction = false;
            UpdateInput();
        }
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    // Spawned, unlike the report in RunRefreshData, so the lock below is released without waiting
    // for the error handling to finish.
    if (failure)
        Engine::Spawn(Utils::ExceptionExtensions::StandardExceptionHandling(
            failure, "Exception while updating event: " + State.SpecialEvent.Id.value_or(""), logger, false));
    performingAction = false;
    UpdateInput();
}

bool TournamentScreen::HandleBackButton() {
    // Returning true reports the key as handled, which keeps the screen open until the action
    // ends.
    if (performingAction) return true;
    return ScreenView<Services::TournamentState>::HandleBackButton();
}

// Closes the screen's group before asking the bottom bar for the arcade. Without a bar service
// just the closing happens.
void TournamentScreen::GoToArcade() {
    DismissGroup();
    if (auto bar = ServiceLocator::Get<Services::BottomBarService>()) bar->ShowScreen("ArcadeScreen");
}

Engine::Task<void> TournamentScreen::OnHeaderBarActionClicked() {
    Engine::Ref<TournamentScreen> self(this);
    // A copy, because a refresh can replace State.SpecialEvent while the dialog is open; sharing
    // and deleting then still act on the event the menu was opened for.
    const auto event = State.SpecialEvent;
    if (event.IsCreator && event.Close > UtcNow()) {
        auto dialogs = ServiceLocator::Get<Views::DialogManager>();
        if (!dialogs) co_return;
        const int answer = co_await dialogs->ShowAlertAsync(
            "Event Options", "Share your join link for people to join and play in your event!",
            {"Share Join Link", "Delete Event"});
        if (!self) co_return;
        // The answer is the index in the button list above: 0 shares, 1 deletes, and another value
        // does nothing.
        if (answer == 0) {
            co_await actions.ShowJoinLinkShare(event);
        } else if (answer == 1) {
            const bool deleted = co_await actions.CancelTournament(event);
            if (self && deleted) Dismiss();
        }
        co_return;
    }
    // The event's own info link comes first, and the app-wide one is used when that is missing or
    // empty.
    std::string url = event.InfoUrl.value_or("");
    if (url.empty()) url = StateData::AppData.MatchupInfoLink.value_or("");
    OpenWebLink(url);
}

Engine::Task<void> TournamentScreen::ShowOneTimeWaitingOpponentPopup() {
    // Written before the first wait, so starting the screen again while the dialog is open does
    // not bring up a second one.
    Engine::Preferences::SetInt(WAITING_POPUP_KEY, 1);
    auto dialogs = ServiceLocator::Get<Views::DialogManager>();
    auto push = ServiceLocator::Get<Services::IPushNoteService>();
    if (!dialogs) co_return;
    const std::string body =
        "You've made all the moves you can make for now. You'll be notified once your opponent makes their "
        "next "
        "move. Each player has up to 18hrs (or 1m in a Real-Time event) to make each move or else they "
        "forfeit the "
        "game.";
    // Without a push service the player counts as already asked, which leads to the plain dialog
    // with OK alone.
    const bool prompted = push ? co_await push->HasNativePromptAppeared() : true;
    if (prompted) {
        (void)co_await dialogs->ShowAlertAsync("WAITING ON OPPONENT", body, {"OK"});
        co_return;
    }
    const int answer =
        co_await dialogs->ShowAlertAsync("WAITING ON OPPONENT", body, {"OK", "ENABLE NOTIFICATIONS"});
    // Index 0 is OK; the second button, index 1, leads to the system's permission prompt.
    if (answer > 0 && push) co_await push->TryShowNativePrompt();
}

Engine::Task<void> TournamentScreen::ShowInvitationPopup() {
    Engine::Ref<TournamentScreen> self(this);
    const auto& event = State.SpecialEvent;
    // The text names the first prize, so an event with no prizes shows no invitation.
    if (event.Prizes.Count() == 0) co_return;
    std::string referrer;
    // The trailing space is part of the value: with a referrer the sentence reads "invited by NAME
    // to play", and with an empty string it reads "invited to play" with no double space. Names
    // are escaped so that markup in them shows as text.
    if (Engine::Preferences::HasKey("referrerUsername"))
        referrer = Utils::Format(
            "by {0} ", Engine::RichText::Escape(Engine::Preferences::GetString("referrerUsername")));
    auto prizes = ServiceLocator::Get<Services::IPrizeService>();
    const std::string prize = prizes ? prizes->GetInlineSpriteStringFor(event.Prizes[0]).value_or("") : "";
    auto dialogs = ServiceLocator::Get<Views::DialogManager>();
    if (!dialogs) co_return;
    const int answer = co_await dialogs->ShowAlertAsync(
        Utils::Format("Welcome to {0}\u2019s Private Tourney!",
                      Engine::RichText::Escape(event.CreatingUser.Username.value_or(""))),
        Utils::Format("You've been invited {0}to play for \"{1}\".", referrer, prize),
        {"JOIN NOW", "No Thanks"});
    // Joining from the popup takes the same path as the action button, including its lock against
    // a second action.
    if (self && answer == 0) co_await OnActionSelected();
}

// Shows the winner of a finished event. If a game summary is the active screen, it waits for that
// screen to end first, so the celebration does not open on top of it.
Engine::Task<void> TournamentScreen::ShowWinnerCelebrationScreen() {
    Engine::Ref<TournamentScreen> self(this);
    auto screens = ServiceLocator::Get<Views::ScreenManager>();
    if (auto* active = screens ? screens->ActiveScreen() : nullptr;
        active && active != this && active->GetGameObject().Name() == "GameSummaryScreen")
        co_await active->LifetimeTask();
    if (!self) co_return;
    auto events = ServiceLocator::Get<Services::SpecialEventsService>();
    if (!events) co_return;
    auto past = co_await TaskExtensions::RunInScope(events->TryGetPastUserScoreAndWinner(State.SpecialEvent),
                                                    TaskScope::Instance, GetInstanceID());
    if (!self) co_return;
    // An event without a winner ends here, and no celebration is shown.
    const auto winner = Services::SpecialEventsService::WinnerOf(past);
    if (!winner) co_return;
    auto dialogs = ServiceLocator::Get<Views::DialogManager>();
    if (!dialogs) co_return;
    co_await dialogs->ShowAsync<WinnerCelebrationScreen, WinnerCelebrationScreenState>(
        WinnerCelebrationScreen::TEMPLATE_KEY, WinnerCelebrationScreenState{State.SpecialEvent, *winner});
}

}  // namespace Quorvel::Common::Components
