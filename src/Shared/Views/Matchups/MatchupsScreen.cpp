/*
 * Runs the challenge hub: it loads the player and the suggested opponents, splits the running
 * sessions into "your move" and "their move", and shows them in rows next to a user search.
 * OnStart builds the rows once with getters that read the screen's model fields, so a refresh only
 * replaces those fields and tells the rows to refresh. Requests run as coroutines that hold a
 * checked reference to the screen and test it after waiting, because the screen can be torn down
 * in the meantime. Input is switched off while such work runs, and `busy` keeps two refreshes from
 * overlapping. Taps on cells lead to the head-to-head page, the new-challenge page or straight
 * into a game.
 */
#include "src/Shared/Views/Matchups/MatchupsScreen.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/system/Application.h"
#include "engine/ui/LayoutRebuilder.h"
#include "src/Shared/Components/Texts/TextScoreExtensions.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Records/NWMatchArg.h"
#include "src/Shared/Networking/Records/NWPublicUser.h"
#include "src/Shared/Networking/Requests/AcknowledgeMatchRequest.h"
#include "src/Shared/Networking/Requests/FindChallengeesRequest.h"
#include "src/Shared/Networking/Requests/FindUserRequest.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BottomBarScreens.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TaskExtensions.h"
#include "src/Shared/Utils/CurrencyUtils.h"
#include "src/Shared/Views/Bars/BottomBar.h"
#include "src/Shared/Views/Bars/ShellBars.h"
#include "src/Shared/Views/Cells/PvpScreenRoute.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Matchups/MatchupCells.h"
#include "src/Shared/Views/Matchups/MatchupSetupScreen.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Views {

namespace Net = Networking;
using Services::MatchupService;
using Services::ServiceLocator;
using Services::TaskScope;
using Utils::TaskExtensions;

namespace {

// Throws instead of returning null, so callers can use the result directly. The coroutines here
// call it inside their try blocks, where a missing pipeline is treated like a failed request.
std::shared_ptr<Net::INetworkApi> Api() {
    auto api = ServiceLocator::Get<Net::INetworkApi>();
    if (!api) throw std::logic_error("No request pipeline is bound");
    return api;
}

// The parameter is unsigned char because std::tolower is undefined for negative values, which
// plain char can have for bytes outside ASCII.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Copies the user a cell hands over by reference into a record of its own, so a page opened with
// it does not depend on the cell staying alive.
Net::NWPublicUserBrief BriefOf(const Net::IPublicUser& user) {
    Net::NWPublicUserBrief brief;
    brief.Username = user.GetUsername();
    brief.PictureURL = user.GetPictureURL();
    brief.Rank = user.GetRank();
    brief.Account = user.GetAccount();
    return brief;
}

}  // namespace

