// A whole magnet match in the game scene against the local server's bot,
// over real HTTP, played by synthetic taps on the player's charge buttons:
// the load, each round's prize drop, the choice, the reveal with its banner
// and token flight, the winner and the way back to the shell. With
// QUORVEL_TEST_PNG_DIR set it saves the screen at load, mid-round, reveal
// and end.

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "tests/src/Games/Feldcrank/MagnetMatchFixture.h"

using namespace MagnetMatchTests;

namespace {

struct WholeMatch : MagnetMatchFixture {
    void Play(const std::function<void(Engine::Vector2)>& tap, const std::string& shots);
};

void WholeMatch::Play(const std::function<void(Engine::Vector2)>& tap, const std::string& shots) {
    auto match = StartMatch();
    ASSERT_TRUE(match);
    host.RunFor(0.3);
    Shot(shots + "load");
    {
        // The guide's road to a charge button: the scene object's name.
        auto* go = Engine::GameObject::FindByName("PlayerApparatus");
        ASSERT_TRUE(go);
        auto* magnet = go->GetComponent<Games::MagnetGame::MagnetApparatus>();
        ASSERT_TRUE(magnet);
        EXPECT_EQ(magnet, match->playerMagnet.Get());
        ASSERT_TRUE(magnet->GetButton(3));
        EXPECT_EQ(magnet->GetButton(3)->ButtonValue(), 3);
    }
    int taps = 0, lastTappedRound = -1, reveals = 0, wonRounds = 0;
    std::set<int> tapped;
    std::string endText;
    bool bannerCounted = false;
    std::int64_t revealAt = -1, endAt = -1;
    // The first won round: when its banner came up and when the score followed.
    double wonAt = -1, scoredAt = -1;
    std::string scoreBefore;
    const bool finished = host.RunUntil(
        [&] {
            if (InShell()) return true;
            if (!match) return false;
            const std::int64_t frame = Engine::Time::FrameCount();
            const std::string centre = Centre(*match);
            // Each showing of the game's banner counts once (two rounds in a row may read the same).
            const bool shown = match->centerText->parentAnimController->GetTransform().LocalScale().x > 0.01f;
            if (!shown) bannerCounted = false;
            if (shown && !bannerCounted) {
                if (centre == "NICE!" || centre == "OH NO..." || centre == "TIE ROUND") {
                    bannerCounted = true;
                    ++reveals;
                    const auto& round = match->CurrentGameData.Data.PreviousRoundData;
                    const auto* result = round ? round->RoundResult.get() : nullptr;
                    const bool tie = result && result->IsTie, won = result && result->PlayerIsWinner;
                    EXPECT_EQ(centre, tie ? "TIE ROUND" : won ? "NICE!" : "OH NO...") << "round " << reveals;
                    if (won) ++wonRounds;
                    if (revealAt < 0) revealAt = frame;
                    if (won && wonAt < 0) {
                        wonAt = Engine::Time::GameTime();
                        scoreBefore = match->gameHud->playerHud->scoreText->GetText();
                    }
                }
            }
            if (wonAt >= 0 && scoredAt < 0 && match->gameHud->playerHud->scoreText->GetText() != scoreBefore)
                scoredAt = Engine::Time::GameTime();
            if (revealAt >= 0 && frame == revealAt + 45) Shot(shots + "reveal");
            const std::string banner = match->sharedCentralText->myText->GetText();
            if (endAt < 0 && (banner == "YOU WON!" || banner == "TIE GAME!" || banner.ends_with("\nWON"))) {
                endAt = frame;
                endText = banner;
            }
            if (endAt >= 0 && frame == endAt + 20) Shot(shots + "end");
            const int round = match->RoundNumber();
            if (match->CanInteract && round != lastTappedRound) {
                lastTappedRound = round;
                // The prize is on the pedestal, its true number above it.
                const auto& current = match->CurrentGameData.Data.CurrentRoundData;
                const long long prize = current && current->GameState ? current->GameState->Prize : -1;
                EXPECT_GE(prize, 2);
                EXPECT_LE(prize, 5);
                host.RunFor(1);  // the drop has landed; the timer has run a while
                EXPECT_EQ(match->tokenSpawner->InPlayCount(), prize)
                    << "round " << round << ", free " << match->tokenSpawner->FreeCount();
                EXPECT_EQ(match->prizeText->Shown(), std::to_string(prize));
                if (round == 2) Shot(shots + "midround");
                auto* button = Pick(*match, round % 2 == 1);
                EXPECT_TRUE(button) << "a charge is left in round " << round;
                if (!button) return false;
                EXPECT_TRUE(Tap(*button, tap)) << "a tap at the button's centre reaches it";
                ++taps;
                tapped.insert(button->ButtonValue());
            }
            return false;
        },
        600);
    ASSERT_TRUE(finished) << "the match ends and the player is back in the shell";
    EXPECT_EQ(reveals, taps) << "each round is revealed with its banner";
    EXPECT_GE(endAt, 0) << "the winner is announced";
    EXPECT_EQ(static_cast<int>(tapped.size()), taps) << "each charge is spent once";
    EXPECT_EQ(Count("/answer"), taps) << "one answer per tap, never sent twice";
    EXPECT_EQ(Count("/event"), 2 + taps)
        << "finishedLoading, one timer start per round, the result acknowledged";
    const std::string status = TakeEndStatus();
    EXPECT_TRUE(status == "PlayerWonOnScore" || status == "OpponentWonOnScore" || status == "ScoreTie")
        << status;
    EXPECT_EQ(endText == "YOU WON!", status == "PlayerWonOnScore") << endText;
    // The seeded bot loses its first round to the highest charge.
    ASSERT_GT(wonRounds, 0);
    ASSERT_GE(scoredAt, 0) << "the score follows the won round's tokens";
    // Banner and flight start together: 1 s to the magnet, 1 s there, 1 s into the score.
    EXPECT_NEAR(scoredAt - wonAt, 3.0, 4.0 / 60);
    EXPECT_FALSE(Logged("Unable to load game"));
    EXPECT_FALSE(Logged("RecoverGame")) << "the match never needed recovering";
    EXPECT_FALSE(Logged("Exception in game"));
}

}  // namespace

TEST_F(WholeMatch, IsPlayedByTappingTheChargeButtonsToTheEnd) {
    Play([](Engine::Vector2 at) { Engine::EventSystem::Click(at); }, "magnet-");
}

// The same match in a real window (under xvfb-run), the taps coming as the
// window's own mouse events.
TEST_F(WholeMatch, PlaysInARealWindowWithMouseClicks) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the CI runs the tests under xvfb-run)";
    Engine::Renderer::Shutdown();
    std::string savedDriver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    ::unsetenv("SDL_VIDEODRIVER");
    const bool opened =
        Engine::Renderer::Init({.headless = false, .width = 540, .height = 960, .title = "magnet"});
    if (!savedDriver.empty()) ::setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    ASSERT_TRUE(opened);
    if (Engine::Renderer::Width() != 540 || Engine::Renderer::Height() != 960)
        GTEST_SKIP() << "the window manager gave the window another size";
    Play(
        [](Engine::Vector2 at) {
            for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                SDL_Event e{};
                e.type = type;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                e.button.x = static_cast<int>(at.x);
                e.button.y = static_cast<int>(static_cast<float>(Engine::Renderer::Height()) - at.y);
                SDL_PushEvent(&e);
            }
        },
        "magnet-window-");
}
