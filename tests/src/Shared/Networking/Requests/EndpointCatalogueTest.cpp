// Every row of the endpoint catalogue: verb, URL (path and query) or JSON
// body exactly as sent, response type and attempt limit.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "src/Shared/Networking/Records/AckResultEvent.h"
#include "src/Shared/Networking/Records/BeginRoundTimerEvent.h"
#include "src/Shared/Networking/Records/NWGameAnswer.h"
#include "src/Shared/Networking/Requests/AcceptMatchRequest.h"
#include "src/Shared/Networking/Requests/AcknowledgeMatchRequest.h"
#include "src/Shared/Networking/Requests/ActivateUserRequest.h"
#include "src/Shared/Networking/Requests/AssignProgressTrackerRequest.h"
#include "src/Shared/Networking/Requests/AwardTokensRequest.h"
#include "src/Shared/Networking/Requests/CancelMatchRequest.h"
#include "src/Shared/Networking/Requests/CancelRequestLevelsRequest.h"
#include "src/Shared/Networking/Requests/CancelSpecialEventRequest.h"
#include "src/Shared/Networking/Requests/CashOutFinishRequest.h"
#include "src/Shared/Networking/Requests/CashOutStartRequest.h"
#include "src/Shared/Networking/Requests/ClaimSpecialEventRequest.h"
#include "src/Shared/Networking/Requests/ClaimUserProgressTrackerReward.h"
#include "src/Shared/Networking/Requests/ClaimWeek1PrizeRequest.h"
#include "src/Shared/Networking/Requests/CreateSpecialEventInviteURLRequest.h"
#include "src/Shared/Networking/Requests/CreateSpecialEventRequest.h"
#include "src/Shared/Networking/Requests/DeclineMatchRequest.h"
#include "src/Shared/Networking/Requests/DeveloperEndpointException.h"
#include "src/Shared/Networking/Requests/FindChallengeesRequest.h"
#include "src/Shared/Networking/Requests/FindUserRequest.h"
#include "src/Shared/Networking/Requests/FinishAdRequest.h"
#include "src/Shared/Networking/Requests/FtueCompleteRequest.h"
#include "src/Shared/Networking/Requests/GameDisableBotRequest.h"
#include "src/Shared/Networking/Requests/GameEventRequest.h"
#include "src/Shared/Networking/Requests/GameInteractionRequest.h"
#include "src/Shared/Networking/Requests/GetActiveUsersRequest.h"
#include "src/Shared/Networking/Requests/GetActivityFeedRequest.h"
#include "src/Shared/Networking/Requests/GetAppDataRequest.h"
#include "src/Shared/Networking/Requests/GetCharityDataRequest.h"
#include "src/Shared/Networking/Requests/GetGameDataRequest.h"
#include "src/Shared/Networking/Requests/GetHomeSpecialEventsRequest.h"
#include "src/Shared/Networking/Requests/GetInviteOnlySpecialEventRequest.h"
#include "src/Shared/Networking/Requests/GetLeaderboardRequestRetryable.h"
#include "src/Shared/Networking/Requests/GetMatchupStatsRequest.h"
#include "src/Shared/Networking/Requests/GetQueueRankRequest.h"
#include "src/Shared/Networking/Requests/GetRecentGamesRequest.h"
#include "src/Shared/Networking/Requests/GetSpecialEventRequest.h"
#include "src/Shared/Networking/Requests/GetSpecialEventsRequest.h"
#include "src/Shared/Networking/Requests/GetTowerDataRequest.h"
#include "src/Shared/Networking/Requests/GetUserProgressTrackers.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Networking/Requests/GetWatchableGameDataRequest.h"
#include "src/Shared/Networking/Requests/JoinSpecialEventRequest.h"
#include "src/Shared/Networking/Requests/MatchRequestLevelsRequest.h"
#include "src/Shared/Networking/Requests/ProfilePictureRequest.h"
#include "src/Shared/Networking/Requests/ReEnableWeek1PrizesRequest.h"
#include "src/Shared/Networking/Requests/ReJoinSpecialEventRequest.h"
#include "src/Shared/Networking/Requests/RegisterRequest.h"
#include "src/Shared/Networking/Requests/RequestEnvironment.h"
#include "src/Shared/Networking/Requests/RequestMatchRequest.h"
#include "src/Shared/Networking/Requests/RollbackProgressTrackerTimestampsRequest.h"
#include "src/Shared/Networking/Requests/SessionFinishRequest.h"
#include "src/Shared/Networking/Requests/SessionStartRequest.h"
#include "src/Shared/Networking/Requests/SetBalanceRequest.h"
#include "src/Shared/Networking/Requests/SetDevicePushTokenRequest.h"
#include "src/Shared/Networking/Requests/SetInviterRequest.h"
#include "src/Shared/Networking/Requests/SetProgressTrackerProgressRequest.h"
#include "src/Shared/Networking/Requests/SetSecondaryBalanceRequest.h"
#include "src/Shared/Networking/Requests/SetXpRequest.h"
#include "src/Shared/Networking/Requests/StartSpecialEventRequest.h"
#include "src/Shared/Networking/Requests/StartupRequest.h"
#include "src/Shared/Networking/Requests/TestAwardPrizeRequest.h"
#include "src/Shared/Networking/Requests/UpdateUserRequest.h"
#include "src/Shared/Networking/Requests/UseItemRequest.h"
#include "src/Shared/Networking/Requests/WatchAdRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "tests/src/Shared/Networking/Requests/MagnetRecords.h"
#include "tests/src/Shared/Networking/Requests/RequestTestSupport.h"

