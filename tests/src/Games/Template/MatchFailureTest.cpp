// A template-game match against the local server while the server fails as
// real servers do, over real HTTP with the real manager and scene, played by
// synthetic taps: failures while the match loads are recovered and the match
// is played to its end; a dropped or doubtful answer is posted again only
// when the record shows it did not arrive; a server that goes away ends on
// the network error page or the shell; a round the player leaves unanswered
// ends at the server's timer; malformed records recover, then leave.
// With QUORVEL_TEST_PNG_DIR set it saves the unanswered round mid-way.

#include <gtest/gtest.h>

#include <boost/describe/enum_to_string.hpp>
#include <chrono>
#include <thread>

#include "src/Games/Shared/GameState.h"
#include "src/Games/Shared/States/StateRecoverGame.h"
#include "src/Games/Template/Game/TemplateMatchStarter.h"
#include "src/Shared/Navigation/ShellTransitionData.h"
#include "tests/src/Games/Template/TemplateMatchFixture.h"

using namespace TemplateMatchTests;

namespace {

constexpr const char* MATCH = "/games/match-1";

// The fixture with the server's faults, an error page to end on, and the
// recovery's jitter off (its waits are exact).
struct FailingServerFixture : TemplateMatchFixture {
    explicit FailingServerFixture(const TestSupport::LocalServerOptions& options)
        : TemplateMatchFixture(options) {
        Engine::SceneManager::Register("ErrorPage",
                                       [](Engine::Scene&) { Engine::GameObject::Create("ErrorPageRoot"); });
        Games::Common::StateRecoverGame::SetMaxJitterForTests(0);
        Games::Common::GameState::ResetStaticsForTests();
    }
    ~FailingServerFixture() override {
        Games::Common::StateRecoverGame::SetMaxJitterForTests(std::nullopt);
        Games::Common::GameState::ResetStaticsForTests();
    }

    Engine::Ref<TemplateGameManager> StartLiveMatch() {
        EXPECT_TRUE(host.Run(
            Games::TemplateGame::TemplateMatchStarter::Start(Common::Networking::UserPlaySessionType::live),
            10));
        Engine::Ref<TemplateGameManager> match;
        host.RunUntil(
            [&] {
                match = Engine::GameObject::FindObjectOfType<TemplateGameManager>();
                return static_cast<bool>(match);
            },
            10);
        return match;
    }

    // Taps the first button left once per round whenever the player may choose.
    void TapWhenOpen(const Engine::Ref<TemplateGameManager>& match, int& lastTappedRound, int& taps) {
        if (!match || !match->CanInteract || match->RoundNumber() == lastTappedRound) return;
        for (auto& b : match->buttons) {
            if (!b || !b->IsButtonEnabled()) continue;
            const Engine::Vector3 at = b->GetGameObject().GetTransform().Position();
            Engine::EventSystem::Click({at.x, at.y});
            lastTappedRound = match->RoundNumber();
            ++taps;
            return;
        }
    }

    // Taps through round 1 until round 2 takes the player's choice.
    bool TapUntilRoundTwoOpens(const Engine::Ref<TemplateGameManager>& match, int& lastTappedRound, int& taps,
                               double limit) {
        return host.RunUntil(
            [&] {
                if (match && match->RoundNumber() == 2 && match->CanInteract) return true;
                TapWhenOpen(match, lastTappedRound, taps);
                return false;
            },
            limit);
    }