// Sets up the screen once. Everything after the base call is in one try block: if a step throws,
// the error is logged and shown, and `started` stays false, so neither Update nor the focus
// handler begins a refresh on a half-built screen.
void MatchupsScreen::OnStart() {
    ScreenView<>::OnStart();
    try {
        assetService = ServiceLocator::Get<Services::IAssetService>();
        matchupService = ServiceLocator::Get<MatchupService>();
        if (searchBar) {
            searchBar->SetPlaceholder("Search for a user");
            // Only a select that finds the bar not yet activated switches to the suggestions.
            // Selecting the field again during a search leaves the results in place.
            searchSelect = searchBar->OnSelect.Add([this] {
                if (!searchBar->Activated) {
                    ClearList();
                    SetDefaultSearchState();
                }
            });
            // Leaving the search drops the result row, hides the rest and reloads, so the normal
            // list comes back with fresh data.
            searchCancel = searchBar->OnCancel.Add([this] {
                ClearSearchResults();
                ClearList();
                Engine::Spawn(RefreshChallenges());
            });
            searchSubmit = searchBar->OnSubmit.Add([this](const std::string& v) { OnSearchSubmit(v); });
            // Emptying the field by hand brings back the suggestions; other changes wait until the
            // text is submitted.
            searchChanged = searchBar->OnValueChanged.Add([this](const std::string& v) {
                if (v.empty()) {
                    ClearList();
                    SetDefaultSearchState();
                }
            });
            searchBar->GetGameObject().SetActive(true);
        }
        if (learnMoreButton)
            learnMoreClick = learnMoreButton->OnClick().Add([] {
                // The link is read at the time of the tap, so a value that arrives after setup is
                // still used. Without a link the tap does nothing.
                if (auto link = StateData::AppData.MatchupInfoLink) Engine::Application::OpenURL(*link);
            });
        if (emptySearchResults) emptySearchResults->SetInactive();
        if (activeMatchesHeader) activeMatchesHeader->SetActive(false);
        if (noMatchesHeader) noMatchesHeader->SetActive(false);
        SetTitleText("Matchups");
        if (emptyHeaderText)
            emptyHeaderText->SetText(
                "No current Matchups! Search for a user above to start one, or use a suggestion below.");
        if (prizeMoneyHeader) prizeMoneyHeader->SetText("TOKENS IN-PLAY");
        if (assetService) {
            // Without an asset service these stay null, BuildRow then returns null, and the code
            // that uses the rows skips them. OnTeardown unloads whichever were loaded.
            activeCellTemplate = assetService->GetTemplate<VirtualScroll::VirtualItem>(ACTIVE_CELL_TEMPLATE);
            newChallengeTemplate = assetService->GetTemplate<VirtualScroll::VirtualItem>(USER_CELL_TEMPLATE);
            rowTemplate = assetService->GetTemplate<VirtualRow>(ROW_TEMPLATE);
        }
        // The rows are built in the order they appear in the column. The getters return the model
        // field as it is when they are called, so later changes show after the row's next Refresh.
        rows[RowCategory::YOUR_MOVE] = BuildRow(
            true, [this] { return yourMoveModel; }, nullptr);
        rows[RowCategory::THEIR_MOVE] = BuildRow(
            true, [this] { return theirMoveModel; }, nullptr);
        rows[RowCategory::OTHER] = BuildRow(false, nullptr, [this] { return suggestedChallengesUsers; });
        ClearList();
        if (auto* rect = LayoutRect()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        // Coming back to the app reloads the list, except during a search, whose results would
        // otherwise be replaced.
        focusChanged = Engine::Application::FocusChanged().Add([this](bool focused) {
            if (focused && started && !(searchBar && searchBar->Activated))
                Engine::Spawn(RefreshChallenges());
        });
        started = true;
    } catch (const std::exception& e) {
        logger.Error("Could not set up the match-ups: ", e);
        if (auto dialogs = ServiceLocator::Get<DialogManager>()) Engine::Spawn(dialogs->ShowError(e));
    }
}

// Builds a row in the scroll content, either of session cells or of user cells. Only the getter
// that matches activeCells is used, so callers pass nullptr for the other. Returns null when the
// row template or the content is missing.
VirtualRow* MatchupsScreen::BuildRow(bool activeCells, std::function<std::vector<Session>()> sessions,
                                     std::function<std::vector<Net::NWPublicUserBrief>()> users) {
    auto* content = scrollRect ? scrollRect->Content() : nullptr;
    if (!rowTemplate || !content) return nullptr;
    if (activeCells) {
        return VirtualRow::Build<Session, ActiveChallengeCell>(
            *rowTemplate, *content, activeCellTemplate, std::move(sessions),
            [this](ActiveChallengeCell& c) { InitActiveCell(c); });
    }
    return VirtualRow::Build<Net::NWPublicUserBrief, UserCell>(*rowTemplate, *content, newChallengeTemplate,
                                                               std::move(users),
                                                               [this](UserCell& c) { InitChallengeCell(c); });
}

// Null means that the category has no row, or that its row could not be built or no longer exists;
// callers have to check.
VirtualRow* MatchupsScreen::Row(RowCategory category) const {
    auto found = rows.find(category);
    return found == rows.end() ? nullptr : found->second.Get();
}

// The first callback acts on the challenge itself, the second opens the head-to-head page with
// that user. Both hold a checked reference, since a cell may call them after the screen is gone.
void MatchupsScreen::InitActiveCell(ActiveChallengeCell& cell) {
    Engine::Ref<MatchupsScreen> self(this);
    cell.Init(
        [self](const Net::IPublicUser& u) {
            if (self) self->OnActiveChallengeClick(u);
        },
        [self](const Net::IPublicUser& u) {
            if (self) self->OnUserCellClicked(u);
        });
}

void MatchupsScreen::InitChallengeCell(UserCell& cell) {
    Engine::Ref<MatchupsScreen> self(this);
    cell.Init(
        [self](const Net::IPublicUser& u) {
            if (self) self->OnNewChallengeClick(u);
        },
        [self](const Net::IPublicUser& u) {
            if (self) self->OnUserCellClicked(u);
        });
}

// The bottom bar is shared with other screens, so it is only touched while the screen manager says
// that this screen holds it.
void MatchupsScreen::SetInputEnabled(bool value) {
    ScreenView<>::SetInputEnabled(value);
    if (scrollRaycaster) scrollRaycaster->SetEnabled(value);
    if (auto screens = ServiceLocator::Get<ScreenManager>(); screens && screens->HoldsBottomBar(*this))
        if (auto* bar = Bars::ShellBars::BottomBarOf(*screens)) bar->SetInputEnabled(value, true, false);
}

// Dismissing does not close the hub but switches to the home screen through the bottom bar. It is
// ignored while input is off, for example during a refresh.
void MatchupsScreen::TryDismiss() {
    if (isDestroyed || !InputEnabled()) return;
    if (auto bar = ServiceLocator::Get<Services::BottomBarService>())
        bar->ShowScreen(std::string(Services::BottomBarScreens::HOME));
}

// Reloads the list once the idle time has passed. The `busy` test matters because this runs again
// and again: nextIdleRefreshTime is only moved on when a refresh ends, so without the test new
// ones would be started all through the wait.
void MatchupsScreen::Update() {
    ScreenView<>::Update();
    const double now = Engine::Time::GameTime();
    if (now > nextIdleRefreshTime && !busy && !isDestroyed && started) {
        logger.Info("Idle refresh, time={0}", now);
        Engine::Spawn(TaskExtensions::RunInScope(RefreshChallenges(), TaskScope::Screen));
    }
}

// Wraps the actual reload with the guard, the input lock and the next idle time. A call made
// during a running refresh returns at once and is not queued.
Engine::Task<void> MatchupsScreen::RefreshChallenges() {
    if (busy) co_return;
    busy = true;
    SetInputEnabled(false);
    Engine::Ref<MatchupsScreen> self(this);
    co_await RefreshChallengesAsync();
    // `self` has to be tested first: if the screen is gone, reading isDestroyed would already
    // touch freed memory.
    if (!self || isDestroyed) co_return;
    SetInputEnabled(true);
    busy = false;
    // The next time is counted from the end of this refresh, with a random delay between the two
    // limits, so many clients do not fall into step with one another.
    std::uniform_real_distribution<double> delay(minIdleRefreshTime, maxIdleRefreshTime);
    nextIdleRefreshTime = Engine::Time::GameTime() + delay(random);
}

// Reduces the sessions to one per opponent for the row. An opponent whose sessions all belong to
// special events gets no entry at all.
std::vector<MatchupsScreen::Session> MatchupsScreen::RowModel(
    const MatchupService::SessionsByOpponent& sessions) {
    std::vector<Session> model;
    for (const auto& [name, set] : sessions) {
        // The oldest challenge that is not a special event's stands for the opponent.
        for (const auto& s : set) {
            if (s.SpecialEventData.Id && !s.SpecialEventData.Id->empty()) continue;
            model.push_back(s);
            break;
        }
    }
    // Newest last move first; equal times keep the opponents' order.
    std::vector<std::size_t> order(model.size());
    // Indices are sorted in place of the sessions because std::sort does not keep the order of
    // equal elements; the index serves as the tie-breaker. For times 5, 9 and 9 the order becomes
    // 1, 2, 0.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const auto ta = model[a].LastMoveTimestamp(), tb = model[b].LastMoveTimestamp();
        return tb < ta || (!(ta < tb) && a < b);
    });
    std::vector<Session> sorted;
    for (std::size_t i : order) sorted.push_back(model[i]);
    return sorted;
}

