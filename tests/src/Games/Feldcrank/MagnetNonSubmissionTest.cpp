// A magnet match whose round goes unanswered by the player, by the bot (the
// server's --bot-skips) or by both: the match ends at the server's timer
// without a reveal (the tokens leave the screen, the prize text fades), the
// subtitle says who did not submit, and the end carries the server's
// status. The server's round timers run on the real clock and the client's
// frames on the virtual one: a round the player answers gets timers long
// enough for the tap to reach the server however slowly the frames run, and
// the wait for the match's end is bounded on the real clock. Frames are
// paced (a millisecond each) so that the client's polls do not outrun the
// server's timers.

#include <gtest/gtest.h>

#include "tests/src/Games/Feldcrank/MagnetMatchFixture.h"

using namespace MagnetMatchTests;

namespace {

struct Missing {
    const char* name;
    bool botSkips;
    bool playerAnswers;
    const char* subtitle;
    const char* status;
    friend void PrintTo(const Missing& m, std::ostream* os) { *os << m.name; }
};

struct NonSubmissionTest : MagnetMatchFixture, ::testing::WithParamInterface<Missing> {
    static TestSupport::LocalServerOptions Options() {
        TestSupport::LocalServerOptions o;
        // Short timers end an unanswered round soon; a round the player
        // answers waits for the answer, sent once the round has come in on
        // the virtual clock.
        o.extraArgs = {"--round-timer", GetParam().playerAnswers ? "12000,1000" : "1500,1000"};
        if (GetParam().botSkips) o.extraArgs.insert(o.extraArgs.end(), {"--bot-skips", "1"});
        return o;
    }
    NonSubmissionTest() : MagnetMatchFixture(Options()) {}
};

}  // namespace

TEST_P(NonSubmissionTest, EndsTheMatchWithoutARevealAndSaysWhoDidNotSubmit) {
    const Missing& c = GetParam();
    auto match = StartMatch();
    ASSERT_TRUE(match);
    ASSERT_TRUE(host.RunUntil([&] { return match && match->CanInteract; }, 30));
    if (c.playerAnswers) {
        auto* button = Pick(*match);
        ASSERT_TRUE(button);
        Tap(*button, [](Engine::Vector2 at) { Engine::EventSystem::Click(at); });
    }
    std::vector<std::string> subtitles, centres;
    bool tokensLeft = false, lockedShown = false;
    std::int64_t subtitleAt = -1;
    const float width = static_cast<float>(Engine::Renderer::Width());
    const auto frame = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (InShell()) return true;
        if (!match) return false;
        const std::string sub = Subtitle(*match);
        if (!sub.empty() && (subtitles.empty() || subtitles.back() != sub)) subtitles.push_back(sub);
        const std::string centre = Centre(*match);
        if (centres.empty() || centres.back() != centre) centres.push_back(centre);
        if (match->sharedCentralText->myText->GetText() == MagnetGameManager::LOCKED_TEXT) lockedShown = true;
        if (sub == c.subtitle && subtitleAt < 0) subtitleAt = Engine::Time::FrameCount();
        if (subtitleAt >= 0 && Engine::Time::FrameCount() == subtitleAt + 15)
            Shot(std::string("magnet-") + c.name);
        const auto tokens = match->tokenSpawner->TokensInPlay();
        if (match->GameStatus().IsGameOver && !tokens.empty()) {
            bool allOut = true;
            for (auto* t : tokens) {
                const float x = t->GetTransform().Position().x;
                allOut = allOut && (x < 0 || x > width);
            }
            tokensLeft = tokensLeft || allOut;
        }
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) ended = host.RunUntil(frame, 1);
    ASSERT_TRUE(ended) << "the match ends and the player is back in the shell";
    EXPECT_EQ(subtitles, std::vector<std::string>{c.subtitle});
    EXPECT_TRUE(tokensLeft) << "the prize's tokens fly off the screen";
    EXPECT_FALSE(lockedShown) << "no round is resolved";
    for (const auto& centre : centres) {
        EXPECT_NE(centre, MagnetGameManager::WIN_TEXT);
        EXPECT_NE(centre, MagnetGameManager::LOSS_TEXT);
        EXPECT_NE(centre, MagnetGameManager::TIE_TEXT);
    }
    EXPECT_EQ(Count("/answer"), c.playerAnswers ? 1 : 0);
    EXPECT_FALSE(Logged("Recovery Attempt")) << "nothing failed";
    EXPECT_EQ(TakeEndStatus(), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, NonSubmissionTest,
    ::testing::Values(Missing{"player", false, false, "You didn't submit a charge", "PlayerDidNotSubmit"},
                      Missing{"bot", true, true, "Your opponent didn't submit a charge",
                              "OpponentDidNotSubmit"},
                      Missing{"nobody", true, false, "Nobody submitted a charge", "NoPlayerSubmission"}),
    [](const auto& info) { return std::string(info.param.name); });
