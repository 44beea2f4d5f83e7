// The offline mock server: placeholders, loading by key, the guide-driven and
// per-round sources, the tutorial's canned traffic from the assets, and the
// client-only API.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "src/Games/Feldcrank/Tutorial/MagnetTutorial.h"
#include "src/Shared/Networking/MockData/ClientOnlyApi.h"
#include "src/Shared/Networking/MockData/FtueStepProgressedMockDataSource.h"
#include "src/Shared/Networking/MockData/IFtueGuide.h"
#include "src/Shared/Networking/MockData/IMockDataContext.h"
#include "src/Shared/Networking/MockData/MockApiResponse.h"
#include "src/Shared/Networking/MockData/MockDataService.h"
#include "src/Shared/Networking/MockData/SingleMockDataSource.h"
#include "src/Shared/Networking/Records/GameLoadedEvent.h"
#include "src/Shared/Networking/Records/NWGameAnswer.h"
#include "src/Shared/Networking/Records/NWRequestMatchResult.h"
#include "src/Shared/Networking/Records/NWSearchUsersResult.h"
#include "src/Shared/Networking/Requests/AcknowledgeMatchRequest.h"
#include "src/Shared/Networking/Requests/FindUserRequest.h"
#include "src/Shared/Networking/Requests/GameEventRequest.h"
#include "src/Shared/Networking/Requests/GameInteractionRequest.h"
#include "src/Shared/Networking/Requests/GetAppDataRequest.h"
#include "src/Shared/Networking/Requests/GetGameDataRequest.h"
#include "src/Shared/Networking/Requests/GetImageRequest.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Networking/Requests/RequestMatchRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "tests/src/Shared/Networking/Requests/MagnetRecords.h"

using namespace Quorvel::Common::Networking;
using namespace Quorvel::Common::Networking::MockData;
using namespace Quorvel::Common::Networking::Requests;
using Quorvel::Common::Services::ServiceLocator;
using RequestTests::M;

namespace {

// Stands in for the running app's context: each getter returns the public field as it is now, so a
// test changes what the mock data sees by assigning a field between two requests. All three start
// absent, and an absent round is not the same as round 0 (see the end of TutorialMatchesPerRound).
class FakeContext : public IMockDataContext {
public:
    std::optional<std::string> LastUsername() const override { return username; }
    std::optional<std::string> DeviceId() const override { return deviceId; }
    std::optional<int> WaitingForRoundNumber() const override { return round; }
    std::optional<std::string> username;
    std::optional<std::string> deviceId;
    std::optional<int> round;
};

// A guide that a test moves by hand: index is the current position in steps, and nothing checks
// that it lies in range. The service locator hands it out through IFtueGuide.
class FakeGuide : public IFtueGuide {
public:
    std::vector<std::string> StepIds() const override { return steps; }
    int StepIndex() const override { return index; }
    bool IsDestroyed() const override { return destroyed; }
    std::vector<std::string> steps;
    int index = 0;
    bool destroyed = false;
};

class MockDataFixture : public ::testing::Test {
protected:
    // Adding the tutorial providers only makes their keys known. Nothing is answered until a test
    // calls LoadMockDataByKey.
    void SetUp() override {
        Quorvel::Games::MagnetGame::AddTutorialMockProviders(service);
        ServiceLocator::Clear();
        // The context is kept in a member as well as being set globally, so that a test can still
        // change its round after this point.
        context = std::make_shared<FakeContext>();
        context->username = "Ann";
        context->deviceId = "dev-1";
        MockDataContext::Set(context);
        guide = std::make_shared<FakeGuide>();
        // The tests address these steps by position: 1 is the search for the first match, 2 the
        // match itself, 4 the summary, 6 the second search and 7 the second match. Inserting a
        // step shifts the index column of the table in TutorialUserFollowsTheGuide.
        guide->steps = {"Intro",          "Match-1-search", "Match-1", "Match-1-round-2", "Summary", "Tower",
                        "Match-2-search", "Match-2",        "Outro"};
        // The clock is frozen so that timestamps in canned answers can be compared exactly.
        Engine::DateTime::SetNowOverride(Engine::DateTime::FromParts(2024, 5, 6, 1, 20, 20));
    }
    // The locator, the mock context and the clock override are reached through static calls and
    // outlive the fixture, so whatever is left set here would leak into the next test.
    void TearDown() override {
        ServiceLocator::Clear();
        MockDataContext::Set(nullptr);
        Engine::DateTime::SetNowOverride(std::nullopt);
    }
    // Kept out of SetUp because some tests need to see what happens with no guide bound. The cast
    // makes the binding use the interface type, the one named in Bind.
    void BindGuide() { ServiceLocator::Bind<IFtueGuide>(std::static_pointer_cast<IFtueGuide>(guide)); }