// Adds up both players' stakes, hence twice the value of a session. Challenges the player has only
// received are left out. With a running game of 100 and a received one of 50 in yourMove, and one
// of 200 in theirMove, the total is 200 + 400 = 600.
std::int64_t MatchupsScreen::TokensAtStake(const MatchupService::SessionsByOpponent& yourMove,
                                           const MatchupService::SessionsByOpponent& theirMove) {
    using Utils::CurrencyUtils;
    // Held to the 64-bit range: a stake in a reply can be any amount.
    std::int64_t total = 0;
    for (const auto& [name, set] : yourMove)
        for (const auto& s : set)
            if (s.Status != Net::PLAYER_STATUS::received)
                total = CurrencyUtils::Sum(total, CurrencyUtils::Twice(s.MatchedLevelValue));
    for (const auto& [name, set] : theirMove)
        for (const auto& s : set)
            total = CurrencyUtils::Sum(total, CurrencyUtils::Twice(s.MatchedLevelValue));
    return total;
}

Engine::Task<void> MatchupsScreen::RefreshChallengesAsync() {
    Engine::Ref<MatchupsScreen> self(this);
    // The exception is kept and dealt with after the try block, because C++ does not allow
    // co_await inside a catch handler and the error dialog has to be awaited.
    std::exception_ptr failure;
    try {
        auto api = Api();
        // Both requests at once, each in the screen's scope.
        std::optional<Net::NWUser> fetched;
        // The two results live in this coroutine's frame and the tasks write to them by reference.
        // That works because WhenAll is awaited before the frame goes on.
        std::optional<Net::NWPublicUserBriefList> found;
        std::vector<Engine::Task<void>> both;
        // The lambda takes its inputs as parameters instead of capturing them: parameters are kept
        // in the coroutine's frame, whereas captures belong to the lambda object, a temporary that
        // is gone before the task finishes.
        both.push_back(
            [](std::shared_ptr<Net::INetworkApi> api, std::optional<Net::NWUser>& out) -> Engine::Task<void> {
                out = co_await TaskExtensions::RunInScope(
                    api->ExecuteRequest(
                        std::make_shared<Net::Requests::GetUserRequest>(Net::NWUserProjection::standard)),
                    TaskScope::Screen);
            }(api, fetched));
        both.push_back([](std::shared_ptr<Net::INetworkApi> api,
                          std::optional<Net::NWPublicUserBriefList>& out) -> Engine::Task<void> {
            out = co_await TaskExtensions::RunInScope(
                api->ExecuteRequest(std::make_shared<Net::Requests::FindChallengeesRequest>(0, 0)),
                TaskScope::Screen);
        }(api, found));
        co_await Engine::WhenAll(std::move(both));
        // Both optionals hold a value here, since a failed request would have thrown out of
        // WhenAll.
        const Net::NWUser& user = *fetched;
        const Net::NWPublicUserBriefList& challengees = *found;
        if (!self) co_return;
        StateData::SetLastUser(user);
        // Replaces both session maps together. Pointers obtained from SessionsOf become invalid at
        // this point.
        if (matchupService) std::tie(yourMoveSessions, theirMoveSessions) = matchupService->GetSessions(user);
        yourMoveModel = RowModel(yourMoveSessions);
        theirMoveModel = RowModel(theirMoveSessions);
        suggestedChallengesUsers.clear();
        // Someone who already has a session with the player is not suggested again, whichever side
        // is to move.
        for (const auto& u : challengees.Users) {
            const std::string name = u.Username.value_or("");
            if (yourMoveSessions.count(name) || theirMoveSessions.count(name)) continue;
            suggestedChallengesUsers.push_back(u);
        }
        UpdatePrizeAmount();
        // Judged by the rows' models, not by the sessions, so the hint also appears when only
        // special-event sessions exist.
        const bool none = yourMoveModel.empty() && theirMoveModel.empty();
        PlaceHeader(noMatchesHeader.Get(), none);
        PlaceHeader(activeMatchesHeader.Get(), TokensAtStake(yourMoveSessions, theirMoveSessions) != 0);
        const std::pair<RowCategory, const char*> labels[] = {{RowCategory::YOUR_MOVE, "Your move"},
                                                              {RowCategory::THEIR_MOVE, "Their move"},
                                                              {RowCategory::OTHER, "Challenge others"}};
        // The labels are set on each refresh because a search gives the suggestions row a
        // different one.
        for (const auto& [category, label] : labels) {
            if (auto* row = Row(category)) {
                if (row->Label) row->Label->SetText(label);
                row->Refresh();
            }
        }
    } catch (const Engine::OperationCanceledException&) {
        // A cancellation is passed on, so it does not end up as an error dialog.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !self) co_return;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        logger.Warn("Could not refresh the match-ups: {0}", e.what());
    }
    if (auto dialogs = ServiceLocator::Get<DialogManager>()) co_await dialogs->ShowError(failure);
}

