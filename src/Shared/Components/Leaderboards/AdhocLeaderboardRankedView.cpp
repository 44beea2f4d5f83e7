/*
 * Loads an event and its leaderboard, shows the rows, and polls for more while the board looks
 * short. PopulateLeaderboard does the main load and hands its generation number to Refetch, which
 * gives up once that number is no longer the current one. Both put rows in Users through ShowRows;
 * ListSetData takes them from there by index and starts a FillRow for each. isBusy keeps a second
 * load out, and specialEvent is read before rows are shown because FillRow hands it to the cells.
 */
#include "src/Shared/Components/Leaderboards/AdhocLeaderboardRankedView.h"

#include "engine/core/Runtime.h"
#include "src/Shared/Components/Leaderboards/TournamentRankedDataCell.h"
#include "src/Shared/ExceptionExtensions.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IScopedExecutionService.h"
#include "src/Shared/Services/ITimeService.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Utils/Extensions.h"

namespace Quorvel::Common::Components {

using Networking::NWLeaderboard;
using Services::TaskScope;
using Utils::ExceptionExtensions;

void AdhocLeaderboardRankedView::OnCreated() {
    LeaderboardRankedView::OnCreated();
    specialEventsService = Services::ServiceLocator::Get<Services::SpecialEventsService>();
    scopes = Services::ServiceLocator::Get<Services::IScopedExecutionService>();
}

void AdhocLeaderboardRankedView::OnDestroy() {
    LeaderboardRankedView::OnDestroy();
    // Ends the work tied to this instance's id: the event read, the minimum display wait, the
    // pause between refetches and the row fills.
    if (scopes) scopes->CancelScope(TaskScope::Instance, GetInstanceID());
}

Engine::DateTime AdhocLeaderboardRankedView::UtcNow() const {
    auto time = Services::ServiceLocator::Get<Services::ITimeService>();
    return time ? time->UTCNow() : Engine::DateTime::UtcNow();
}

// True while the event has not ended and the rows are below both limits. With 12 players, 8 rows
// is incomplete and 12 is not; with 50 players, 20 rows is enough. A negative player count is
// raised to 0 first, since as an unsigned size it would turn into a huge number.
bool AdhocLeaderboardRankedView::IsIncomplete(const NWLeaderboard& board,
                                              const Networking::NWSpecialEvent& event,
                                              Engine::DateTime nowUtc) {
    const std::size_t rows = board.Top.Count();
    return !(event.End < nowUtc) && rows < COMPLETE_ROWS &&
           rows < static_cast<std::size_t>(std::max(event.PlayerCount, 0));
}

void AdhocLeaderboardRankedView::ShowRows(const NWLeaderboard& board) {
    ClearLeaderboard();
    for (std::size_t i = 0; i < board.Top.Count(); ++i) Users.push_back(board.Top[i]);
    SetIsDataModified(true);
    RebuildList();
}

Engine::Task<void> AdhocLeaderboardRankedView::PopulateLeaderboard(LeaderboardType type, bool force) {
    if (isBusy) co_return;
    isBusy = true;
    // Only loads that get past isBusy take a new number, which makes an older Refetch stop.
    const std::uint64_t generation = ++loadGeneration;
    Engine::Ref<AdhocLeaderboardRankedView> self(this);
    const auto instance = GetInstanceID();
    std::exception_ptr failure;
    bool incomplete = false;
    try {
        // Gives SetData 100 ms to supply a missing id; the load then goes on with the id as it
        // stands.
        if (specialEventId.empty()) co_await Engine::Delay(100, scopes->ScopeToken(TaskScope::Screen));
        const double started = Engine::Time::UnscaledTime();
        if (!ViewData.contains(type)) {
            logger.Error("Could not populate leaderboard with invalid type {0}", static_cast<int>(type));
        } else {
            SetInputChanged(false);
            specialEvent = co_await scopes->RunInScope(
                specialEventsService->GetSpecialEvent(specialEventId, false), TaskScope::Instance, instance);
            const NWLeaderboard board = co_await scopes->RunInScope(
                specialEventsService->GetSpecialEventLeaderboard(specialEventId, force), TaskScope::Screen);
            ShowRows(board);
            incomplete = IsIncomplete(board, specialEvent, UtcNow());
            const auto elapsed = static_cast<long>((Engine::Time::UnscaledTime() - started) * 1000.0);
            // A 120 ms load waits 450 ms more, so loading goes away after about 570 ms; one of 450
            // ms or longer waits no further, nor does one under 1 ms.
            if (elapsed >= 1 && elapsed < MINIMUM_DISPLAY_TIME)
                co_await Engine::Delay(MINIMUM_DISPLAY_TIME,
                                       scopes->ScopeToken(TaskScope::Instance, instance));
            if (loading) loading->SetActive(false);
        }
    } catch (...) {
        // Kept for later because co_await is not allowed inside a catch handler.
        failure = std::current_exception();
    }
    if (failure && !Utils::Extensions::IsCancellation(failure))
        co_await ExceptionExtensions::StandardExceptionHandling(
            failure, "Error fetching leaderboard: ", logger, false, true, Utils::Logger::Level::Error);
    if (!self) co_return;
    SetInputChanged(true);
    isBusy = false;
    // Started after isBusy is cleared, since Refetch breaks off when it finds a load running.
    if (incomplete && !failure) Engine::Spawn(Refetch(generation), *this);
}

Engine::Task<void> AdhocLeaderboardRankedView::Refetch(std::uint64_t generation) {
    refetching = true;
    Engine::Ref<AdhocLeaderboardRankedView> self(this);
    const auto token = scopes->ScopeToken(TaskScope::Instance, GetInstanceID());
    try {
        for (int attempt = 0; attempt < MAX_REFETCHES; ++attempt) {
            co_await Engine::Delay(REFETCH_INTERVAL_MS, token);
            if (!self || self->loadGeneration != generation || self->isBusy) break;
            const NWLeaderboard board = co_await scopes->RunInScope(
                specialEventsService->GetSpecialEventLeaderboard(specialEventId, true), TaskScope::Screen);
            // Checked again because a newer load may have begun during the read, and this older
            // answer must not replace its rows.
            if (!self || self->loadGeneration != generation) break;
            ShowRows(board);
            if (!IsIncomplete(board, specialEvent, UtcNow())) break;
        }
    } catch (...) {
        auto failure = std::current_exception();
        // Reporting is spawned because a handler cannot co_await; a cancellation is a normal end
        // and is not reported.
        if (!Utils::Extensions::IsCancellation(failure))
            Engine::Spawn(ExceptionExtensions::StandardExceptionHandling(
                failure, "Error fetching leaderboard: ", logger, false, true));
    }
    if (self) self->refetching = false;
}

void AdhocLeaderboardRankedView::ListSetData(int index, Engine::GameObject& item) {
    auto* cell = item.GetComponent<RankedDataCell>();
    if (!cell || index < 0 || index >= static_cast<int>(Users.size())) return;
    Engine::Spawn(FillRow(Engine::Ref<RankedDataCell>(cell), Users[static_cast<std::size_t>(index)]), *this);
}

// Takes its own copy of the user, so ShowRows may clear Users while the cell is still filling.
// Cells of another type are left as they are.
Engine::Task<void> AdhocLeaderboardRankedView::FillRow(Engine::Ref<RankedDataCell> cell,
                                                       Networking::NWLeaderboardUser user) {
    std::exception_ptr failure;
    try {
        if (auto* tournamentCell = dynamic_cast<TournamentRankedDataCell*>(cell.Get())) {
            tournamentCell->SetEventData(specialEvent);
            // Read before user is moved into Populate.
            const bool mine = IsPlayer(user);
            auto populate = tournamentCell->Populate(
                std::move(user), -1, {}, [](const Networking::NWLeaderboardUser& u) { OpenPvpScreen(u); },
                !mine, DefaultPlayerSprite, false);
            co_await scopes->RunInScope(std::move(populate), TaskScope::Instance, GetInstanceID());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_await ExceptionExtensions::StandardExceptionHandling(failure, "Could not populate leaderboard.",
                                                                logger, false, true);
}

}  // namespace Quorvel::Common::Components
