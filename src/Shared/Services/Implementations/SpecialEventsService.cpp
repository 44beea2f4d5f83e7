/*
 * Answers special-event questions in two ways: static rules worked out from their arguments alone,
 * and reads forwarded to the owned cache. Data flows back the other way through one callback,
 * which the cache calls with event groups and which passes them to the shared-value service. The
 * rules build on each other: the win test decides both the tie test and the round shown after a
 * game. The clock serves the past-event test, which in turn decides whether a finished event's
 * board is requested at all. No events are kept here, only a blank leaderboard prepared once in
 * the constructor.
 */
#include "src/Shared/Services/Implementations/SpecialEventsService.h"

#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/Caching/SpecialEventsCache.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/IEventDispatchService.h"
#include "src/Shared/Services/Implementations/SharedValueService.h"
#include "src/Shared/Services/Implementations/SpecialEventsLocalization.h"
#include "src/Shared/Utils/Format.h"

namespace Quorvel::Common::Services {

using Games::Common::EndGameStatus;
using Networking::NWSpecialEvent;
using State = SpecialEventCardState;

// The cache's callback captures this, so the object must stay at one address; the deleted copy
// operations in the header ensure that. The cache is also declared after the shared-value service,
// so it is destroyed first and the callback's target outlives it. Inside the initialisers,
// std::move takes the parameter, not the member of the same name.
SpecialEventsService::SpecialEventsService(std::shared_ptr<ITimeService> timeService,
                                           std::shared_ptr<Networking::INetworkApi> networkApi,
                                           std::shared_ptr<SharedValueService> sharedValueService,
                                           std::shared_ptr<IAssetService> assetService,
                                           std::shared_ptr<CurrencyService> currencyService,
                                           std::shared_ptr<IEventDispatchService>)
    : timeService(std::move(timeService)),
      networkApi(std::move(networkApi)),
      sharedValueService(std::move(sharedValueService)),
      assetService(std::move(assetService)),
      currencyService(std::move(currencyService)),
      specialEventsCache(std::make_unique<SpecialEventsCache>(
          [this](const Networking::NWSpecialEventsData& groups) { PublishGroups(groups); })) {
    // Done once here because TryGetPastUserScoreAndWinner hands out copies of this record without
    // setting anything on it.
    emptyLeaderboard.ResetState();
}

// Defined here, where SpecialEventsCache is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
SpecialEventsService::~SpecialEventsService() = default;

void SpecialEventsService::PublishGroups(const Networking::NWSpecialEventsData& groups) {
    if (sharedValueService) sharedValueService->EventsDataModified(groups);
}

// Tries the injected clock, then the bound one, then the engine's own. The locator is asked on
// each call, so a clock bound after construction is still picked up.
Engine::DateTime SpecialEventsService::UtcNow() const {
    if (timeService) return timeService->UTCNow();
    auto bound = ServiceLocator::Get<ITimeService>();
    return bound ? bound->UTCNow() : Engine::DateTime::UtcNow();
}

// ---- Rules

bool SpecialEventsService::IsSpecialEvent(Games::Common::GameStyle gameStyle) {
    using Games::Common::GameStyle;
    // A new tournament style must be listed here, or its matches count as ordinary games.
    switch (gameStyle) {
        case GameStyle::Tournament:
        case GameStyle::MiniTourney:
        case GameStyle::ChampTourney:
        case GameStyle::SeasonTourney:
        case GameStyle::QuickFireTourney:
            return true;
        default:
            return false;
    }
}

bool SpecialEventsService::IsTournament(Networking::SpecialEventType type) {
    return NWSpecialEvent::IsTournament(type);
}

std::string SpecialEventsService::GetRoundNumberText(int round) {
    return Utils::Format(SpecialEventsLocalization::ROUND_FORMAT, GetRoundNumber(round));
}

// Two of the three winning outcomes need no score comparison: the opponent never submitted, or
// failed to load. Any other status, unknown ones included, is not a win, and IsTie and the
// post-game round text rely on that.
bool SpecialEventsService::IsWin(EndGameStatus status) {
    return status == EndGameStatus::OpponentDidNotSubmit || status == EndGameStatus::PlayerWonOnScore ||
           status == EndGameStatus::OpponentFailureToLoad;
}

// Example: a win in the first round arrives with round already at 1, so 1 - 1 = 0 is shown as
// round 1. Without a win round stays at 0 and also shows as 1.
std::string SpecialEventsService::GetLastRoundNumberForPostGame(EndGameStatus status, int round) {
    return GetRoundNumberText(IsWin(status) ? round - 1 : round);
}

// The answer is only as fresh as UserStatus in the event passed in; an event read before the game
// still says Active for a player who has since been knocked out.
bool SpecialEventsService::IsTie(EndGameStatus status, const NWSpecialEvent& specialEvent) {
    return specialEvent.UserStatus == Networking::UserSpecialEventStatus::Active && !IsWin(status);
}

// Strictly later than End: at the exact End instant the event is not yet past. Close, which the
// entry countdowns use, plays no part here.
bool SpecialEventsService::IsPastEvent(const NWSpecialEvent& specialEvent, Engine::DateTime nowUtc) {
    return nowUtc > specialEvent.End;
}

bool SpecialEventsService::IsPastEvent(const NWSpecialEvent& specialEvent) const {
    return IsPastEvent(specialEvent, UtcNow());
}

// ---- Countdowns

Engine::DateTime SpecialEventsService::ExpiryTime(State state, const NWSpecialEvent& specialEvent,
                                                  const Networking::NWUser::PlaySession& session) {
    // States about a game in progress take their time from the session, the others from the event.
    // Only TheirMove runs on the opponent's limit. Joining states count down to Close, while
    // Upcoming counts down to Start.
    switch (state) {
        case State::YourMove:
        case State::FirstMove:
        case State::TimeWarning:
        case State::SeeResults:
            return session.ExpiryTime;
        case State::TheirMove:
            return session.OpponentExpiryTime;
        case State::Join:
        case State::Rejoin:
        case State::PreEntry:
        case State::WaitingForEvent:
            return specialEvent.Close;
        case State::Upcoming:
            return specialEvent.Start;
        default:
            return Engine::DateTime::FromTicks(0);
    }
}

// Groups the states just as ExpiryTime does: session times get TimedUserActions, event times get
// Events. A new state with a countdown belongs in both switches; left out of this one it falls
// back to Standard, left out of the other it gets the zero date.
TimeFormat SpecialEventsService::TimeFormatFor(State state) {
    switch (state) {
        case State::YourMove:
        case State::TheirMove:
        case State::FirstMove:
        case State::TimeWarning:
        case State::SeeResults:
            return TimeFormat::TimedUserActions;
        case State::Join:
        case State::Rejoin:
        case State::Upcoming:
        case State::PreEntry:
        case State::WaitingForEvent:
            return TimeFormat::Events;
        default:
            return TimeFormat::Standard;
    }
}

// ---- Reads

Engine::Task<Networking::NWSpecialEventsData> SpecialEventsService::GetAllSpecialEvents(bool force) {
    // The cache's task is returned directly, as in the reads below, so no coroutine of this class
    // stands between the caller and the cache.
    return specialEventsCache->GetAllSpecialEventsGrouped(force);
}

Engine::Task<Quorvel::List<NWSpecialEvent>> SpecialEventsService::GetHomeSpecialEvents(bool force) {
    return specialEventsCache->GetHomeSpecialEvents(force);
}

Engine::Task<Quorvel::List<NWSpecialEvent>> SpecialEventsService::GetCurrentAndLastSpecialEvents() {
    return specialEventsCache->GetAllSpecialEvents();
}

Engine::Task<Quorvel::List<NWSpecialEvent>> SpecialEventsService::GetAllAdhocSpecialEvents(
    bool force, Utils::FailedRead failedRead) {
    return specialEventsCache->GetAllAdhocSpecialEvents(force, failedRead);
}

Engine::Task<NWSpecialEvent> SpecialEventsService::GetSpecialEvent(std::string id, bool forceUpdate) {
    return specialEventsCache->GetSpecialEvent(std::move(id), forceUpdate);
}

Engine::Task<NWSpecialEvent> SpecialEventsService::GetInviteOnlySpecialEvent(std::string inviteCode) {
    return specialEventsCache->GetInviteOnlySpecialEvent(std::move(inviteCode));
}

Engine::Task<Networking::NWLeaderboard> SpecialEventsService::GetSpecialEventLeaderboard(
    std::string specialEventId, bool force) {
    return specialEventsCache->GetSpecialEventLeaderboard(std::move(specialEventId), force);
}

Engine::Task<Networking::NWFeedItems> SpecialEventsService::GetSpecialEventFeed(std::string specialEventId) {
    return specialEventsCache->GetSpecialEventFeed(std::move(specialEventId));
}

// The event is taken by value because this is a coroutine: the copy lives in its frame and stays
// valid while the request is awaited. The id is tested for presence before it is dereferenced.
Engine::Task<Networking::NWLeaderboard> SpecialEventsService::TryGetPastUserScoreAndWinner(
    NWSpecialEvent specialEvent) {
    // An event without an id names no board to ask for.
    if (!IsPastEvent(specialEvent) || !specialEvent.Id || specialEvent.Id->empty())
        co_return emptyLeaderboard;
    co_return co_await specialEventsCache->GetSpecialEventTopLeaderboard(*specialEvent.Id);
}

std::optional<Networking::NWLeaderboardUser> SpecialEventsService::WinnerOf(
    const Networking::NWLeaderboard& board) {
    using Status = Networking::UserSpecialEventStatus;
    // The whole board is searched before the fallback is tried, so with rows Unknown, Won the
    // second row is returned, not the first.
    for (const auto& row : board.Top)
        if (row.UserStatus == Status::Won || row.UserStatus == Status::ClaimedWon) return row;
    // Reached only when no row claims the win. Rows Unknown, Unknown give the first row; if the
    // first row is Active, the result is nothing, whatever follows it.
    if (board.Top.Any() && board.Top[0].UserStatus == Status::Unknown) return board.Top[0];
    return std::nullopt;
}

void SpecialEventsService::AddSpecialEvent(const NWSpecialEvent& specialEvent) {
    specialEventsCache->AddSpecialEvent(specialEvent);
}

void SpecialEventsService::RemoveSpecialEvent(const NWSpecialEvent& specialEvent) {
    specialEventsCache->RemoveSpecialEvent(specialEvent);
}

}  // namespace Quorvel::Common::Services