using namespace Quorvel::Common::Networking;
using namespace Quorvel::Common::Networking::Requests;
using RequestTests::Build;
using RequestTests::M;
using RequestTests::MW;

namespace {

// One expected catalogue entry, filled by aggregate initialisation, so the order of the fields is
// the order of the columns in the table and a new field belongs at the end or in each row. The
// tests read different columns: the first compares them all, the production test needs the factory
// and the developer flag, and the retry test the factory and the constant.
struct Row {
    // Stored in sets as a string, so two rows with the same text count once. USERS and LEADERBOARD
    // are each shared by two rows.
    const char* constant;  // the path constant the row uses ("" for the game and special-event segments)
    // A factory rather than a finished request, so each loop gets a fresh object that it owns and
    // no state carries over from one test to another.
    std::function<std::unique_ptr<IApiRequest<>>()> make;
    const char* verb;
    // Compared as one string, so the order of query entries and their escaping count. For example,
    // the user name "bo b&c" must appear as bo%20b%26c, and booleans are written True and False
    // with a capital.
    std::string url;                  // after the host
    // An empty initialiser {} in a row means no body, whereas the string "{}" means a body that is
    // an empty JSON object, as sent by POST requests without arguments. Key order and spacing are
    // part of the comparison.
    std::optional<std::string> body;  // exact JSON; none for a GET
    // Tests the response type through the request's interface, because the row holds it with that
    // type erased.
    std::function<bool(IApiRequest<>&)> responseIs;
    // Counts the attempts in total, the first one included. The table uses 2, except for the user
    // fetch and the retryable leaderboard, which allow 5.
    int attempts;
    // Defaults to false, so ordinary rows leave it out and a developer row ends with an extra
    // true. REQUEST_LEVELS is such a row too, although its constant lacks the TEST_ prefix of the
    // others.
    bool developer = false;
};

// Builds a check that casts the erased request to the interface for response type T. Casting a
// pointer gives null on a mismatch instead of throwing, so a wrong response type becomes a plain
// false that the test can report.
template <typename T>
std::function<bool(IApiRequest<>&)> Resp() {
    return [](IApiRequest<>& r) { return dynamic_cast<IApiRequest<T>*>(&r) != nullptr; };
}

// T has to be named by the caller, while the argument types are deduced. They are deduced before
// T's constructor is considered, which is why rows spell out types such as
// std::optional<std::string> instead of relying on a later conversion.
template <typename T, typename... A>
std::function<std::unique_ptr<IApiRequest<>>()> Make(A... args) {
    // Captures by copy, since the arguments are gone by the time a test calls the factory. The
    // copies stay unchanged between calls, so repeated calls construct equal requests.
    return [=] { return std::unique_ptr<IApiRequest<>>(new T(args...)); };
}

// Gives a user in its reset state. The update row needs two such users with the same starting
// point, so that the sole difference between them is the field it edits.
NWUser User() {
    NWUser u;
    u.ResetState();
    return u;
}

// Builds the whole table anew on each call. A row for a new path also raises the count of 61
// expected by the first test, and if its request must not be repeated after a possible delivery,
// its constant belongs in the set of the retry test as well.
std::vector<Row> Rows() {
    // Sets a value for each of the six keys in the expected body. BotsOnly is false on purpose in
    // the comparison: it must be written as "botsOnly":false, not dropped as a default.
    NWMatchRequest match;
    match.PlaySessionType = UserPlaySessionType::live;
    match.Level = 3;
    match.Username = "bob";
    match.StrictMatching = true;
    match.BotsOnly = false;
    match.GameType = "MagnetGame";
    // This record is sent with underscored keys, game_type, game_level and only_bots, unlike the
    // camel-case keys of the match request. The level list becomes the JSON array [1,2].
    NWBasicRequestLevel levels;
    levels.GameType = "MagnetGame";
    levels.GameLevels = Quorvel::List<std::int32_t>(std::vector<std::int32_t>{1, 2});
    levels.OnlyBots = true;
    // Prize stays a string in the JSON, "500" with its quotes. The timer text does not appear in
    // the expected body, which holds just the prize and the type "adhocQF".
    CreateTournamentData tournament;
    tournament.Prize = "500";
    tournament.Timer = "Real-Time";
    // The JSON key differs from the member name: PowerUp is sent as usePowerUp.
    NWAwardTokensArgs award;
    award.PowerUp = "double";
    NWItemArgs item;
    item.ItemType = "spin";
    // Another renamed key: PushNoteToken is sent as deviceToken.
    NWPushNoteToken token;
    token.PushNoteToken = "tok";
    // Starts equal to the unedited user and changes one field. The expected body
    // {"deleteAccount":true} shows that the update sends the difference between the two users, not
    // the whole record.
    NWUser edited = User();
    edited.DeleteAccount = true;
    // Shared end of three special-event bodies, closing brace included. It is appended to
    // {"eventId":"e1", so the pieces form one object. Unset strings are sent as explicit nulls
    // here, and validate as false, rather than being left out.
    const std::string PSE_NULLS = R"("claimant":null,"inviteCode":null,"validate":false,"originalURL":null})";

    // Several rows pin down conversions. StartupRequest(true, false) sends foregrounded true and
    // installed false, the reverse of the JSON order. The payee "(555) 123-4567" is reduced to its
    // ten digits and given a +1 prefix, making "+15551234567". The prize of 5000000000 exceeds the
    // 32-bit limit of 2147483647, so a narrower amount would fail. An absent id stays as an empty
    // id= in the activity feed, but vanishes from the leaderboard query.
    return {
        {"STARTUP", Make<StartupRequest>(true, false), "POST", "/startup",
         R"({"installed":false,"foregrounded":true})", Resp<NWAppData>(), 2},
        {"APP_DATA", Make<GetAppDataRequest>(), "GET", "/config/appData", {}, Resp<NWAppData>(), 2},
        {"TOWER_DATA", Make<GetTowerDataRequest>(), "GET", "/config/towerdata", {}, Resp<NWTowerData>(), 2},
        {"CHARITY_DATA",
         Make<GetCharityDataRequest>(),
         "GET",
         "/config/charitydata",
         {},
         Resp<CharityData>(),
         2},
        {"USERS",
         Make<GetUserRequest>(NWUserProjection::standard),
         "GET",
         "/users?projection=standard",
         {},
         Resp<NWUser>(),
         5},
        {"USERS", [=] { return std::unique_ptr<IApiRequest<>>(new UpdateUserRequest(User(), edited)); },
         "POST", "/users", R"({"deleteAccount":true})", Resp<NWUser>(), 2},
        {"FIND_USERS",
         Make<FindUserRequest>(std::optional<std::string>("bo b&c"), true, false, NWUserProjection::brief),
         "GET",
         "/users/find?username=bo%20b%26c&allowBots=False&projection=brief&exact=True",
         {},
         Resp<NWSearchUsersResult>(),
         2},
        {"GET_USERS_STATS", Make<GetRecentGamesRequest>(), "GET", "/users/stats", {}, Resp<NWUserStats>(), 2},
        {"FTUE_COMPLETE", Make<FtueCompleteRequest>(), "POST", "/users/ftue_complete", "{}", Resp<NWUser>(),
         2},
        {"LEADERBOARD",
         Make<GetLeaderboardRequest>(LeaderboardType::surgeScore, std::optional<std::string>("e1"), 10,
                                     std::optional<std::int32_t>(25)),
         "GET",
         "/users/leaderboard?type=surgeScore&id=e1&offset=10&limit=25",
         {},
         Resp<NWLeaderboard>(),
         2},
        {"LEADERBOARD",
         Make<GetLeaderboardRequestRetryable>(LeaderboardType::adHocScore, 0, std::optional<std::int32_t>()),
         "GET",
         "/users/leaderboard?type=adHocScore&offset=0",
         {},
         Resp<NWLeaderboard>(),
         5},
        {"MATCHUP_STATS",
         Make<GetMatchupStatsRequest>(std::optional<std::string>("ann")),
         "GET",
         "/users/find_stats?username=ann",
         {},
         Resp<NWMatchup>(),
         2},
        {"SET_INVITER", Make<SetInviterRequest>(std::optional<std::string>("inv")), "POST",
         "/users/set_inviter", R"({"inviter":"inv"})", Resp<NWUser>(), 2},
        {"SESSION_START", Make<SessionStartRequest>(NWUserProjection::all), "POST",
         "/users/session_start?projection=all", "{}", Resp<NWUser>(), 2},
        {"SESSION_FINISH", Make<SessionFinishRequest>(), "POST", "/users/session_finish", "{}",
         Resp<NullNetworkObject>(), 2},
        {"REGISTER", Make<RegisterRequest>(), "POST", "/users/register", "{}", Resp<NWUser>(), 2},
        {"ACTIVATE", Make<ActivateUserRequest>(NWActivateUser(std::string("neo"))), "POST", "/users/activate",
         R"({"username":"neo"})", Resp<NWUser>(), 2},
        {"QUEUE_RANK", Make<GetQueueRankRequest>(), "GET", "/users/queue_rank", {}, Resp<QueueRank>(), 2},
        {"PROFILE_PICTURE",
         Make<ProfilePictureRequest>(std::vector<std::uint8_t>{1, 2, 3}),
         "POST",
         "/users/profile_picture",
         {},
         Resp<NWUser>(),
         2},
        {"AWARD_TOKENS", Make<AwardTokensRequest>(award), "POST", "/users/award_tokens",
         R"({"usePowerUp":"double"})", Resp<NWUser>(), 2},
        {"USE_ITEM", Make<UseItemRequest>(item), "POST", "/users/use_item", R"({"itemType":"spin"})",
         Resp<NWUser>(), 2},
        {"CASH_OUT_START", Make<CashOutStartRequest>(), "POST", "/users/cashout_start", "{}",
         Resp<NWCashOutStartResponse>(), 2},
        {"CASH_OUT_FINISH",
         Make<CashOutFinishRequest>(10, 50, 450, std::optional<std::string>("(555) 123-4567")), "POST",
         "/users/cashout_finish",
         R"({"charityPercent":10,"desiredCharityAmount":50,"desiredPlayerAmount":450,"payee":"+15551234567"})",
         Resp<NWUser>(), 2},
        {"FIND_CHALLENGEES",
         Make<FindChallengeesRequest>(20, 0),
         "GET",
         "/users/find_challengees?offset=20",
         {},
         Resp<NWPublicUserBriefList>(),
         2},
        {"CLAIM_WEEK_1_PRIZE", Make<ClaimWeek1PrizeRequest>(NWClaimWeek1PrizeArgs{}), "POST",
         "/users/claim_week_1_prize", "{}", Resp<NWUser>(), 2},
        {"GET_PROGRESS_TRACKERS",
         Make<GetUserProgressTrackers>(),
         "GET",
         "/users/progress_trackers",
         {},
         Resp<NWUserObjectives>(),
         2},
        {"CLAIM_PROGRESS_TRACKER_REWARD", Make<ClaimUserProgressTrackerReward>(77), "POST",
         "/users/progress_trackers/claim", R"({"progressTrackerId":77})", Resp<NWUserObjectives>(), 2},
        {"GET_ACTIVE_USERS",
         Make<GetActiveUsersRequest>(),
         "GET",
         "/users/active_count",
         {},
         Resp<ActiveUsersCount>(),
         2},
        {"CANCEL_REQUEST_LEVEL", Make<CancelRequestLevelsRequest>(), "POST", "/games/cancel_request_level",
         "{}", Resp<NWUser>(), 2},
        {"REQUEST_MATCH", Make<RequestMatchRequest>(match), "POST", "/games/request_match",
         R"({"type":"live","level":3,"username":"bob","strictMatching":true,"botsOnly":false,"gameType":"MagnetGame"})",
         Resp<NWRequestMatchResult>(), 2},
        {"ACCEPT_MATCH", Make<AcceptMatchRequest>(std::optional<std::string>("s1")), "POST",
         "/games/accept_match", R"({"sessionId":"s1"})", Resp<NWUser>(), 2},
        {"DECLINE_MATCH", Make<DeclineMatchRequest>(std::optional<std::string>("s1")), "POST",
         "/games/decline_match", R"({"sessionId":"s1"})", Resp<NWUser>(), 2},
        {"CANCEL_MATCH", Make<CancelMatchRequest>(std::optional<std::string>("s1")), "POST",
         "/games/cancel_match", R"({"sessionId":"s1"})", Resp<NWUser>(), 2},
        {"ACKNOWLEDGE_MATCH", Make<AcknowledgeMatchRequest>(NWMatchArg(std::string("s2"))), "POST",
         "/games/acknowledge_match", R"({"sessionId":"s2"})", Resp<INetworkObject>(), 2},
        {"GAMES_FORMAT",
         Make<GetGameDataRequest<M>>(std::optional<std::string>("g 1/2")),
         "GET",
         "/games/g%201%2F2",
         {},
         Resp<M>(),
         2},
        {"WATCHABLE_GAMES_FORMAT",
         Make<GetWatchableGameDataRequest<MW>>(std::optional<std::string>("Tutorial1")),
         "GET",
         "/games/Tutorial1/watch",
         {},
         Resp<MW>(),
         2},
        {"GAMES_EVENT_FORMAT",
         [] {
             // Written as a lambda of its own because the event's field must be set before the
             // request is constructed. Round 2 ends up as "data":{"round":2} next to the event's
             // type name. The event is destroyed when the lambda returns, before the body is
             // built, so the request cannot rely on this local.
             BeginRoundTimerEvent e;
             e.Round = 2;
             return std::unique_ptr<IApiRequest<>>(new GameEventRequest<M>(std::string("Tutorial1"), e));
         },
         "POST", "/games/Tutorial1/event", R"({"event":{"type":"beginRoundTimer","data":{"round":2}}})",
         Resp<M>(), 2},
        {"GAMES_INTERACTION_FORMAT",
         Make<GameInteractionRequest<M, NWGameAnswer>>(std::optional<std::string>("Tutorial1"),
                                                       NWGameAnswer(3, 5)),
         "POST", "/games/Tutorial1/answer", R"({"answer":{"round":3,"data":5}})", Resp<M>(), 2},
        {"REQUEST_LEVELS", Make<MatchRequestLevelsRequest>(levels), "POST", "/games/request_levels",
         R"({"game_type":"MagnetGame","game_level":[1,2],"only_bots":true})", Resp<NWUser>(), 2, true},
        {"PUSH_NOTE_REGISTRATION", Make<SetDevicePushTokenRequest>(token), "POST", "/push_note/register",
         R"({"deviceToken":"tok"})", Resp<NullNetworkObject>(), 2},
        {"SPECIAL_EVENT",
         Make<GetSpecialEventsRequest>(),
         "GET",
         "/special_events",
         {},
         Resp<NWSpecialEventsData>(),
         2},
        {"SPECIAL_EVENT_FORMAT",
         Make<GetSpecialEventRequest>(std::optional<std::string>("ev-1")),
         "GET",
         "/special_events/ev-1",
         {},
         Resp<NWSpecialEvent>(),
         2},
        {"SPECIAL_EVENT_HOME",
         Make<GetHomeSpecialEventsRequest>(),
         "GET",
         "/special_events/home",
         {},
         Resp<NWHomeSpecialEventsData>(),
         2},
        {"JOIN_SPECIAL_EVENT",
         Make<JoinSpecialEventRequest>(std::optional<std::string>("e1"), std::optional<std::string>("CODE"),
                                       true),
         "POST", "/special_events/join",
         R"({"eventId":"e1","claimant":null,"inviteCode":"CODE","validate":true,"originalURL":null})",
         Resp<NWSpecialEvent>(), 2},
        {"REJOIN_SPECIAL_EVENT", Make<ReJoinSpecialEventRequest>(std::optional<std::string>("e1")), "POST",
         "/special_events/rejoin", R"({"eventId":"e1",)" + PSE_NULLS, Resp<NWSpecialEvent>(), 2},
        {"CLAIM_SPECIAL_EVENT",
         Make<ClaimSpecialEventRequest>(std::optional<std::string>("e1"), std::optional<std::string>("me")),
         "POST", "/special_events/claim",
         R"({"eventId":"e1","claimant":"me","inviteCode":null,"validate":false,"originalURL":null})",
         Resp<NWUser>(), 2},
        {"INVITE_ONLY_SPECIAL_EVENT",
         Make<GetInviteOnlySpecialEventRequest>(std::optional<std::string>("AB 12/x")),
         "GET",
         "/special_events/invite_only/AB%2012%2Fx",
         {},
         Resp<NWSpecialEvent>(),
         2},
        {"CREATE_SPECIAL_EVENT", Make<CreateSpecialEventRequest>(tournament), "POST",
         "/special_events/create", R"({"prize":"500","type":"adhocQF"})", Resp<NWSpecialEvent>(), 2},
        {"START_SPECIAL_EVENT", Make<StartSpecialEventRequest>(std::optional<std::string>("e1")), "POST",
         "/special_events/start", R"({"eventId":"e1",)" + PSE_NULLS, Resp<NWSpecialEvent>(), 2},
        {"CANCEL_SPECIAL_EVENT", Make<CancelSpecialEventRequest>(std::optional<std::string>("e1")), "POST",
         "/special_events/cancel", R"({"eventId":"e1",)" + PSE_NULLS, Resp<NWEmptyPayload>(), 2},
        {"CREATE_SPECIAL_EVENT_INVITE_URL",
         Make<CreateSpecialEventInviteURLRequest>(std::optional<std::string>("e1"),
                                                  std::optional<std::string>("https://x/y")),
         "POST", "/special_events/invite_url",
         R"({"eventId":"e1","claimant":null,"inviteCode":null,"validate":false,"originalURL":"https://x/y"})",
         Resp<NWCreateInviteURLResult>(), 2},
        {"ACTIVITY_FEED",
         Make<GetActivityFeedRequest>(FeedType::winnings, std::optional<std::string>(), 5),
         "GET",
         "/feeds/activity?type=winnings&id=&offset=5",
         {},
         Resp<NWFeedItems>(),
         2},
        {"START_AD", Make<WatchAdRequest>(), "POST", "/ads/start", "{}", Resp<NWUser>(), 2},
        {"FINISH_AD", Make<FinishAdRequest>(), "POST", "/ads/finish", "{}", Resp<NWUser>(), 2},
        {"TEST_BALANCE", Make<SetBalanceRequest>(NWSetUserBalance(1234)), "POST", "/users/set_balance",
         R"({"amount":1234})", Resp<NWUser>(), 2, true},
        {"TEST_SECONDARY_BALANCE", Make<SetSecondaryBalanceRequest>(NWSetUserSecondaryBalance(9)), "POST",
         "/users/set_secondary_balance", R"({"amount":9})", Resp<NWUser>(), 2, true},
        {"TEST_AWARD_PRIZE", Make<TestAwardPrizeRequest>(NWPrize(5000000000LL, std::string("cash"))), "POST",
         "/users/award_prize", R"({"name":"cash","amount":5000000000})", Resp<NWPrize>(), 2, true},
        {"TEST_XP", Make<SetXpRequest>(NWSetUserXp(40)), "POST", "/users/set_xp", R"({"xp":40})",
         Resp<NWUser>(), 2, true},
        {"TEST_PROGRESS_TRACKER_PROGRESS",
         Make<SetProgressTrackerProgressRequest>(
             NWSetProgressTrackerProgress(7, 3, std::string("+15550001111"))),
         "POST", "/users/progress_trackers/set_progress",
         R"({"phone":"+15550001111","id":7,"progressValue":3})", Resp<NWUserObjectives>(), 2, true},
        {"TEST_PROGRESS_TRACKER_ROLLBACK_TIMESTAMPS",
         Make<RollbackProgressTrackerTimestampsRequest>(NWTestNoData(std::string("+1555"))), "POST",
         "/users/progress_trackers/rollback_timestamps", R"({"phone":"+1555"})", Resp<NWUserObjectives>(), 2,
         true},
        {"TEST_ASSIGN_PROGRESS_TRACKER",
         Make<AssignProgressTrackerRequest>(std::optional<std::string>("+1555"), 8, 1), "POST",
         "/users/progress_trackers/assign", R"({"phone":"+1555","id":8,"progressValue":1})",
         Resp<NullNetworkObject>(), 2, true},
        {"TEST_SET_BOT_DISABLED_STATE",
         Make<GameDisableBotRequest>(NWSetBotDisabledState(std::string("g1"), true, std::string("+1555"))),
         "POST", "/games/disable_bot_play", R"({"phone":"+1555","botPlayDisabled":true,"gameId":"g1"})",
         Resp<NullNetworkObject>(), 2, true},
        {"TEST_WEEK_1_PRIZES", Make<ReEnableWeek1PrizesRequest>(), "POST", "/users/week_one_prizes", "{}",
         Resp<NWUser>(), 2, true},
    };
}

// Forces developer endpoints on around each test. Without that, building the web request of a
// developer row could throw, and the comparison of its verb, address and body would never be
// reached.
class EndpointCatalogue : public ::testing::Test {
protected:
    void SetUp() override { RequestEnvironment::SetDeveloperEndpointsAllowedOverride(true); }
    // The override is static and outlives the fixture, so it is removed here. This also undoes the
    // false set inside the production test, and it runs even when an expectation has failed.
    void TearDown() override { RequestEnvironment::SetDeveloperEndpointsAllowedOverride(std::nullopt); }
};

}  // namespace