    // Runs a request through the mock service the way a caller would: look up the data, then let
    // the request itself turn the raw response into its typed result. TResponse is deduced from
    // the IApiRequest base of the request passed in.
    template <typename TResponse>
    typename IApiRequest<TResponse>::Response Answer(IApiRequest<TResponse>& request) {
        auto found = service.GetDataForRequest(request);
        // A non-fatal check, so extraction still runs after a miss; the class name in the message
        // tells which request found nothing.
        EXPECT_TRUE(found->MockDataFound()) << request.ClassName();
        return request.ExtractResponse(found->Response());
    }

    std::shared_ptr<FakeContext> context;
    std::shared_ptr<FakeGuide> guide;
    // Held by value: gtest builds a new fixture for each test, so keys loaded in one test are not
    // loaded in the next.
    MockDataService service;
};

}  // namespace

TEST(MockPlaceholders, AreFilledAsTheyStand) {
    // The name holds a quote and a backslash and the device id a line feed, so the cases show that
    // inserted values are escaped for use inside a JSON string.
    auto ctx = std::make_shared<FakeContext>();
    ctx->username = "Bo\"b\\";
    ctx->deviceId = "d\n1";
    MockDataContext::Set(ctx);
    const auto now = Engine::DateTime::FromParts(2024, 5, 6, 1, 20, 20);
    // Offsets have edge cases worth tracing from 01:20:20. Of two offsets the last one counts, so
    // +1d-2h gives 23:20:20 on the day before. A unit without digits adds nothing, and an offset
    // on the user name is accepted but has no effect. Unknown names and unknown units stay in the
    // text as written.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {R"({"u":"#UNAME#","v":"#UNAME#"})", R"({"u":"Bo\"b\\","v":"Bo\"b\\"})"},
        {R"("#DEVICE_ID#")", R"("d\n1")"},
        {"#NOW_UTC#", "2024-05-06T01:20:20.000Z"},
        {"#NOW_UTC-1d#", "2024-05-05T01:20:20.000Z"},
        {"#NOW_UTC+1d-2h#", "2024-05-05T23:20:20.000Z"},
        {"#NOW_UTC+h#", "2024-05-06T01:20:20.000Z"},
        {"#NOW_UTC+90s#", "2024-05-06T01:21:50.000Z"},
        {"#UNAME+5m#", R"(Bo\"b\\)"},
        {"#TODAY# #NOW_UTC+1x# # x", "#TODAY# #NOW_UTC+1x# # x"},
        {"#NOW_UTC+99999999999d#", "2024-05-06T01:20:20.000Z"},  // out of int32: counts as 0
        {"#NOW_UTC+2000000000d#", "#NOW_UTC+2000000000d#"},      // beyond the latest date: left as written
    };
    // The time is passed in, so this test needs no clock override.
    for (const auto& c : cases) {
        EXPECT_EQ(MockApiResponse::OverrideTextResponseValues(c.in, now), c.out) << c.in;
    }
    MockApiResponse response;
    // An empty text counts as no response text at all, not as an empty one.
    response.SetResponse(std::string());
    EXPECT_FALSE(response.ResponseText().has_value());
    // With no context the name placeholder is still replaced, by nothing. This also clears the
    // global context, which no fixture would do for this plain TEST.
    MockDataContext::Set(nullptr);
    EXPECT_EQ(MockApiResponse::OverrideTextResponseValues("[#UNAME#]", now), "[]");
}

TEST_F(MockDataFixture, LoadingUnloadingAndNothingLoaded) {
    GetUserRequest user(NWUserProjection::all);
    EXPECT_FALSE(service.HasMockDataForRequest(user));
    BindGuide();
    service.LoadMockDataByKey("TutorialUser");
    // The pointer is kept to show further down that loading the key again after an unload brings
    // back the same provider object.
    auto provider = service.BuiltInProvider("TutorialUser");
    service.LoadMockDataByKey("TutorialUser");  // warns, keeps the loaded one
    // An unknown key is tolerated and does not disturb what is already loaded.
    service.LoadMockDataByKey("NoSuchKey");
    EXPECT_TRUE(service.HasMockDataForRequest(user));
    service.UnloadMockData(std::string("TutorialUser"));
    EXPECT_FALSE(service.HasMockDataForRequest(user));
    // Unloading without a key, or with a key that is no longer loaded, must be harmless: the load
    // that follows still works.
    service.UnloadMockData(std::nullopt);
    service.UnloadMockData(std::string("TutorialUser"));
    service.LoadMockDataByKey("TutorialUser");
    EXPECT_EQ(service.BuiltInProvider("TutorialUser"), provider);
    EXPECT_TRUE(service.HasMockDataForRequest(user));
    // A loaded provider answers only for the requests it covers; app data is not among those of
    // TutorialUser.
    GetAppDataRequest other;
    EXPECT_FALSE(service.HasMockDataForRequest(other));
}