// The formatter is kept in a local variable because only its raw pointer is passed on, and it has
// to live until the call returns. Without a currency service that pointer is null.
void MatchupsScreen::UpdatePrizeAmount() {
    const std::int64_t total = TokensAtStake(yourMoveSessions, theirMoveSessions);
    if (!prizeMoneyText) return;
    auto currency = ServiceLocator::Get<Services::CurrencyService>();
    auto formatter = currency ? currency->TextFormatterDelegateFactory(false) : nullptr;
    Components::TextScoreExtensions::SetTextFromTokens(*prizeMoneyText, total, formatter.get(), nullptr, "--",
                                                       false);
}

// Shows a header directly above the "your move" row or hides it where it is. When two headers are
// placed in turn, the later one ends up nearest to the row.
void MatchupsScreen::PlaceHeader(Engine::GameObject* header, bool shown) {
    if (!header) return;
    if (shown) {
        if (auto* row = Row(RowCategory::YOUR_MOVE)) {
            const int rowIndex = row->GetGameObject().GetSiblingIndex();
            const int own = header->GetSiblingIndex();
            // Taking the header out moves everything after it up by one. With the header at 0 and
            // the row at 3, the target is therefore 2, and the row is back at 3 behind it. A
            // header that comes after the row simply takes the row's index.
            header->SetSiblingIndex(own < rowIndex ? rowIndex - 1 : rowIndex);
        }
    }
    header->SetActive(shown);
}

