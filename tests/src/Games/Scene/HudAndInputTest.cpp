// The HUD panels, the value button, the option panel and the waiting dots:
// bar shares, idempotent animations, taps with the input flag off, and one
// selection per showing of the panel.

#include <gtest/gtest.h>

#include "engine/scene/Templates.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Games/Scene/GameButton.h"
#include "src/Games/Scene/GameHud.h"
#include "src/Games/Scene/GameManagerSO.h"
#include "src/Games/Scene/GamePieceAnimation.h"
#include "src/Games/Scene/GameSceneArt.h"
#include "src/Games/Scene/HudWidgets.h"
#include "src/Games/Scene/InGamePopupPanel.h"
#include "src/Games/Scene/PlayerHud.h"
#include "src/Games/Scene/PrizeSO.h"
#include "tests/src/Games/Scene/SceneTestSupport.h"

using namespace Quorvel::Games::Common;
using Quorvel::Common::AnimationTriggers;
using SceneTests::SceneTest;

namespace {

// Fixture around the real HUD template, so the tests also cover how its panels, labels and bars
// are wired. The panels belong to the root and go with it.
class HudTest : public SceneTest {
protected:
    HudTest() {
        GameSceneArt::Register();
        root = Engine::Templates::Instantiate("Games/GameHud");
        hud = root->GetComponent<GameHud>();
    }
    ~HudTest() override { Engine::GameObject::DestroyImmediate(root); }
    // The bar is filled by scaling it sideways, so its x scale is the share shown.
    float Fill(PlayerHud* p) const { return p->scoreFill->LocalScale().x; }

    Engine::GameObject* root;
    GameHud* hud;
};

}  // namespace

TEST_F(HudTest, TheBarFillsWithTheScoresShareOfTheTotalAndNeverDividesByZero) {
    // The share is score / total, held between 0 and 1: 12 of 10 gives 1 and -2 of 10 gives 0. A
    // total of zero or less gives an empty bar without dividing.
    struct Row {
        int total, score;
        float share;
    } rows[] = {{10, 4, 0.4f}, {10, 12, 1}, {0, 3, 0}, {0, 0, 0}, {-5, 2, 0}, {10, -2, 0}, {7, 7, 1}};
    PlayerHud* panel = hud->playerHud.Get();
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.score << "/" << r.total);
        // The total comes first, because setting the score is what moves the bar.
        panel->SetTotalScore(r.total);
        panel->SetPlayerScore(r.score);
        Seconds(0.3);
        EXPECT_NEAR(Fill(panel), r.share, 1e-4f);
        // The label shows the score as given, even where the bar is held at its limit.
        EXPECT_EQ(panel->scoreText->GetText(), std::to_string(r.score));
    }
    panel->SetTotalScore(10);
    panel->SetPlayerScore(5);
    Seconds(0.3);
    // Five of twenty would be 0.25. The bar stays at 0.5 until a score is set again.
    panel->SetTotalScore(20);
    Seconds(0.3);
    EXPECT_NEAR(Fill(panel), 0.5f, 1e-4f) << "a new total alone leaves the bar";
    EXPECT_EQ(panel->scoreText->GetText(), "5");
}

// A score as large as a record can hold stays on one line inside its box,
// no taller than a small one, so it stays below the user name, on both panels.
TEST_F(HudTest, AnyScoreStaysOnOneLineInItsBoxBelowTheName) {
    for (PlayerHud* panel : {hud->playerHud.Get(), hud->opponentHud.Get()}) {
        panel->SetUsernameText("localplayer");
        float oneDigitHeight = 0;
        // Seven has to come first, because its height is the measure for the others. The lowest
        // int is written as a subtraction because its digits alone do not fit an int, and with its
        // sign it is the longest text.
        for (int score : {7, 123456, 2147483647, -2147483647 - 1}) {
            SCOPED_TRACE(::testing::Message() << score);
            panel->SetPlayerScore(score);
            Seconds(0.1);
            Engine::Text& label = *panel->scoreText;
            auto* box = label.GetGameObject().GetTransformAs<Engine::RectTransform>();
            EXPECT_EQ(label.Layout().lines.size(), 1u);
            EXPECT_LE(label.RenderedSize().x, box->Size().x + 0.5f);
            EXPECT_LE(label.RenderedSize().y, box->Size().y + 0.5f);
            // No taller than a one-digit score: it never grows up over the name.
            if (score == 7) oneDigitHeight = label.RenderedSize().y;
            EXPECT_LE(label.RenderedSize().y, oneDigitHeight + 0.5f) << "the score is drawn over the name";
        }
    }
}