// For each row, constructs the request, builds its web form and compares both with the row. The
// checks are EXPECT rather than ASSERT, so one wrong column does not hide the remaining ones or
// the rows after it.
TEST_F(EndpointCatalogue, EveryRowSendsItsVerbPathQueryAndBody) {
    std::set<std::string> constants;
    // The temporary vector lives until the loop ends because it is itself the range, so the
    // reference to each row stays valid.
    for (const Row& row : Rows()) {
        // Adds the row's address to failure messages from this pass, since the same source lines
        // run for each row.
        SCOPED_TRACE(row.url);
        constants.insert(row.constant);
        auto request = row.make();
        auto built = Build(*request);
        EXPECT_EQ(built.method, row.verb);
        // The host is put in front here because rows hold just what follows it.
        EXPECT_EQ(built.url, std::string(RequestTests::HOST) + row.url);
        // The picture row is a POST that lists no body, so its body and content type are left out
        // of the comparison. Its verb, address, response type and attempt limit are still checked.
        if (std::string(row.constant) != "PROFILE_PICTURE") {
            // Compares two optionals: an absent body equals only an absent one, so a GET that
            // carried an empty string would fail.
            EXPECT_EQ(built.body, row.body);
            // The content type follows the body: JSON when there is one, and no content type at
            // all when there is none.
            if (row.body) {
                EXPECT_EQ(built.contentType, std::optional<std::string>("application/json"));
            } else {
                EXPECT_EQ(built.contentType, std::nullopt);
            }
        }
        EXPECT_TRUE(row.responseIs(*request));
        EXPECT_EQ(request->MaxAttempts(), row.attempts);
        // Works in both directions: a developer request without the marker interface fails, and so
        // does an ordinary request that has it.
        EXPECT_EQ(IsRequestOfKind<IDeveloperEndpointRequest>(*request), row.developer);
    }
    // The 61 paths, once the two "/users" rows and the two leaderboard rows are counted once.
    EXPECT_EQ(constants.size(), 61u);
}