// Only hides the standing rows and headers, so they can be shown again. The search result row is
// not in `rows` and is handled by ClearSearchResults.
void MatchupsScreen::ClearList() {
    for (auto& [category, row] : rows)
        if (row) row->GetGameObject().SetActive(false);
    if (emptySearchResults) emptySearchResults->SetInactive();
    if (activeMatchesHeader) activeMatchesHeader->SetActive(false);
    if (noMatchesHeader) noMatchesHeader->SetActive(false);
}

// The row is hidden first, so it is out of sight even if the destruction takes effect later. The
// reference is cleared because SearchAsync uses it to tell whether a result was found.
void MatchupsScreen::ClearSearchResults() {
    if (!searchResultsRow) return;
    searchResultsRow->GetGameObject().SetActive(false);
    Engine::GameObject::Destroy(&searchResultsRow->GetGameObject());
    searchResultsRow.Reset();
}

// Does not move the row in the column. It appears at the top because ClearList has hidden the
// others, so callers should clear the list beforehand.
void MatchupsScreen::ShowRowAtTop(RowCategory category, const std::string& label) {
    auto* row = Row(category);
    if (!row) return;
    if (row->Scroller && row->Scroller->ScrollRect)
        row->Scroller->ScrollRect->SetHorizontalNormalizedPosition(0);
    row->Refresh();
    if (row->Label) row->Label->SetText(label);
    row->GetGameObject().SetActive(true);
}

void MatchupsScreen::SetDefaultSearchState() {
    ClearSearchResults();
    ShowRowAtTop(RowCategory::OTHER, "Search for a user, or use a suggestion below");
}