TEST_F(MockDataFixture, StepProgressedKeys) {
    // The two ids given to the source, A and B, sit at positions 4 and 7 among steps it is not
    // told about. Positions 0 to 3 therefore map to pre-A, 4 to A, 5 and 6 to pre-B, 7 to B, and 8
    // and 9 to post-B.
    guide->steps = {"a", "b", "c", "d", "A", "e", "f", "B", "g", "h"};
    BindGuide();
    std::vector<FtueProgressedMockDataSource::Pair> pairs;
    for (const char* k : {"pre-A", "A", "pre-B", "B", "post-B"}) {
        // Each source returns its own key as the response, so the answer shows which one was
        // picked.
        pairs.emplace_back(k, std::make_shared<SingleMockDataSource>(k));
    }
    FtueStepProgressedMockDataSource source({"A", "B"}, pairs);
    const char* expected[] = {"pre-A", "pre-A", "pre-A", "pre-A",  "A",
                              "pre-B", "pre-B", "B",     "post-B", "post-B"};
    for (int i = 0; i < 10; ++i) {
        guide->index = i;
        auto r = source.GetData(std::nullopt);
        EXPECT_EQ(std::any_cast<std::string>(r->Response()), expected[i]) << i;
    }
    // A destroyed guide is handled like missing data, although its index still points at a valid
    // step.
    guide->destroyed = true;
    EXPECT_FALSE(source.GetData(std::nullopt)->MockDataFound());

    // An id no step bears counts as position 0.
    auto other = std::make_shared<FakeGuide>();
    other->steps = {"x", "y", "A", "z"};
    ServiceLocator::Clear();
    ServiceLocator::Bind<IFtueGuide>(std::static_pointer_cast<IFtueGuide>(other));
    FtueStepProgressedMockDataSource missing({"A", "B"}, pairs);
    // A is at 2 and the absent B counts as 0. The ids are tried in order, so positions 0 and 1 are
    // still before A, and position 3 is past both, which gives post-B without ever passing through
    // B.
    const char* keys[] = {"pre-A", "pre-A", "A", "post-B"};
    for (int i = 0; i < 4; ++i) {
        other->index = i;
        EXPECT_EQ(std::any_cast<std::string>(missing.GetData(std::nullopt)->Response()), keys[i]) << i;
    }
}

