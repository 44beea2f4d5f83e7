// The matchmaking screen's status machine for sequences of user records the
// local server serves (--matchmaking STATUS[:RECORDS],...), headless on the
// virtual clock over real HTTP: each record is acted on 1000 ms after it
// arrived, a status seen twice changes nothing, the presentation runs once
// and the game loads when it has ended (at the latest 12 s after it began),
// a cancel once matched is answered AlreadyMatched and the match goes on, and
// a play started on another device (any device id that differs, an empty one
// included; null never counts) leaves the search where it is.

#include <vector>

#include "engine/core/Runtime.h"
#include "tests/src/Matchmaking/MatchmakingFixture.h"

using namespace MatchmakingTests;
using Net::PLAYER_STATUS;

namespace {

struct StatusCase {
    const char* name;
    std::vector<std::string> serverArgs;
    std::string game;  // OverrideGameType
    // Press back once the screen has acted on this status (none: never).
    std::optional<PLAYER_STATUS> cancelAt;
    bool loads;
    std::vector<PLAYER_STATUS> acted;
    // Shortest and longest virtual seconds from the presentation's start to the load.
    double minToLoad, maxToLoad;
};

class StatusMachine : public MatchmakingRun, public ::testing::WithParamInterface<StatusCase> {};

const std::vector<PLAYER_STATUS> ROAD{PLAYER_STATUS::unknown, PLAYER_STATUS::waiting_opponent,
                                      PLAYER_STATUS::confirmed, PLAYER_STATUS::playing};

}  // namespace