TEST_F(HudTest, InitLeavesBothPanelsEmptyAndTheOptionsAndScrimHidden) {
    // Fills in and shows what Init has to clear, so the checks below cannot pass on a fresh HUD's
    // defaults.
    hud->SetPlayerNames("ann", "bob");
    hud->playerHud->SetPlayerScore(3);
    hud->prizeAmount->SetText("$5");
    hud->EnableScrim();
    hud->EnableGameOptions();
    hud->Init();
    // The score set above started moving the bar. Waiting shows that this movement does not fill
    // the bar again after Init.
    Seconds(0.3);
    for (PlayerHud* p : {hud->playerHud.Get(), hud->opponentHud.Get()}) {
        EXPECT_EQ(p->currentScore, 0);
        EXPECT_EQ(p->totalScore, 0);
        EXPECT_EQ(p->playerUsernameText->GetText(), "");
        EXPECT_FLOAT_EQ(Fill(p), 0);
    }
    EXPECT_EQ(hud->prizeAmount->prizeText->GetText(), "");
    EXPECT_FALSE(hud->gameOptions->GetGameObject().ActiveSelf());
    EXPECT_FALSE(hud->scrim->GetGameObject().ActiveSelf());
}

TEST_F(HudTest, TheLockedInTabSlidesOutOnceAndBackOnce) {
    PlayerHud* p = hud->playerHud.Get();
    p->LockedInAnimateIn();
    Seconds(0.3);
    EXPECT_NEAR(p->lockedInPanel->AnchoredPosition().y, PlayerHud::TAB_OUT.y, 1e-3f);
    p->lockedInPanel->SetAnchoredPosition({0, -7});  // a second slide-out would snap it to 0 first
    p->LockedInAnimateIn();
    Seconds(0.3);
    // The tab is still where the test put it, so the second call did not start a new slide.
    EXPECT_NEAR(p->lockedInPanel->AnchoredPosition().y, -7, 1e-3f);
    p->LockedInAnimateOut();
    Seconds(0.3);
    EXPECT_NEAR(p->lockedInPanel->AnchoredPosition().y, 0, 1e-3f);
    p->lockedInPanel->SetAnchoredPosition({0, -3});
    p->LockedInAnimateOut();
    Seconds(0.3);
    EXPECT_NEAR(p->lockedInPanel->AnchoredPosition().y, -3, 1e-3f) << "a tab that is in stays put";
}

TEST_F(HudTest, ThePrizeLabelFadesInAndShowsTheReplayBannerOnlyForReplays) {
    for (bool replay : {false, true}) {
        SCOPED_TRACE(replay);
        PrizeAmount* prize = hud->prizeAmount.Get();
        // Set back for each pass, so a banner or opacity left from the pass before cannot decide
        // the result.
        prize->replayBanner->SetActive(false);
        prize->canvasGroup->SetAlpha(0);
        prize->AnimateIn(replay);
        Seconds(0.4);
        EXPECT_FLOAT_EQ(prize->canvasGroup->Alpha(), 1);
        EXPECT_EQ(prize->replayBanner->ActiveSelf(), replay);
    }
}

namespace {

// Fixture with a button made by hand from the parts it needs: an animation on a child object and a
// text below that. No template or art has to be registered.
class ButtonTest : public SceneTest {
protected:
    ButtonTest() {
        root = Engine::GameObject::Create("Button");
        button = root->AddComponent<GameButton>();
        auto* mover = Engine::GameObject::Create("AnimMover", root);
        button->myAnimController = GamePieceAnimation::Attach(mover);
        button->iconText = Engine::GameObject::Create("Text", mover)->AddComponent<Engine::Text>();
    }
    ~ButtonTest() override { Engine::GameObject::DestroyImmediate(root); }
    // How many animations of one kind are in progress, which tells a skipped animation from one
    // that was played again.
    std::size_t Running(AnimationTriggers t) const { return button->myAnimController->RunningCount(t); }

    Engine::GameObject* root;
    GameButton* button;
};

}  // namespace