TEST_F(MockDataFixture, TutorialUserFollowsTheGuide) {
    service.LoadMockDataByKey("TutorialUser");
    GetUserRequest noGuide(NWUserProjection::all);
    EXPECT_FALSE(service.HasMockDataForRequest(noGuide));  // without a guide: to the server
    BindGuide();

    // The record and the match request as the guide goes through both tutorial matches.
    struct Step {
        int index;
        int maxLevel;
        std::size_t sessions;
        const char* status;
        // Also filled in for rows with no session, because the match request is answered at every
        // step: with Tutorial1 up to index 5 and with Tutorial2 from index 6.
        const char* game;  // the session's game, and the match request's session
        int level;         // the session's matched level
        // The second match takes the stake of 2 from 25, leaving 23, and the win adds 4, giving
        // 27. The first match leaves the account at 0.
        std::int64_t account;
    } steps[] = {{0, 1, 0, "", "Tutorial1", 0, 0},
                 {1, 1, 1, "waiting_opponent", "Tutorial1", 0, 0},
                 {2, 2, 1, "playing", "Tutorial1", 0, 0},
                 {3, 2, 0, "", "Tutorial1", 0, 0},
                 // From the first summary on: the stake of the tower's level 2, in escrow, then the prize.
                 {4, 2, 0, "", "Tutorial1", 0, 25},
                 {5, 2, 0, "", "Tutorial1", 0, 25},
                 {6, 2, 1, "waiting_opponent", "Tutorial2", 2, 23},
                 {7, 2, 1, "playing", "Tutorial2", 2, 23},
                 {8, 2, 0, "", "Tutorial2", 0, 27}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.index);
        guide->index = s.index;
        GetUserRequest request(NWUserProjection::all);
        NWUser user = Answer(request);
        EXPECT_EQ(user.Username, std::optional<std::string>("Ann"));
        EXPECT_EQ(user.Rank, 1);
        EXPECT_EQ(user.MaxLevelToPlay, s.maxLevel);
        EXPECT_EQ(user.Account, s.account);
        // Fatal on purpose: the block below reads Sessions[0], which must exist.
        ASSERT_EQ(user.Sessions.Count(), s.sessions);
        if (s.sessions) {
            const auto& session = user.Sessions[0];
            EXPECT_EQ(session.DeviceId, std::optional<std::string>("dev-1"));
            EXPECT_EQ(session.Id, std::optional<std::string>(s.game));
            EXPECT_EQ(session.Game, std::optional<std::string>(s.game));
            EXPECT_EQ(session.MatchedLevel, s.level);
            // Play is not a separate part of the table: it must mirror the status of the single
            // session.
            EXPECT_EQ(user.Play.Status, std::string(s.status) == "playing" ? PLAYER_STATUS::playing
                                                                           : PLAYER_STATUS::waiting_opponent)
                << "the tutorial session is the one being played";
            // Opponent, escrow and round are checked only once the match is being played. The
            // escrow is 2 in both matches, even in the first, where the account shows 0.
            if (session.Status == PLAYER_STATUS::playing) {
                EXPECT_EQ(session.GameType, std::optional<std::string>("MagnetGame"));
                EXPECT_EQ(session.OpponentUsername, std::optional<std::string>("Astro"));
                EXPECT_EQ(session.Escrow, 2);
                EXPECT_EQ(session.RoundNumber, 1);
            }
        }
        NWMatchRequest ask;
        // The name asked for plays no part: the session comes from the guide's position.
        ask.Username = "whoever";
        RequestMatchRequest match(ask);
        NWRequestMatchResult result = Answer(match);
        EXPECT_EQ(result.SessionId, std::optional<std::string>(s.game));
    }

    // Any search finds the bot here; the text "x" does not occur in its name.
    FindUserRequest find(std::string("x"), false, true, NWUserProjection::brief);
    NWSearchUsersResult found = Answer(find);
    ASSERT_EQ(found.Users.Count(), 1u);
    EXPECT_EQ(found.Users[0].Username, std::optional<std::string>("Astro"));

    // Images are matched by name, so an ordinary picture address is left unanswered by the mock
    // data.
    GetImageRequest picture(std::string("FTUE_Astro"));
    EXPECT_TRUE(service.HasMockDataForRequest(picture));
    GetImageRequest otherPicture(std::string("https://cdn/x.png"));
    EXPECT_FALSE(service.HasMockDataForRequest(otherPicture));
}

