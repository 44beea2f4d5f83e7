// A whole template-game match in the game scene against the local server's
// bot, over real HTTP, played by synthetic taps on the value buttons:
// loading, every round's choice, the reveal, the winner and the way out.
// With QUORVEL_TEST_PNG_DIR set it saves the screen at load, mid-round,
// reveal and end.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

#include "src/Games/Scene/GamePieceAnimation.h"
#include "src/Games/Scene/GameScene.h"
#include "src/Games/Scene/InGamePopupPanel.h"
#include "src/Games/Template/Game/TemplateGameManager.h"
#include "src/Games/Template/Game/TemplateMatchStarter.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Requests/GetGameDataRequest.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/StateData.h"
#include "support/LocalServerProcess.h"
#include "tests/src/Games/Template/TemplateMatchFixture.h"

using namespace TemplateMatchTests;

namespace {
// Starts a live template-game match against the local server and finds its
// manager; empty when the start fails or no manager comes.
Engine::Ref<TemplateGameManager> StartLiveMatch(Engine::TestHost& host) {
    if (!host.Run(
            Games::TemplateGame::TemplateMatchStarter::Start(Common::Networking::UserPlaySessionType::live),
            10))
        return {};
    TemplateGameManager* manager = nullptr;
    host.RunUntil(
        [&] { return (manager = Engine::GameObject::FindObjectOfType<TemplateGameManager>()) != nullptr; },
        5);
    return manager;
}
}  // namespace

void TemplateMatchFixture::PlayWholeMatch(const std::function<void(Engine::Vector2)>& tap,
                                          const std::string& shots) {
    Engine::Ref<TemplateGameManager> match = StartLiveMatch(host);
    ASSERT_TRUE(match) << "a live match started and its manager came";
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
    Engine::Ref<TemplateGameManager> match = StartLiveMatch(host);
    ASSERT_TRUE(match) << "a live match started and its manager came";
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

// A match-up opened again once its first round is over shows that round
// again at five times normal speed: the option panel offering the
// opponent's choice grows in a fifth of its time, and the speed is normal
// again once the load is over, for the reveal that follows the press.
TEST_F(TemplateMatchFixture, AMatchUpReopenedOnItsSecondRoundReshowsTheFirstFiveTimesFaster) {
    using Games::Common::InGamePopupPanel;
    const auto challenge = Common::Networking::UserPlaySessionType::challenge;
    ASSERT_TRUE(host.Run(Games::TemplateGame::TemplateMatchStarter::Start(challenge), 10));
    auto findManager = [&] {
        Engine::Ref<TemplateGameManager> found;
        host.RunUntil(
            [&] {
                found = Engine::GameObject::FindObjectOfType<TemplateGameManager>();
                return static_cast<bool>(found);
            },
            10);
        return found;
    };
    auto match = findManager();
    ASSERT_TRUE(match);
    ASSERT_TRUE(host.RunUntil([&] { return match && match->CanInteract; }, 30));
    const Engine::Vector3 at = match->buttons.front()->GetGameObject().GetTransform().Position();
    Engine::EventSystem::Click({at.x, at.y});
    ASSERT_TRUE(host.RunUntil(
        [&] {
            return match && match->OptionPanel().buttonText == "Back to Matchups" &&
                   Logged("Data Response: OkNoChange");
        },
        60))
        << "the turn is played and the player waits for the opponent";
    const auto active = *Common::StateData::ActiveGameData;
    match->PressOptionPanelButton();
    ASSERT_TRUE(host.RunUntil(
        [] { return Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell; }, 30));

    // The bot moves while the player is away.
    using Record = TemplateGameManager::Record;
    auto read = [&] {
        return host.Run(
            api->ExecuteRequest(std::make_shared<Common::Networking::Requests::GetGameDataRequest<Record>>(
                *active.LoadedGameId)));
    };
    for (int i = 0; i < 10 && read().Data.GameStatus.RoundNumber < 2; ++i) {
    }
    ASSERT_GE(read().Data.GameStatus.RoundNumber, 2);

    Common::StateData::ActiveGameData = std::make_shared<Common::Networking::ActiveGameData>(active);
    Engine::Spawn(Common::Navigator::GoToGame("TemplateGame", nullptr));
    match = findManager();
    ASSERT_TRUE(match);
    ASSERT_TRUE(match->optionsPopupPanel && match->optionsPopupPanel->content);
    Engine::Transform& panel = *match->optionsPopupPanel->content;
    // The panel's growth, on both clocks, and the speeds seen meanwhile.
    double startUnscaled = -1, endUnscaled = -1, startScaled = 0, endScaled = 0;
    double speedWhileGrowing = 0;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            if (!match) return false;
            const float grown = panel.LocalScale().x;
            if (startUnscaled < 0 && grown > 0) {
                startUnscaled = Engine::Time::UnscaledTime() - Engine::Time::UnscaledDeltaTime();
                startScaled = Engine::Time::GameTime() - Engine::Time::DeltaTime();
                speedWhileGrowing = Engine::Time::TimeScale();
            }
            if (startUnscaled >= 0 && endUnscaled < 0 && grown >= 1) {
                endUnscaled = Engine::Time::UnscaledTime();
                endScaled = Engine::Time::GameTime();
            }
            return match->OptionPanel().buttonText == "See Opponent's Choice" && endUnscaled >= 0 &&
                   Engine::Time::TimeScale() == 1;
        },
        30))
        << "the panel offers the opponent's choice, and the load ends at normal speed";
    Shot("matchup-opponents-choice");
    EXPECT_EQ(speedWhileGrowing, 5);
    const double frame = 1.0 / 60;
    EXPECT_NEAR(endScaled - startScaled, InGamePopupPanel::SCALE_TIME, 5 * frame)
        << "the growth takes its own time on the scaled clock";
    EXPECT_LE(endUnscaled - startUnscaled, InGamePopupPanel::SCALE_TIME / 5 + frame)
        << "and a fifth of it on the player's";

    match->PressOptionPanelButton();
    int revealedAtNormalSpeed = 0, revealedFaster = 0;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            if (!match) return false;
            (Engine::Time::TimeScale() == 1 ? revealedAtNormalSpeed : revealedFaster)++;
            return match->RoundNumber() >= 2 && match->CanInteract;
        },
        60))
        << "the first round is revealed and the second one opens";
    EXPECT_GT(revealedAtNormalSpeed, 0);
    EXPECT_EQ(revealedFaster, 0);
    EXPECT_FALSE(Logged("RecoverGame"));
}