TEST_F(ButtonTest, ATapCountsOnlyWithInputOnButAProgrammaticPressAlways) {
    std::vector<int> clicks;
    // This leaves input off, so the tap below is ignored. PressedAction does not look at that flag
    // and calls the handler directly.
    button->Init(7, true, false, {10, 20, 0}, [&](GameButton& b) { clicks.push_back(b.ButtonValue()); });
    EXPECT_EQ(button->iconText->GetText(), "7");
    EXPECT_FLOAT_EQ(root->GetTransform().Position().x, 10);
    Engine::PointerEventData tap;
    button->OnPointerDown(tap);
    EXPECT_TRUE(clicks.empty());
    button->PressedAction();
    EXPECT_EQ(clicks, std::vector<int>{7});
    button->SetInputEnabled(true);
    button->OnPointerDown(tap);
    EXPECT_EQ(clicks, (std::vector<int>{7, 7}));
    button->ChangeValue(-1, true);
    // The value changes even though the label does not, so code must read the choice from
    // ButtonValue and not from the text.
    EXPECT_EQ(button->ButtonValue(), -1);
    EXPECT_EQ(button->iconText->GetText(), "7") << "a hidden choice does not write a number";
}

TEST_F(ButtonTest, ShowingTwicePlaysOnceAndReconnectChoosesItsAnimations) {
    bool on = false;
    button->AnimateOn()->Then([&] { on = true; });
    bool second = false;
    button->AnimateOn()->Then([&] { second = true; });
    EXPECT_EQ(Running(AnimationTriggers::AnimateIn), 1u);
    // One frame is enough for a tween with nothing in it to complete, while the first show is
    // still moving.
    Frames(1);
    EXPECT_TRUE(second) << "the second show is an empty tween";
    Seconds(0.5);
    EXPECT_TRUE(on);

    bool done = false;
    // With true as its first argument, the button is on and enabled at once, while its two
    // animations play one after the other.
    button->Reconnect(true, true)->Then([&] { done = true; });
    EXPECT_TRUE(button->isOn);
    EXPECT_TRUE(button->IsButtonEnabled());
    Seconds(1);
    EXPECT_TRUE(done) << "Activate, then AnimateIn";

    // Turning the button off replaces the show animation, so the two do not run together on the
    // same object.
    button->Reconnect(false, true);
    EXPECT_FALSE(button->isOn);
    EXPECT_FALSE(button->IsButtonEnabled());
    EXPECT_EQ(Running(AnimationTriggers::Deactivate), 1u);
    EXPECT_EQ(Running(AnimationTriggers::AnimateIn), 0u);
    Seconds(1);
}

namespace {

// Fixture around the real popup template, giving each test a panel that has not been shown yet.
class PopupTest : public SceneTest {
protected:
    PopupTest() {
        GameSceneArt::Register();
        root = Engine::Templates::Instantiate("Games/PopupPanel");
        popup = root->GetComponent<InGamePopupPanel>();
    }
    ~PopupTest() override { Engine::GameObject::DestroyImmediate(root); }
    Engine::GameObject* root;
    InGamePopupPanel* popup;
};

}  // namespace

TEST_F(PopupTest, TheButtonWakesAfterThePanelIsInAndOnePressEndsTheSelection) {
    EXPECT_FALSE(popup->ButtonInteractive());
    EXPECT_FALSE(popup->messageTopText->GetGameObject().ActiveSelf());
    // A text that is not empty also shows the options area, and the empty text set near the end
    // hides it again.
    popup->SetButtonText("Rematch");
    EXPECT_TRUE(popup->options->ActiveSelf());
    popup->AnimateIn();
    popup->AnimateIn();  // keeps the first selection
    bool selected = false;
    // The lambda takes its values as parameters, because captures would be lost with the temporary
    // lambda once the coroutine waits. The bool is held by reference, so it must outlive the
    // coroutine.
    Engine::Spawn([](InGamePopupPanel* p, bool& out) -> Engine::Task<void> {
        out = co_await p->SelectionTask();
    }(popup, selected));
    Seconds(0.1);
    EXPECT_FALSE(popup->ButtonInteractive()) << "usable only 0.2 s after a tween ends";
    // Half a second in all, enough for the panel's tween and the 0.2 seconds after it.
    Seconds(0.4);
    ASSERT_TRUE(popup->ButtonInteractive());
    int handled = 0;
    popup->SetButtonHandler([&] { ++handled; });
    Seconds(0.5);
    popup->button->OnClick().Invoke();
    // Lets the waiting coroutine resume and store its result.
    Frames(1);
    EXPECT_TRUE(selected) << "a press completes the selection, with or without a handler";
    EXPECT_EQ(handled, 1);
    popup->button->OnClick().Invoke();
    EXPECT_EQ(handled, 1) << "the handler is taken by the first press";
    // The first press also switched the button off. Invoking the event directly gets past that,
    // which is how the second press could be tried.
    EXPECT_FALSE(popup->ButtonInteractive());
    popup->SetButtonText("");
    EXPECT_FALSE(popup->options->ActiveSelf());
    popup->AnimateOut();
    Seconds(0.3);
    EXPECT_FALSE(popup->IsActive);
}