TEST_P(StatusMachine, ActsOnEachRecordOnceAfterItsSettle) {
    const StatusCase row = GetParam();
    Quorvel::TestSupport::LocalServerOptions options;
    options.extraArgs = row.serverArgs;
    StartClient(options);
    Open(Live(0, 0, row.game));
    Engine::Ref<MatchmakingScreen> screen;
    std::vector<PLAYER_STATUS> acted;
    const double opened = Engine::Time::UnscaledTime();
    double firstAct = -1, presented = -1, loadedAt = -1;
    bool cancelled = false;
    host.RunUntil(
        [&] {
            if (auto* s = Top<MatchmakingScreen>()) screen = s;
            if (!screen) return false;
            const auto status = screen->MatchingStatus();
            if (acted.empty() || acted.back() != status) {
                acted.push_back(status);
                if (firstAct < 0 && status != PLAYER_STATUS::unknown) firstAct = Engine::Time::UnscaledTime();
            }
            if (presented < 0 && screen->PresentationsStarted() > 0) presented = Engine::Time::UnscaledTime();
            if (loadedAt < 0 && screen->LoadsStarted() > 0) loadedAt = Engine::Time::UnscaledTime();
            if (row.cancelAt && !cancelled && status == *row.cancelAt) {
                cancelled = true;
                screen->TryDismiss();
            }
            return SceneIs("Game");
        },
        row.loads ? 60 : 20);
    EXPECT_EQ(SceneIs("Game"), row.loads);
    EXPECT_EQ(acted, row.acted);
    if (!row.loads) {
        ASSERT_TRUE(screen) << "the search stays open";
        EXPECT_FALSE(screen->IsDismissed());
        EXPECT_TRUE(screen->IsPolling());
        return;
    }
    EXPECT_GE(firstAct - opened, 1.0) << "the first record is acted on after its 1000 ms settle";
    ASSERT_GE(presented, 0);
    EXPECT_EQ(screen ? screen->PresentationsStarted() : 1, 1) << "the presentation runs once";
    EXPECT_EQ(screen ? screen->LoadsStarted() : 1, 1) << "the game is loaded once";
    EXPECT_GE(loadedAt - presented, row.minToLoad);
    EXPECT_LE(loadedAt - presented, row.maxToLoad);
    if (row.cancelAt) {
        EXPECT_EQ(Logged("Attempting to cancel matchmaking."), 1);
        EXPECT_EQ(Logged("Exception during matchmaking"), 0) << "AlreadyMatched is no error";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, StatusMachine,
    ::testing::Values(
        // One status in several records: acted on once each. The reveal
        // (0.5 + 0.5 + 1 + 3 s and the ring) ends on confirmed; polling
        // resumes and the first playing record (two 2 s polls and its settle
        // later) loads the game.
        StatusCase{"EachStatusTwiceOrMore",
                   {"--matchmaking", "waiting_opponent:3,confirmed:2,playing:2"},
                   "MagnetGame", std::nullopt, true, ROAD, 5.0, 16.0},
        // Playing before the presentation has ended: the load waits for it.
        StatusCase{"PlayingBeforeThePresentationEnds",
                   {"--matchmaking", "waiting_opponent:1,playing"},
                   "MagnetGame", std::nullopt, true,
                   {PLAYER_STATUS::unknown, PLAYER_STATUS::waiting_opponent, PLAYER_STATUS::playing}, 5.0, 11.5},
        // A game the ring does not hold (locked for the player): the 12 s cap loads it.
        StatusCase{"TheTwelveSecondCap",
                   {"--matchmaking", "waiting_opponent:1,playing"},
                   "OmbritGame", std::nullopt, true,
                   {PLAYER_STATUS::unknown, PLAYER_STATUS::waiting_opponent, PLAYER_STATUS::playing}, 11.9, 13.1},
        // Back once matched: the server answers AlreadyMatched, the match goes on.
        StatusCase{"CancelAnsweredAlreadyMatched",
                   {"--matchmaking", "waiting_opponent:1,confirmed:3,playing"},
                   "MagnetGame", PLAYER_STATUS::confirmed, true, ROAD, 5.0, 18.0},
        StatusCase{"DeviceIdNullIsThisDevice",
                   {"--matchmaking", "waiting_opponent:1,confirmed:1,playing", "--match-device-id", "null"},
                   "MagnetGame", std::nullopt, true, ROAD, 5.0, 11.5},
        StatusCase{"DeviceIdEmptyIsAnotherDevice",
                   {"--matchmaking", "waiting_opponent:1,confirmed:1,playing", "--match-device-id", ""},
                   "MagnetGame", std::nullopt, false, {PLAYER_STATUS::unknown}, 0, 0},
        StatusCase{"AnotherDeviceId",
                   {"--matchmaking", "waiting_opponent:1,confirmed:1,playing", "--match-device-id", "phone-2"},
                   "MagnetGame", std::nullopt, false, {PLAYER_STATUS::unknown}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Back while the search still waits: the request is cancelled on the server
// and the screen leaves; the balance is untouched.
TEST_F(MatchmakingRun, BackWhileWaitingCancelsTheSearchOnTheServer) {
    Quorvel::TestSupport::LocalServerOptions options;
    options.extraArgs = {"--matchmaking", "waiting_opponent:50,playing"};
    StartClient(options);
    const std::int64_t start = Common::StateData::LastUser().Account;
    Open(Live(2, 25, "MagnetGame"));
    Engine::Ref<MatchmakingScreen> screen;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            if (auto* s = Top<MatchmakingScreen>()) screen = s;
            return screen && screen->MatchingStatus() == PLAYER_STATUS::waiting_opponent;
        },
        20));
    screen->TryDismiss();
    ASSERT_TRUE(host.RunUntil([&] { return !screen || screen->IsDismissed(); }, 10));
    host.RunFor(3);
    EXPECT_EQ(Top<MatchmakingScreen>(), nullptr);
    EXPECT_FALSE(SceneIs("Game"));
    EXPECT_EQ(Common::StateData::LastUser().Account, start);
    EXPECT_FALSE(Common::StateData::LastUser().Play.Id) << "the session is gone from the record";
    EXPECT_EQ(Logged("Exception during matchmaking"), 0);
}