// Uses the same table with the override reversed. The refusal is expected when the web request is
// built, not at construction: the factory runs outside the throw check, so an exception from a
// constructor would fail the test.
TEST_F(EndpointCatalogue, DeveloperEndpointsAreRefusedOnProduction) {
    // Replaces the true from SetUp. An explicit false forces the refusal, whereas nullopt would
    // remove the override and leave the decision to the environment.
    RequestEnvironment::SetDeveloperEndpointsAllowedOverride(false);
    for (const Row& row : Rows()) {
        auto request = row.make();
        if (row.developer) {
            EXPECT_THROW(request->CreateWebRequest(RequestTests::HOST), DeveloperEndpointException)
                << row.url;
        } else {
            // Guards the other side: the switch must not block ordinary endpoints.
            EXPECT_NO_THROW(request->CreateWebRequest(RequestTests::HOST)) << row.url;
        }
    }
}

// Collects the constants of the requests that must not be sent again once they may have been
// delivered. These rows still list an attempt limit of 2, so the mark restricts when a retry is
// allowed and not the limit itself.
TEST_F(EndpointCatalogue, MoneyMovingPostsAreMarked) {
    std::set<std::string> marked;
    for (const Row& row : Rows()) {
        auto request = row.make();
        // Records the constant and not the row, so for a path shared by two rows the result would
        // not tell which of them is marked.
        if (request->GetRetrySafety() == RetrySafety::NotAfterPossibleDelivery) marked.insert(row.constant);
    }
    // Comparing whole sets catches a lost mark as well as an unexpected one, and the order of the
    // names here is irrelevant. The parentheses around the set keep the macro from splitting it at
    // its commas.
    EXPECT_EQ(marked, (std::set<std::string>{"AWARD_TOKENS", "USE_ITEM", "CASH_OUT_FINISH",
                                             "CLAIM_WEEK_1_PRIZE", "CLAIM_PROGRESS_TRACKER_REWARD",
                                             "JOIN_SPECIAL_EVENT", "REJOIN_SPECIAL_EVENT",
                                             "CLAIM_SPECIAL_EVENT", "TEST_AWARD_PRIZE", "REQUEST_MATCH",
                                             "ACCEPT_MATCH", "FINISH_AD", "GAMES_INTERACTION_FORMAT"}));
}