// The HUD's prize reads "EVENT" for a match of an ad-hoc event and, when the
// match names none (a replay from the recent games), for a tournament style;
// any other match shows its money.
TEST_F(TemplateMatchFixture, ThePrizeReadsAsAnEventsForAnEventOrATournamentStyle) {
    Common::Services::ServiceLocator::Bind<Common::Services::CurrencyService>(
        std::make_shared<Common::Services::CurrencyService>());
    Engine::Ref<TemplateGameManager> match = StartLiveMatch(host);
    ASSERT_TRUE(match) << "a live match started and its manager came";
    ASSERT_TRUE(host.RunUntil([&] { return match && match->CanInteract; }, 20));
    ASSERT_TRUE(match->gameHud && match->gameHud->prizeAmount && match->gameHud->prizeAmount->prizeText);
    using Games::Common::GameStyle;
    struct Case {
        std::optional<std::string> adhocEventId;
        GameStyle style;
        bool reads_event;
    };
    const Case cases[] = {
        {std::string("event-1"), GameStyle::Live, true},
        {std::nullopt, GameStyle::Tournament, true},
        {std::string(), GameStyle::QuickFireTourney, true},
        {std::nullopt, GameStyle::SeasonTourney, true},
        {std::nullopt, GameStyle::Live, false},
        {std::string(), GameStyle::Unknown, false},
    };
    auto& active = Common::StateData::ActiveGameData;
    ASSERT_TRUE(active);
    for (const auto& c : cases) {
        active->AdhocSpecialEventId = c.adhocEventId;
        active->GameStyle = c.style;
        host.Run(match->RemoveInstructions(), 5);
        const std::string shown = match->gameHud->prizeAmount->prizeText->GetText();
        EXPECT_EQ(shown.find("EVENT") != std::string::npos, c.reads_event)
            << "style " << static_cast<int>(c.style) << " event id '" << c.adhocEventId.value_or("(none)")
            << "' shows " << shown;
    }
}

// The match's first look: the player panels wait hidden for the record, the
// banner and the cabinet art stand in the centre, the round backgrounds are
// put away and the waiting dots come in at the player's timer.
TEST_F(TemplateMatchFixture, BeginningAMatchHidesThePanelsAndPlacesTheBannerTheArtAndTheDots) {
    Engine::Ref<TemplateGameManager> match = StartLiveMatch(host);
    ASSERT_TRUE(match) << "a live match started and its manager came";
    // Once the match runs, its panels are shown, the art has left and the
    // dots are away: the beginning puts each back as the match starts.
    ASSERT_TRUE(host.RunUntil([&] { return match && match->CanInteract; }, 20));
    ASSERT_TRUE(match->gameHud->playerHud && match->gameHud->opponentHud);
    ASSERT_TRUE(match->CenterScreenPoint && match->instructionBackground);
    match->instructionBackground->GetGameObject().GetTransform().SetPosition({1, 2, 0});
    match->sharedCentralText->GetGameObject().GetTransform().SetPosition({3, 4, 0});
    match->sharedCentralText->SetEnabled(false);
    match->waitingDots->GetGameObject().GetTransform().SetLocalPosition({5, 6, 0});
    for (auto* b : {match->winBackground.Get(), match->lossBackground.Get()})
        if (b) b->SetEnabled(true);

    host.Run(match->BeginGame(), 5);
    host.RunFrames(2);  // the dots' in-animation starts
    EXPECT_FALSE(match->gameHud->playerHud->GetGameObject().ActiveSelf());
    EXPECT_FALSE(match->gameHud->opponentHud->GetGameObject().ActiveSelf());
    const Engine::Vector3 centre = match->CenterScreenPoint->Position();
    auto near = [](Engine::Vector3 a, Engine::Vector3 b) {
        return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f;
    };
    EXPECT_TRUE(match->sharedCentralText->GetGameObject().ActiveSelf());
    EXPECT_TRUE(near(match->sharedCentralText->GetGameObject().GetTransform().Position(), centre));
    EXPECT_TRUE(match->instructionBackground->GetGameObject().ActiveSelf());
    EXPECT_TRUE(near(match->instructionBackground->GetGameObject().GetTransform().Position(), centre));
    for (auto* b : {match->winBackground.Get(), match->lossBackground.Get()})
        if (b) EXPECT_FALSE(b->GetGameObject().ActiveSelf());
    EXPECT_TRUE(
        near(match->waitingDots->GetGameObject().GetTransform().LocalPosition(), match->PlayerTimerPoint()));
    EXPECT_TRUE(match->waitingDots->IsPlaying());
    if (match->centerSubtext) {
        EXPECT_FALSE(match->centerSubtext->GetGameObject().ActiveSelf());
        ASSERT_TRUE(match->centerSubtext->Text());
        EXPECT_EQ(match->centerSubtext->Text()->FontSize(), 15);
    }
}