// The result points into the session maps and is only good until the next refresh replaces them,
// so copy what is needed before waiting on anything. The name must match exactly, including case.
const MatchupService::SessionSet* MatchupsScreen::SessionsOf(const std::string& username) const {
    if (auto found = yourMoveSessions.find(username); found != yourMoveSessions.end()) return &found->second;
    if (auto found = theirMoveSessions.find(username); found != theirMoveSessions.end())
        return &found->second;
    return nullptr;
}

// The cell passes only the user, so the session is looked up again in the current maps. A received
// challenge opens the head-to-head page, a rejected one is acknowledged, and any other status
// enters the game.
void MatchupsScreen::OnActiveChallengeClick(const Net::IPublicUser& user) {
    const std::string name = user.GetUsername().value_or("");
    const auto* set = SessionsOf(name);
    if (!set || set->empty()) {
        logger.Warn("session with {0} missing from active challenges", name);
        return;
    }
    const Session& session = *set->begin();
    switch (session.Status) {
        case Net::PLAYER_STATUS::received: {
            Engine::Ref<MatchupsScreen> self(this);
            if (auto screens = ServiceLocator::Get<ScreenManager>())
                screens->ShowWithState<PvpScreenRoute::Screen, PvpScreenRoute::State>(
                    PvpScreenRoute::SCREEN_KEY, std::make_shared<Net::NWPublicUserBrief>(BriefOf(user)),
                    [self] {
                        // The challenge may have been answered on that page, so the list is
                        // reloaded when it closes.
                        if (self) Engine::Spawn(self->RefreshChallenges());
                    });
            break;
        }
        case Net::PLAYER_STATUS::rejected:
            Engine::Spawn(AcknowledgeAsync(session.Id.value_or("")));
            break;
        default:
            // EnterGame takes the session by value, so it is not affected when a refresh replaces
            // the maps during the wait.
            Engine::Spawn(EnterGame(session));
            break;
    }
}

// Tells the server that the player has seen the rejection and then updates the view. A failure is
// only logged, and the card stays as it is.
Engine::Task<void> MatchupsScreen::AcknowledgeAsync(std::string sessionId) {
    Engine::Ref<MatchupsScreen> self(this);
    try {
        co_await TaskExtensions::RunInScope(
            Api()->ExecuteRequest(
                std::make_shared<Net::Requests::AcknowledgeMatchRequest>(Net::NWMatchArg(sessionId))),
            TaskScope::Screen);
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        logger.Warn("Post-Match Ack failure: {0}", e.what());
        co_return;
    }
    if (!self) co_return;
    StateData::UpdateUserSessions();
    // During a search the suggestions are shown instead of a reload, which would bring the normal
    // rows back under the search bar.
    if (searchBar && searchBar->Activated) {
        SetDefaultSearchState();
    } else {
        co_await RefreshChallenges();
    }
}

// Input goes off at once, so a second tap cannot start another game while this one loads.
Engine::Task<void> MatchupsScreen::EnterGame(Session session) {
    Engine::Ref<MatchupsScreen> self(this);
    SetInputEnabled(false);
    auto active = std::make_shared<Net::ActiveGameData>();
    active->SessionId = session.Id;
    active->LoadedGameId = session.Game;
    active->GameType = session.GameType;
    active->PlaySessionType = session.Type;
    // Has to be set before GoToGame, which is given only the game type; the session's id travels
    // through this shared state.
    StateData::ActiveGameData = active;
    try {
        co_await Navigator::GoToGame(session.GameType.value_or(""), nullptr);
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        logger.Warn("Could not enter the challenge's game: {0}", e.what());
    }
    // A game that did not load gives the hub its input back.
    if (self && Navigator::CurrentNavLocation() == NavLocations::Shell) SetInputEnabled(true);
}

void MatchupsScreen::OnUserCellClicked(const Net::IPublicUser& user) {
    PvpScreenRoute::Open(std::make_shared<Net::NWPublicUserBrief>(BriefOf(user)));
}