// Needs no fixture, because it reads settings from the constructed requests and never builds a web
// request, the step at which developer endpoints are refused.
TEST(EndpointSettings, DeviationsFromTheBaseDefaults) {
    // Empties the shared locator first, so services registered by an earlier test cannot influence
    // the settings read below.
    Quorvel::Common::Services::ServiceLocator::Clear();
    // Startup and session finish skip the authentication check, while session start keeps it, so
    // the two session requests differ in this respect.
    EXPECT_FALSE(StartupRequest(true, true).CheckAuth());
    EXPECT_FALSE(SessionFinishRequest().CheckAuth());
    EXPECT_TRUE(SessionStartRequest(NWUserProjection::all).CheckAuth());
    NWPushNoteToken token;
    // Waiting for authentication is expressed by an interface the request implements, not by a
    // setting. The push token request has it and the user fetch does not.
    EXPECT_TRUE(IsRequestOfKind<IAwaitAuthentication>(SetDevicePushTokenRequest(token)));
    EXPECT_FALSE(IsRequestOfKind<IAwaitAuthentication>(GetUserRequest(NWUserProjection::brief)));
    // The plain leaderboard request keeps the limit of 2; the table expects 5 from its retryable
    // counterpart.
    EXPECT_EQ(GetLeaderboardRequest(LeaderboardType::activity, std::nullopt, 0, std::nullopt).MaxAttempts(),
              2);
}

