// A whole template-game match in the game scene against the local server's
// bot, over real HTTP, played by synthetic taps on the value buttons:
// loading, every round's choice, the reveal, the winner and the way out.
// With QUORVEL_TEST_PNG_DIR set it saves the screen at load, mid-round,
// reveal and end.

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "src/Games/Scene/GamePieceAnimation.h"
#include "src/Games/Template/Game/TemplateMatchStarter.h"
#include "tests/src/Games/Template/TemplateMatchFixture.h"

using namespace TemplateMatchTests;

void TemplateMatchFixture::PlayWholeMatch(const std::function<void(Engine::Vector2)>& tap,
                                          const std::string& shots) {
    ASSERT_TRUE(host.Run(
        Games::TemplateGame::TemplateMatchStarter::Start(Common::Networking::UserPlaySessionType::live), 10));
    TemplateGameManager* manager = nullptr;
    ASSERT_TRUE(host.RunUntil(
        [&] { return (manager = Engine::GameObject::FindObjectOfType<TemplateGameManager>()) != nullptr; },
        5));
    Engine::Ref<TemplateGameManager> match(manager);
    host.RunFor(0.3);
    Shot(shots + "load");
    int taps = 0;
    int lastTappedRound = -1;
    std::set<int> tapped;
    // Frames at which the reveal and the end were seen; their shots come a
    // moment later, once the banner has grown.
    std::int64_t lockedAt = -1, endAt = -1;
    std::string endText;
    const bool finished = host.RunUntil(
        [&] {
            if (Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell) return true;
            if (!match) return false;
            const std::int64_t frame = Engine::Time::FrameCount();
            const std::string banner = match->sharedCentralText->myText->GetText();
            if (lockedAt < 0 && banner == "CHOICES LOCKED!") lockedAt = frame;
            if (lockedAt >= 0 && frame == lockedAt + 40) Shot(shots + "reveal");
            if (endAt < 0 && (banner == "YOU WON!" || banner == "TIE GAME!" || banner.ends_with("\nWON"))) {
                endAt = frame;
                endText = banner;
            }
            if (endAt >= 0 && frame == endAt + 20) Shot(shots + "end");
            const int round = match->RoundNumber();
            if (match->CanInteract && round != lastTappedRound) {
                lastTappedRound = round;
                if (round == 2) {
                    host.RunFor(1);  // the timer has run a while
                    Shot(shots + "midround");
                }
                for (auto& b : match->buttons) {
                    if (!b || !b->IsButtonEnabled()) continue;
                    const Engine::Vector3 at = b->GetGameObject().GetTransform().Position();
                    auto* top = Engine::EventSystem::RaycastTop({at.x, at.y});
                    EXPECT_EQ(top, &b->GetGameObject())
                        << "a tap at the button's centre touches " << (top ? top->Name() : "nothing");
                    tap({at.x, at.y});
                    ++taps;
                    tapped.insert(b->ButtonValue());
                    break;
                }
            }
            return false;
        },
        400);
    ASSERT_TRUE(finished) << "the match ends and the player is back in the shell";
    EXPECT_GE(lockedAt, 0) << "each round is revealed";
    EXPECT_GE(endAt, 0) << "the winner is announced";
    EXPECT_GE(taps, 3) << "a side needs three points";
    EXPECT_EQ(static_cast<int>(tapped.size()), taps) << "each button is spent once";
    EXPECT_EQ(Count("/answer"), taps) << "one answer per tap, never sent twice";
    EXPECT_EQ(Count("/event"), 2 + taps)
        << "finishedLoading, one timer start per round, the result acknowledged";
    EXPECT_FALSE(Logged("Unable to load game"));
    EXPECT_FALSE(Logged("RecoverGame")) << "the match never needed recovering";
    EXPECT_FALSE(Logged("Exception in game"));
}

TEST_F(TemplateMatchFixture, AWholeLiveMatchIsPlayedByTappingTheButtonsToTheEnd) {
    PlayWholeMatch([](Engine::Vector2 at) { Engine::EventSystem::Click(at); }, "");
}

// The same match in a real window (under xvfb-run in CI), the taps coming as
// the window's own mouse events.
TEST_F(TemplateMatchFixture, TheSameMatchPlaysInARealWindowWithMouseClicks) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the CI runs the tests under xvfb-run)";
    Engine::Renderer::Shutdown();
    std::string savedDriver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    ::unsetenv("SDL_VIDEODRIVER");
    const bool opened =
        Engine::Renderer::Init({.headless = false, .width = 540, .height = 960, .title = "match"});
    if (!savedDriver.empty()) ::setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    ASSERT_TRUE(opened);
    ASSERT_FALSE(Engine::Renderer::IsHeadless());
    if (Engine::Renderer::Width() != 540 || Engine::Renderer::Height() != 960) {
        GTEST_SKIP() << "the window manager gave the window another size";
    }
    PlayWholeMatch(
        [](Engine::Vector2 at) {
            // Screen points count y up from the bottom; the window's from the top.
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
        "window-");
}

// The answer is in once the server took it: when the timer's exit after it
// fails (here its animator is gone while the answer is on its way), the
// round goes on without a recovery and without posting the answer again.
TEST_F(TemplateMatchFixture, ATimerExitFailingAfterTheAnswerNeitherRecoversNorResubmits) {
    ASSERT_TRUE(host.Run(
        Games::TemplateGame::TemplateMatchStarter::Start(Common::Networking::UserPlaySessionType::live), 10));
    TemplateGameManager* manager = nullptr;
    ASSERT_TRUE(host.RunUntil(
        [&] { return (manager = Engine::GameObject::FindObjectOfType<TemplateGameManager>()) != nullptr; },
        5));
    Engine::Ref<TemplateGameManager> match(manager);
    ASSERT_TRUE(host.RunUntil([&] { return match && match->CanInteract; }, 30));
    auto& button = *match->buttons.front();
    const Engine::Vector3 at = button.GetGameObject().GetTransform().Position();
    Engine::EventSystem::Click({at.x, at.y});
    bool broken = false, mended = false;
    // Mended the moment the engine reports the exit's failure, before the
    // round goes on, so that only the exit after the answer is hit.
    onLine = [&](const std::string& text) {
        if (mended || text.find("The timer's exit after the answer") == std::string::npos || !match) return;
        mended = true;
        auto* timer = match->guiTimer.Get();
        Engine::GameObject::Destroy(timer->parentAnimController.Get());
        timer->parentAnimController =
            Games::Common::GamePieceAnimation::Attach(&timer->parentAnimController->GetGameObject());
    };
    ASSERT_TRUE(host.RunUntil(
        [&] {
            if (!match) return false;
            if (!broken && Count("/answer") == 1) {
                // Without its animator the timer's exit cannot play.
                broken = true;
                Engine::GameObject::Destroy(match->guiTimer->parentAnimController->myAnimator.Get());
            }
            return match->RoundNumber() == 2;
        },
        60));
    onLine = nullptr;
    EXPECT_TRUE(mended) << "the exit was asked for and failed";
    EXPECT_EQ(Count("/answer"), 1);
    EXPECT_FALSE(Logged("RecoverGame"));
    EXPECT_FALSE(Logged("Exception in game"));
}