void MatchupsScreen::OnNewChallengeClick(const Net::IPublicUser& user) {
    Engine::Ref<MatchupsScreen> self(this);
    // A challenge whose answer was lost (a cut or unreadable reply, a time-out)
    // may still have been taken, its stake with it: the hub reads the sessions
    // again when the new challenge closes, so it shows that challenge rather
    // than offering the same opponent again.
    if (auto screens = ServiceLocator::Get<ScreenManager>())
        screens->ShowWithState<MatchupSetupScreen, std::string>(
            MatchupSetupScreen::SCREEN_KEY, user.GetUsername().value_or(""), [self] {
                if (self) Engine::Spawn(self->RefreshChallenges());
            });
}

void MatchupsScreen::OnSearchSubmit(const std::string& value) {
    Engine::Spawn(SearchAsync(value));
}

// Looks for a user whose name equals the text, ignoring case. A match with a session gets a
// challenge cell, another user gets a new-challenge cell, and no match or the player's own name
// leads to the empty-result panel with suggestions below.
Engine::Task<void> MatchupsScreen::SearchAsync(std::string value) {
    Engine::Ref<MatchupsScreen> self(this);
    SetInputEnabled(false);
    ClearList();
    ClearSearchResults();
    std::exception_ptr failure;
    try {
        auto found = co_await TaskExtensions::RunInScope(
            Api()->ExecuteRequest(std::make_shared<Net::Requests::FindUserRequest>(
                value, true, false, Net::NWUserProjection::brief)),
            TaskScope::Screen);
        if (!self) co_return;
        const std::string me = Lower(StateData::LastUser().Username.value_or(""));
        for (const auto& u : found.Users) {
            const std::string name = u.Username.value_or("");
            // The reply may hold names that only resemble the text. Searching for "rook" skips
            // "rook7" but accepts "Rook". The loop ends at the first match, even when that is the
            // player.
            if (Lower(name) != Lower(value)) continue;
            if (const auto* set = SessionsOf(name); set && !set->empty()) {
                // Stored in a field and not in a local variable, because the row's getter reads it
                // after this function has moved on.
                searchSessionModel = {*set->begin()};
                searchResultsRow = BuildRow(
                    true, [this] { return searchSessionModel; }, nullptr);
            } else if (Lower(name) != me) {
                searchUserModel = {BriefOf(u)};
                searchResultsRow = BuildRow(false, nullptr, [this] { return searchUserModel; });
            }
            break;
        }
        if (auto* row = searchResultsRow.Get()) {
            // Index 0 puts the result above the headers and the standing rows.
            row->GetGameObject().SetSiblingIndex(0);
            if (row->Label) row->Label->SetText("Search results");
            row->Refresh();
        } else {
            if (emptySearchResults) emptySearchResults->SetActive(value);
            ShowRowAtTop(RowCategory::OTHER, "Challenge others");
        }
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            logger.Warn("Search error: {0}", e.what());
        }
        if (auto dialogs = ServiceLocator::Get<DialogManager>()) co_await dialogs->ShowError(failure);
        // The dialog can stay open for long, so the screen is checked once more before its fields
        // are used.
        if (!self) co_return;
        SetDefaultSearchState();
    }
    SetInputEnabled(true);
}

// isDestroyed is set so that waiting work stops when it resumes. The subscriptions are dropped
// because their handlers hold a plain `this`; the application's focus event in particular lives on
// after the screen.
void MatchupsScreen::OnTeardown() {
    ScreenView<>::OnTeardown();
    isDestroyed = true;
    searchSelect.Reset();
    searchCancel.Reset();
    searchSubmit.Reset();
    searchChanged.Reset();
    learnMoreClick.Reset();
    focusChanged.Reset();
    if (assetService) {
        // Only templates that were actually loaded are unloaded, and the pointers are cleared
        // afterwards so that nothing uses them again.
        if (activeCellTemplate) assetService->UnloadTemplate(ACTIVE_CELL_TEMPLATE);
        if (newChallengeTemplate) assetService->UnloadTemplate(USER_CELL_TEMPLATE);
        if (rowTemplate) assetService->UnloadTemplate(ROW_TEMPLATE);
    }
    activeCellTemplate = newChallengeTemplate = nullptr;
    rowTemplate = nullptr;
}

}  // namespace Quorvel::Common::Views