// Mock keys identify a request by its arguments. The cases below show where those keys differ from
// what is sent: they keep values that the query drops or the body rewrites.
TEST(EndpointMockKeys, AreTheConstructorArgumentsInOrder) {
    // The id is present but empty, which is a different case from an absent id.
    GetLeaderboardRequest board(LeaderboardType::surgeScore, std::string(""), 3, std::nullopt);
    // Expects four keys, one per argument. The empty id stays an empty string and the absent limit
    // still takes its place, even though neither reaches the query.
    EXPECT_EQ(board.MockDataKeys(), std::optional<MockKeys>(MakeMockKeys(LeaderboardType::surgeScore,
                                                                         std::optional<std::string>(""), 3,
                                                                         std::optional<std::int32_t>())));
    // Checked before Build, because the request has no address until then.
    EXPECT_EQ(board.URL(), std::nullopt);
    auto built = Build(board);
    // Both the empty id and the absent limit are left out, so the query goes from the type
    // straight to offset=3.
    EXPECT_EQ(built.url, std::string(RequestTests::HOST) + "/users/leaderboard?type=surgeScore&offset=3");

    CashOutFinishRequest cash(5, 1, 2, std::string("(555) 123-4567"));
    // The payee is the last constructor argument but the first key. It keeps the text as typed,
    // while the body sent for the same number holds the normalised form.
    EXPECT_EQ(cash.MockDataKeys()->front(), ToMockKey(std::string("(555) 123-4567")));
    // With seven digits the number is rejected in the constructor, so an invalid payee never
    // yields a request object. The check accepts any exception derived from std::exception.
    EXPECT_THROW(CashOutFinishRequest(5, 1, 2, std::string("555-1234")), std::exception);

    BeginRoundTimerEvent e;
    e.Round = 2;
    GameEventRequest<M> event(std::string("Tutorial1"), e);
    // The event contributes its type name, not its contents: round 2 is absent from the keys, so
    // events of one type for the same game share them.
    EXPECT_EQ(event.MockDataKeys(), std::optional<MockKeys>(MakeMockKeys("Tutorial1", "beginRoundTimer")));
    // A null event is refused at construction. The pointer is given its full type so that the
    // shared pointer overload is chosen.
    EXPECT_THROW(GameEventRequest<M>(std::string("g"), std::shared_ptr<INWGameEvent>()),
                 std::invalid_argument);
    // A request without arguments has no key list at all, which is not the same as an empty list.
    EXPECT_EQ(GetAppDataRequest().MockDataKeys(), std::nullopt);
}

