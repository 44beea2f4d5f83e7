#pragma once
// SpecialEventsService: the one service through which the shell, the event
// and tournament screens, the leaderboards, the bars and the navigator read
// special events and tournaments. It owns the SpecialEventsCache, and every
// read of events, leaderboards and feeds goes through it; the reads hand on
// the cache's answer unchanged (the cache hides a failed refresh behind the
// value it had, except for an access code's first look-up, which fails with
// the request's NetworkException).
//
// It also holds the pure rules of special events (game style, event kind,
// outcome of a tournament game, event end, round texts) and the countdown
// rules of a card state. When a grouped read files lists whose groups
// differ from the kept ones, it has the shared-value service publish
// SpecialEventsDataUpdated with them (the suggested-action bar and the
// event screens listen).
//
// Made once by the service container; main thread only.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Task.h"
#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Records/EndGameStatus.h"
#include "src/Shared/Networking/Records/GameStyle.h"
#include "src/Shared/Networking/Records/NWFeedItems.h"
#include "src/Shared/Networking/Records/NWLeaderboard.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Networking/Records/NWSpecialEventsData.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Services/CachedRead.h"
#include "src/Shared/Services/ITimeService.h"
#include "src/Shared/Services/SpecialEventCardState.h"
#include "src/Shared/Services/TimeFormat.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

class CurrencyService;
class IAssetService;
class IEventDispatchService;
class SharedValueService;
class SpecialEventsCache;

class SpecialEventsService {
public:
    // Any argument may be null: the clock then is the one bound in the
    // service locator, and without a shared-value service nothing is
    // published.
    SpecialEventsService(std::shared_ptr<ITimeService> timeService = nullptr,
                         std::shared_ptr<Networking::INetworkApi> networkApi = nullptr,
                         std::shared_ptr<SharedValueService> sharedValueService = nullptr,
                         std::shared_ptr<IAssetService> assetService = nullptr,
                         std::shared_ptr<CurrencyService> currencyService = nullptr,
                         std::shared_ptr<IEventDispatchService> eventDispatchService = nullptr);
    ~SpecialEventsService();
    SpecialEventsService(const SpecialEventsService&) = delete;
    SpecialEventsService& operator=(const SpecialEventsService&) = delete;

    // ---- Rules

    // Whether a match of this style is played in a special event: the five
    // tournament styles. Live and every other value (unknown ones too) are not.
    static bool IsSpecialEvent(Games::Common::GameStyle gameStyle);
    // The kinds Adhoc (2) to AdhocQF (10).
    static bool IsTournament(Networking::SpecialEventType type);
    // Rounds arrive 0-based and are shown 1-based.
    static int GetRoundNumber(int round) { return round + 1; }
    // "ROUND {0}" with round + 1.
    static std::string GetRoundNumberText(int round);
    static bool IsWin(Games::Common::EndGameStatus status);
    // The round just played: a win has already moved the player on.
    static std::string GetLastRoundNumberForPostGame(Games::Common::EndGameStatus status, int round);
    // A game that neither advanced the player nor knocked him out.
    static bool IsTie(Games::Common::EndGameStatus status, const Networking::NWSpecialEvent& specialEvent);
    static bool IsPastEvent(const Networking::NWSpecialEvent& specialEvent, Engine::DateTime nowUtc);
    bool IsPastEvent(const Networking::NWSpecialEvent& specialEvent) const;

    // ---- Countdowns of a card state

    // The time a card's countdown runs to; the zero date for states without one.
    static Engine::DateTime ExpiryTime(SpecialEventCardState state,
                                       const Networking::NWSpecialEvent& specialEvent,
                                       const Networking::NWUser::PlaySession& session);
    static TimeFormat TimeFormatFor(SpecialEventCardState state);

    // ---- Reads

    Engine::Task<Networking::NWSpecialEventsData> GetAllSpecialEvents(bool force);
    Engine::Task<Quorvel::List<Networking::NWSpecialEvent>> GetHomeSpecialEvents(bool force);
    // The events of the unforced grouped read in one sequence: the current
    // ones, then the last, then the next.
    Engine::Task<Quorvel::List<Networking::NWSpecialEvent>> GetCurrentAndLastSpecialEvents();
    // The tournaments of that sequence; forced, the lists are read again.
    // With FailedRead::Throws a failed read of the lists reaches the caller.
    Engine::Task<Quorvel::List<Networking::NWSpecialEvent>> GetAllAdhocSpecialEvents(
        bool force, Utils::FailedRead failedRead = Utils::FailedRead::KeepsValue);
    Engine::Task<Networking::NWSpecialEvent> GetSpecialEvent(std::string id, bool forceUpdate);
    // The event an access code names; fails with the request's
    // NetworkException on the code's first look-up. Look-ups of one code that
    // arrive together share one request.
    Engine::Task<Networking::NWSpecialEvent> GetInviteOnlySpecialEvent(std::string inviteCode);
    Engine::Task<Networking::NWLeaderboard> GetSpecialEventLeaderboard(std::string specialEventId,
                                                                       bool force);
    Engine::Task<Networking::NWFeedItems> GetSpecialEventFeed(std::string specialEventId);
    // A finished event's winner and the player's own score; for an event
    // that is not over, at once and without a request, a record with
    // UserRank -1 and an empty Top.
    Engine::Task<Networking::NWLeaderboard> TryGetPastUserScoreAndWinner(
        Networking::NWSpecialEvent specialEvent);
    // The winner on a finished event's board: the first row whose status is
    // Won (or ClaimedWon); else the first row when it tells no status at all.
    // A row that tells another status (a runner-up's) is never the winner.
    static std::optional<Networking::NWLeaderboardUser> WinnerOf(const Networking::NWLeaderboard& board);

    // Files an event the server answered with in the cache (and announces
    // it); drops one.
    void AddSpecialEvent(const Networking::NWSpecialEvent& specialEvent);
    void RemoveSpecialEvent(const Networking::NWSpecialEvent& specialEvent);

private:
    void PublishGroups(const Networking::NWSpecialEventsData& groups);
    Engine::DateTime UtcNow() const;

    Utils::Logger logger = Utils::Logger::GetLogger<SpecialEventsService>();
    std::shared_ptr<ITimeService> timeService;
    std::shared_ptr<Networking::INetworkApi> networkApi;
    std::shared_ptr<SharedValueService> sharedValueService;
    std::shared_ptr<IAssetService> assetService;
    std::shared_ptr<CurrencyService> currencyService;
    std::unique_ptr<SpecialEventsCache> specialEventsCache;
    Networking::NWLeaderboard emptyLeaderboard;
};

}  // namespace Quorvel::Common::Services