    bool InShell() const { return Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell; }
    bool OnErrorPage() const {
        return Common::Navigator::CurrentNavLocation() == Common::NavLocations::ErrorPage;
    }
    bool GameSceneActive() const {
        auto* scene = Engine::SceneManager::ActiveScene();
        return scene && scene->Name() == "Game";
    }
    // Posts of the answer that reached the server's handler and were taken
    // twice show up as its refusal.
    bool AnswerRefusedAsRepeated() const { return Logged("answered already"); }
    std::string TakeEndStatus() {
        auto shell = Common::Navigator::GetStateTransitionData<Shell::ShellTransitionData>();
        if (!shell || !shell->GameExitTransitionData) return "none";
        return boost::describe::enum_to_string(shell->GameExitTransitionData->EndGameStatus, "?");
    }
};

// ---- failures while the match loads -------------------------------------------

struct LoadFailure {
    const char* name;
    std::vector<std::string> fail, delay;
    friend void PrintTo(const LoadFailure& f, std::ostream* os) { *os << f.name; }
};

struct LoadFailureTest : FailingServerFixture, ::testing::WithParamInterface<LoadFailure> {
    static TestSupport::LocalServerOptions Options() {
        TestSupport::LocalServerOptions o;
        o.fail = GetParam().fail;
        o.delay = GetParam().delay;
        return o;
    }
    LoadFailureTest() : FailingServerFixture(Options()) {}
};

// The finished-loading post fails three times (each call is two attempts),
// or is held past its time-out three times: the load goes into recovery,
// which sets the board up, and the player taps the match to its end.
TEST_P(LoadFailureTest, IsRecoveredAndTheMatchIsPlayedToItsEndByTaps) {
    auto match = StartLiveMatch();
    ASSERT_TRUE(match);
    int lastTappedRound = -1, taps = 0;
    const bool ended = host.RunUntil(
        [&] {
            if (InShell()) return true;
            TapWhenOpen(match, lastTappedRound, taps);
            return false;
        },
        300);
    ASSERT_TRUE(ended) << "the match ends and the player is back in the shell";
    EXPECT_TRUE(Logged("Recovery Attempt: 1")) << "the load failed into recovery";
    EXPECT_TRUE(Logged("Recovery End")) << "and the match came back from it";
    EXPECT_GE(taps, 3) << "a side needs three points";
    EXPECT_EQ(Count("POST " + std::string(MATCH) + "/answer"), taps) << "one answer per tap";
    EXPECT_FALSE(AnswerRefusedAsRepeated());
    EXPECT_NE(TakeEndStatus(), "none");
}

INSTANTIATE_TEST_SUITE_P(
    LoadSteps, LoadFailureTest,
    ::testing::Values(LoadFailure{"EventPostFails", {std::string(MATCH) + "/event=503,6"}, {}},
                      LoadFailure{"EventPostHeld", {}, {std::string(MATCH) + "/event=3000,6"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the answer's delivery ----------------------------------------------------

struct AnswerOutcome {
    const char* name;
    std::vector<std::string> args;  // server options
    bool refuseFirstAttempt;        // the first post of the answer finds no server
    int postsOfRoundOne;            // answer posts that went out for round 1
    friend void PrintTo(const AnswerOutcome& o, std::ostream* os) { *os << o.name; }
};

struct AnswerDeliveryTest : FailingServerFixture, ::testing::WithParamInterface<AnswerOutcome> {
    static TestSupport::LocalServerOptions Options() {
        TestSupport::LocalServerOptions o;
        o.extraArgs = GetParam().args;
        return o;
    }
    AnswerDeliveryTest() : FailingServerFixture(Options()) {}
};

// Whatever happens to the answer's post, the server takes the round's answer
// exactly once: a post that certainly did not arrive, or whose record read
// shows it missing, goes again; one whose record shows it taken does not.
TEST_P(AnswerDeliveryTest, TheRoundResolvesAndNoAnswerReachesTheServerTwice) {
    const auto& outcome = GetParam();
    if (outcome.refuseFirstAttempt) {
        // Held by the pipeline, which outlives this block.
        auto refused = std::make_shared<bool>(false);
        api->redirectAttempt = [refused](const std::string& what) -> std::string {
            if (*refused || what.find("/answer") == std::string::npos) return "";
            *refused = true;
            return "http://127.0.0.1:1";  // nothing listens there
        };
    }
    auto match = StartLiveMatch();
    ASSERT_TRUE(match);
    int lastTappedRound = -1, taps = 0;
    ASSERT_TRUE(TapUntilRoundTwoOpens(match, lastTappedRound, taps, 120))
        << "round 1 resolves and round 2 opens";
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(Count("/answer"), outcome.postsOfRoundOne);
    EXPECT_FALSE(AnswerRefusedAsRepeated()) << "the server never saw the answer twice";
    EXPECT_FALSE(Logged("Recovery Attempt")) << "the answer's failure is not a reason to recover";
    const auto& previous = match->CurrentGameData.Data.Player->PreviousRoundData;
    ASSERT_TRUE(previous && previous->Interaction) << "the server took the player's pick";
}

INSTANTIATE_TEST_SUITE_P(
    TransportOutcomes, AnswerDeliveryTest,
    ::testing::Values(
        // Nothing was sent: the pipeline sends it again at once.
        AnswerOutcome{"Refused", {}, true, 2},
        // Cut after sending, not taken: the record shows it missing.
        AnswerOutcome{"ResetAfterSend", {"--fail", std::string(MATCH) + "/answer=0,1"}, false, 2},
        // Taken, but its reply comes after the time-out: the record shows it.
        AnswerOutcome{"LostReply", {"--delay-reply", std::string(MATCH) + "/answer=3000,1"}, false, 1},
        AnswerOutcome{"RequestTimeout408", {"--fail", std::string(MATCH) + "/answer=408,1"}, false, 2},
        AnswerOutcome{"GatewayTimeout504", {"--fail", std::string(MATCH) + "/answer=504,1"}, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the server goes away ----------------------------------------------------

struct ServerGoneTest : FailingServerFixture {
    ServerGoneTest() : FailingServerFixture({}) {}
};

TEST_F(ServerGoneTest, AMatchWhoseServerDiesEndsOffTheGameScene) {
    auto match = StartLiveMatch();
    ASSERT_TRUE(match);
    int lastTappedRound = -1, taps = 0;
    ASSERT_TRUE(TapUntilRoundTwoOpens(match, lastTappedRound, taps, 60));
    server.Stop();
    // The player keeps choosing; nothing answers any more.
    const bool left = host.RunUntil(
        [&] {
            TapWhenOpen(match, lastTappedRound, taps);
            return OnErrorPage() || InShell();
        },
        240);
    host.RunFor(1);
    ASSERT_TRUE(left) << "the match is left";
    EXPECT_FALSE(GameSceneActive()) << "the dead match is not on screen";
    EXPECT_FALSE(match) << "the match's objects went with its scene";
    EXPECT_TRUE(OnErrorPage()) << "the user cannot be fetched either: the network error page";
    EXPECT_EQ(Common::StateData::ApplicationError, Common::ApplicationError::NetworkConnectionUnavailable);
}

// ---- a round left unanswered -------------------------------------------------

// Who else left the round unanswered, and what the end then shows.
struct UnansweredCase {
    const char* name;
    std::vector<std::string> botArgs;  // the bot's part of the server's options
    const char* banner;
    const char* endStatus;
};

struct UnansweredRoundTest : FailingServerFixture, ::testing::WithParamInterface<UnansweredCase> {
    static TestSupport::LocalServerOptions Options() {
        TestSupport::LocalServerOptions o;
        o.extraArgs = {"--round-timer", "1500,1000"};
        for (const auto& a : GetParam().botArgs) o.extraArgs.push_back(a);
        return o;
    }
    UnansweredRoundTest() : FailingServerFixture(Options()) {}
};

// The player never taps: the timer bar empties on the client's clock, and the
// server, on its own clock, ends the match as a non-submission: the
// player's when the bot answered (the bot won), nobody's when it did not
// (nobody won: no winner is named).
// Frames are paced (a millisecond each) so that the client's polls do not
// outrun the server's real-time timer.
TEST_P(UnansweredRoundTest, EndsAtTheServersTimerWithTheNotSubmittedResult) {
    const auto& c = GetParam();
    auto match = StartLiveMatch();
    ASSERT_TRUE(match);
    ASSERT_TRUE(host.RunUntil([&] { return match && match->CanInteract; }, 30));
    const float fullBar = match->guiTimer->BarShare();
    host.RunFor(0.75);
    const float midBar = match->guiTimer->BarShare();
    Shot(std::string("unanswered-") + c.name + "-midround");
    EXPECT_GT(fullBar, 0.8f);
    EXPECT_GT(midBar, 0.2f) << "the bar is only partly emptied";
    EXPECT_LT(midBar, fullBar - 0.2f) << "the bar shrinks";
    std::int64_t endAt = -1;
    std::string endText;
    const bool ended = host.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (InShell()) return true;
            if (!match) return false;
            const std::string banner = match->sharedCentralText->myText->GetText();
            if (endAt < 0 && match->CurrentGameStateType() == Games::Common::GameStateType::EndGame &&
                !banner.empty()) {
                endAt = Engine::Time::FrameCount();
                endText = banner;
            }
            if (endAt >= 0 && Engine::Time::FrameCount() == endAt + 10)
                Shot(std::string("unanswered-") + c.name + "-end");
            return false;
        },
        120);
    ASSERT_TRUE(ended) << "the match ends and the player is back in the shell";
    EXPECT_EQ(endText, c.banner);
    EXPECT_EQ(Count("/answer"), 0);
    EXPECT_FALSE(Logged("Recovery Attempt")) << "nothing failed";
    EXPECT_FALSE(Logged("Looks like we lost you"));
    EXPECT_EQ(TakeEndStatus(), c.endStatus);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnansweredRoundTest,
    ::testing::Values(UnansweredCase{"BotAnswered", {}, "Botley\nWON", "PlayerDidNotSubmit"},
                      UnansweredCase{"NobodyAnswered", {"--bot-skips", "1"}, "TIE GAME!", "NoPlayerSubmission"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- malformed records -------------------------------------------------------

struct MalformedRecordTest : FailingServerFixture, ::testing::WithParamInterface<const char*> {
    static TestSupport::LocalServerOptions Options() {
        TestSupport::LocalServerOptions o;
        o.extraArgs = {"--malformed-record", GetParam()};
        return o;
    }
    MalformedRecordTest() : FailingServerFixture(Options()) {}
};

// Every record the server sends cannot be played: the match recovers, tries
// its attempts and leaves; it is back in the shell within the recovery's
// bound (14 reads 3.5 s apart, each with its time-out).
TEST_P(MalformedRecordTest, GoesToRecoveryAndThenOutWithinItsBound) {
    auto match = StartLiveMatch();
    ASSERT_TRUE(match);
    const double started = Engine::Time::UnscaledTime();
    const double bound = Games::Common::StateRecoverGame::MAX_ATTEMPTS *
                             (Games::Common::StateRecoverGame::RETRY_WAIT_MS / 1000.0 + 1) +
                         30;
    ASSERT_TRUE(host.RunUntil([&] { return InShell(); }, bound)) << "out within the bound";
    EXPECT_TRUE(Logged("Malformed game record"));
    EXPECT_TRUE(Logged("Recovery Attempt: 15"));
    EXPECT_FALSE(Logged("Recovery End")) << "a malformed record is never played";
    EXPECT_EQ(Count("/answer"), 0);
    EXPECT_LT(Engine::Time::UnscaledTime() - started, bound);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MalformedRecordTest, ::testing::Values("no-data", "null-player"),
                         [](const auto& info) {
                             return std::string(info.param) == "no-data" ? "NoData" : "NullPlayer";
                         });

}  // namespace