// Covers the borders at which a query entry is written or dropped; the rule differs between
// requests.
TEST(EndpointQueries, OptionalEntries) {
    // A smaller row than the catalogue's, as just the address matters here.
    struct Case {
        std::function<std::unique_ptr<IApiRequest<>>()> make;
        std::string url;
    } cases[] = {
        {Make<FindChallengeesRequest>(0, 0), "/users/find_challengees"},
        {Make<FindChallengeesRequest>(-1, 15), "/users/find_challengees?limit=15"},
        {Make<FindUserRequest>(std::optional<std::string>("bob"), false, false, NWUserProjection::brief),
         "/users/find?username=bob&allowBots=False&projection=brief"},
        {Make<GetLeaderboardRequest>(LeaderboardType::unknown, std::optional<std::string>(), -2,
                                     std::optional<std::int32_t>(0)),
         "/users/leaderboard?type=unknown&offset=-2&limit=0"},
        {Make<GetSpecialEventRequest>(std::optional<std::string>()), "/special_events/"},
    };
    // Zero and negative paging values are dropped for challengees, so (-1, 15) leaves limit=15.
    // The leaderboard sends what it is given, offset=-2 and limit=0, because there the limit is
    // left out when absent and not when zero. A false exact flag disappears while allowBots=False
    // is written. A missing event id leaves the path ending in a slash.
    for (auto& c : cases) {
        auto request = c.make();
        EXPECT_EQ(Build(*request).url, std::string(RequestTests::HOST) + c.url);
    }
}