TEST_F(MockDataFixture, TutorialMatchesPerRound) {
    service.LoadMockDataByKey("Tutorial1");
    service.LoadMockDataByKey("Tutorial2");
    struct Round {
        const char* game;
        // The round the client says it is waiting for, which selects the canned record. It can
        // differ from the round in that record: waiting for 0 or 1 in Tutorial1 gives round 1, and
        // waiting for 6 in Tutorial2 gives the finished game at round 5.
        int waited;
        int roundNumber;
        int playerScore;
        int botScore;
        bool complete;
    } rounds[] = {{"Tutorial1", 0, 1, 0, 0, false}, {"Tutorial1", 1, 1, 0, 0, false},
                  {"Tutorial1", 2, 2, 5, 0, false}, {"Tutorial1", 3, 3, 5, 2, false},
                  {"Tutorial1", 4, 4, 10, 2, true}, {"Tutorial2", 1, 1, 0, 0, false},
                  {"Tutorial2", 4, 4, 7, 2, false}, {"Tutorial2", 6, 5, 10, 6, true}};
    for (const auto& r : rounds) {
        SCOPED_TRACE(std::string(r.game) + " round " + std::to_string(r.waited));
        // Must be set before the request is answered, as the source reads it from the context and
        // not from the request.
        context->round = r.waited;
        GetGameDataRequest<M> request(std::string(r.game));
        M record = Answer(request);
        EXPECT_EQ(record.Id, std::optional<std::string>(r.game));
        EXPECT_EQ(record.Data.GameStatus.RoundNumber, r.roundNumber);
        EXPECT_EQ(record.Data.Player->Score, r.playerScore);
        EXPECT_EQ(record.Data.Opponent->Score, r.botScore);
        EXPECT_EQ(record.Data.GameStatus.IsGameOver, r.complete);
        // The same flag serves for winning because the player wins both canned matches, 10 to 2
        // and 10 to 6.
        EXPECT_EQ(record.Data.GameStatus.IsWinner, r.complete);
        EXPECT_EQ(record.Timestamp, Engine::DateTime::FromParts(2024, 5, 6, 1, 20, 20));
    }
    // Unlike Tutorial1, Tutorial2 has nothing for round 0.
    context->round = 0;
    GetGameDataRequest<M> restoring(std::string("Tutorial2"));
    EXPECT_FALSE(service.HasMockDataForRequest(restoring));
    GetGameDataRequest<M> otherGame(std::string("g-17"));
    EXPECT_FALSE(service.HasMockDataForRequest(otherGame));
    // The id matches but the record type does not: the same game asked for as a watchable record
    // finds nothing.
    GetGameDataRequest<RequestTests::MW> otherType(std::string("Tutorial1"));
    EXPECT_FALSE(service.HasMockDataForRequest(otherType));

    // Events get a default record rather than a miss, which shows as an absent Id.
    GameEventRequest<M> event(std::string("Tutorial1"), GameLoadedEvent{});
    M empty = Answer(event);
    EXPECT_EQ(empty.Id, std::nullopt);
    AcknowledgeMatchRequest ack(NWMatchArg(std::string("Tutorial2")));
    EXPECT_EQ(Answer(ack), nullptr);
    GameInteractionRequest<M, NWGameAnswer> first(std::string("Tutorial1"), NWGameAnswer(1, 6));
    EXPECT_EQ(Answer(first).Id, std::nullopt);
    // The same answer sent to Tutorial2 does return a record, round 2 at 5 to 3, though the waited
    // round is still 0. Interactions are therefore not looked up by that round.
    GameInteractionRequest<M, NWGameAnswer> second(std::string("Tutorial2"), NWGameAnswer(1, 6));
    M a2 = Answer(second);
    EXPECT_EQ(a2.Data.GameStatus.RoundNumber, 2);
    EXPECT_EQ(a2.Data.Player->Score, 5);
    EXPECT_EQ(a2.Data.Opponent->Score, 3);

    service.UnloadMockData(std::string("Tutorial1"));
    // Tutorial1 did answer for round 1 earlier, so only the unload can explain the miss.
    context->round = 1;
    GetGameDataRequest<M> afterLeaving(std::string("Tutorial1"));
    EXPECT_FALSE(service.HasMockDataForRequest(afterLeaving));
    // With Tutorial2 loaded, an absent round raises logic_error instead of being reported as no
    // data.
    context->round.reset();
    GetGameDataRequest<M> noRunner(std::string("Tutorial2"));
    EXPECT_THROW(service.GetDataForRequest(noRunner), std::logic_error);
}

TEST_F(MockDataFixture, ClientOnlyApiAnswersAfter150ms) {
    Engine::TestHost host;
    // A service of its own, since the API takes a shared pointer. The tutorial providers are not
    // added to it, so TutorialUser must be a key the service knows by itself.
    auto shared = std::make_shared<MockDataService>();
    ClientOnlyApi api(shared);
    BindGuide();

    GetUserRequest missing(NWUserProjection::all);
    EXPECT_FALSE(api.HasMockDataForRequest(missing));
    // Missing data surfaces as an exception carrying the full dotted name of the request type, so
    // a rename changes this text.
    try {
        auto task = api.ExecuteRequest(missing);
        host.Run(std::move(task));
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No data found for Quorvel.Common.Networking.Requests.GetUserRequest");
    }

    shared->LoadMockDataByKey("TutorialUser");
    GetUserRequest request(NWUserProjection::all);
    request.RequestStarted();
    const double start = Engine::Time::UnscaledTime();
    NWUser user = host.Run(api.ExecuteRequest(request));
    // One millisecond under the 150 is allowed for rounding of the clock.
    EXPECT_GE(Engine::Time::UnscaledTime() - start, 0.149);
    EXPECT_EQ(user.Username, std::optional<std::string>("Ann"));
    EXPECT_EQ(request.Attempts(), 1);
    EXPECT_TRUE(request.IsComplete());
    EXPECT_EQ(request.URL(), std::nullopt);

    GetUserRequest cancelled(NWUserProjection::all);
    auto pending = api.ExecuteRequest(cancelled);
    // Cancelling before the host runs the task does not stop it: the answer still arrives and
    // nothing is thrown.
    cancelled.CancelRequest();
    EXPECT_EQ(host.Run(std::move(pending)).Username, std::optional<std::string>("Ann"));
}