// Every text a match puts on the panel's button stays inside the button, on
// one line.
TEST_F(PopupTest, EachButtonTextFitsItsButton) {
    auto* buttonRect = popup->button->GetGameObject().GetTransformAs<Engine::RectTransform>();
    ASSERT_NE(buttonRect, nullptr);
    const Engine::Vector2 button = buttonRect->Size();
    ASSERT_GT(button.x, 0);
    for (const char* text :
         {"See Opponent's Choice", "Back to Matchups", "Back to Events", "NEXT ROUND", "EXIT REPLAY"}) {
        SCOPED_TRACE(text);
        // The label is laid out anew for each text, so the measurements below belong to the
        // current one.
        popup->SetButtonText(text);
        Engine::Text& label = *popup->button->label;
        const auto& layout = label.Layout();
        EXPECT_EQ(layout.lines.size(), 1u);
        EXPECT_LE(label.RenderedSize().x, button.x);
        EXPECT_LE(label.RenderedSize().y, button.y);
        // A lower limit on the drawn size, so a long text cannot pass merely by shrinking until it
        // fits.
        EXPECT_GE(label.RenderedFontSize(), 24) << "still readable";
    }
}

// Pins the values a match gets when nothing overrides them. Whoever changes a default has to
// change it here as well.
TEST(Tunables, FreshAssetsHoldTheirDefaults) {
    const GameManagerSO so;
    EXPECT_EQ(so.ApiRequestTimeoutInSeconds, 2);
    EXPECT_EQ(so.MaxEventRetries, 5);
    EXPECT_FLOAT_EQ(so.TimeToShowCenterText, 1);
    EXPECT_FLOAT_EQ(so.TimeToHoldEndGame, 0.35f);
    EXPECT_FLOAT_EQ(so.MinReconnectTime, 1);
    EXPECT_FLOAT_EQ(so.HUDSetupDelay, 0.3f);
    EXPECT_FLOAT_EQ(so.ResolveDelay, 0.05f);
    // No start sound is set by default, which is different from an empty name.
    EXPECT_FALSE(so.GameBeginSFX.has_value());
    const PrizeSO prize;
    EXPECT_EQ(prize.MaxPrizeTextures, 5);
    EXPECT_FLOAT_EQ(prize.TimeToDropTokens, 1.5f);
    EXPECT_FLOAT_EQ(prize.TimeToMoveToHud, 1);
    EXPECT_FLOAT_EQ(prize.TimeToSpread, 1);
    EXPECT_FLOAT_EQ(prize.TokenDropSpeed, 2);
    EXPECT_FLOAT_EQ(prize.DelayBetweenTokenDrop, 0.1f);
    EXPECT_FLOAT_EQ(prize.YSpaceBewteenPrizes, -0.3f);
    EXPECT_FLOAT_EQ(prize.LocalYSpaceBetweenPrizes, 5);
    EXPECT_FLOAT_EQ(prize.SpawnRectExtents.x, 1);
    EXPECT_FLOAT_EQ(prize.SpawnRectExtents.y, 1);
    EXPECT_FLOAT_EQ(prize.OriginalParticleScale.x, 0.8f);
    // Zero alpha, so the prize text is invisible until something fades it in.
    EXPECT_FLOAT_EQ(prize.DefaultTextColor.a, 0);
    // A tweened particle shrinks from its original 0.8 towards nothing.
    EXPECT_FLOAT_EQ(prize.TweenParticleScale.x, 0);
}
