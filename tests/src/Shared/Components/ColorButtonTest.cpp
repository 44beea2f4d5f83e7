// The coloured buttons: the colour set each pointer state paints, the
// derived pressed and disabled colours, the one-second click guard on the
// virtual clock, the gradient button's waiting state and the toggle knob.

#include <gtest/gtest.h>

#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Components/Buttons/ImageLabelButton.h"
#include "src/Shared/Components/Buttons/LabelButton.h"
#include "src/Shared/Components/Buttons/NoTargetButton.h"
#include "src/Shared/Components/Buttons/ToggleButton.h"
#include "src/Shared/Sequencing/TaskRunner.h"
#include "tests/src/Shared/Components/WidgetsTestSupport.h"

using namespace Quorvel::Common::Components;
using Engine::Color32;
using WidgetsTests::WidgetsTest;

namespace {

// Compares what is painted, as bytes, and not the colour set the button holds.
Color32 Shown(const Engine::Graphic& g) {
    return Color32::From(g.GetColor());
}

// One image button with a single colour, a tap sound and a counter for the clicks that get through
// the guard.
struct ButtonTest : WidgetsTest {
    ImageButton* button = nullptr;
    int clicks = 0;
    Engine::Subscription sub;
    ButtonTest() {
        button = ImageButton::Create(canvas, "Button", {200, 80});
        button->sharedData = std::make_shared<AppButtonSO>(AppButtonSO{"tap"});
        // One entry is enough: the pressed and disabled sets are derived from it.
        button->DefaultColors = {{200, 100, 50, 255}};
        sub = button->OnClick().Add([this] { ++clicks; });
        Frames(1);  // Start paints the default set
    }
};

}  // namespace

TEST(ColorButtonColours, PressedAndDisabledColoursFollowTheFirstDefaultColour) {
    struct Case {
        Color32 color;
        Color32 pressed;
        Color32 disabled;
    };
    // Pressed: 13 % of the way to opaque black. Disabled: the average of the
    // three channels (never their wrapped sum) at alpha 50.
    const Case cases[] = {
        {{200, 100, 50, 255}, {174, 87, 44, 255}, {116, 116, 116, 50}},
        {{100, 100, 100, 255}, {87, 87, 87, 255}, {100, 100, 100, 50}},
        {{255, 255, 255, 255}, {222, 222, 222, 255}, {255, 255, 255, 50}},
        {{8, 207, 180, 0}, {7, 180, 157, 33}, {131, 131, 131, 50}},
    };
    for (const auto& c : cases) {
        // Darken rounds to the nearest: 50 x 0.87 = 43.5 gives 44. Alpha moves towards 255 as
        // well, so 0 becomes 0.13 x 255 = 33. The cast prints the red byte as a number, not as a
        // character.
        EXPECT_EQ(ColorButtonBase::Darken(c.color, 0.13f), c.pressed) << int(c.color.r);
        // Grey cuts the average: (200 + 100 + 50) / 3 = 116.7 gives 116. In the last case the sum
        // is 395, which would wrap to 139 in a byte and give 46 instead of 131.
        EXPECT_EQ(ColorButtonBase::Grey(c.color, 50), c.disabled) << int(c.color.r);
    }
}

TEST_F(ButtonTest, EachPointerStatePaintsItsColourSet) {
    auto& image = *button->Target;
    const Color32 normal{200, 100, 50, 255}, pressed{174, 87, 44, 255}, disabled{116, 116, 116, 50};
    EXPECT_EQ(Shown(image), normal);
    Down(*button);
    EXPECT_EQ(Shown(image), pressed);
    Exit(*button);  // slid off
    EXPECT_EQ(Shown(image), normal);
    // Sliding off changes the paint but not the press, which is why coming back on paints the
    // pressed colour again.
    EXPECT_TRUE(button->IsDown());
    Enter(*button);  // slid back on
    EXPECT_EQ(Shown(image), pressed);
    Exit(*button);
    Up(*button);  // released outside
    EXPECT_EQ(Shown(image), normal);
    EXPECT_FALSE(button->IsDown());

    button->SetInteractive(false);
    EXPECT_EQ(Shown(image), disabled);
    Down(*button);
    Enter(*button);
    Exit(*button);
    Click(*button);
    EXPECT_EQ(Shown(image), disabled) << "a non-interactive button ignores the pointer";
    EXPECT_FALSE(button->IsDown());
    // The pointer is refused before the sound, so a disabled button is silent too.
    EXPECT_TRUE(taps->oneShots.empty());
    EXPECT_EQ(clicks, 0);

    button->SetDisabledAlpha(120);  // re-derived, not repainted
    EXPECT_EQ(Shown(image), disabled);
    // Sets the value it already has: the call repaints all the same, and that is how the new alpha
    // comes to be seen.
    button->SetInteractive(false);
    EXPECT_EQ(Shown(image), (Color32{116, 116, 116, 120}));

    // With the flag off a non-interactive button keeps its normal paint.
    button->DisabledColorsOnNoninteractive = false;
    button->SetInteractive(false);
    EXPECT_EQ(Shown(image), normal);

    // An empty set is ignored, so a button cannot lose its colours this way.
    button->SetColors({});
    EXPECT_EQ(button->DefaultColors, (ButtonColors{normal}));
}

TEST_F(ButtonTest, TheClickGuardDropsTapsWithinASecondOfAnAcceptedOne) {
    Click(*button);
    host.RunFor(0.5);
    Click(*button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps->oneShots, (std::vector<std::string>{"tap", "tap"})) << "both taps sound";
    // Had the dropped tap at 0.5 s restarted the guard, this one would come only 0.7 s later and
    // be dropped too. The second therefore runs from the last accepted tap.
    host.RunFor(0.7);  // 1.2 s after the first tap
    Click(*button);
    EXPECT_EQ(clicks, 2);

    // The guard follows real time, not the game's time scale.
    Engine::Time::SetTimeScale(0);
    // 0.5 s after the accepted tap the guard still holds, and at 1.1 s it has run out, although
    // game time stands still throughout.
    host.RunFor(0.5);
    Click(*button);
    EXPECT_EQ(clicks, 2);
    host.RunFor(0.6);
    Click(*button);
    EXPECT_EQ(clicks, 3);
    // The time scale is global, so it is put back for the tests that follow.
    Engine::Time::SetTimeScale(1);
}

TEST_F(WidgetsTest, LabelIndexesBeyondTheOneEntrySetsKeepTheirColour) {
    auto* b = ImageLabelButton::Create(canvas, "Pill", {200, 80});
    // Points the label at the second colour. The derived pressed set has a single entry, so a
    // press finds nothing at index 1 and has to leave the label as it is.
    b->ColorIndex = 1;
    Frames(1);
    b->SetColors({{10, 20, 30, 255}, {250, 240, 230, 255}});
    EXPECT_EQ(Shown(*b->TextField), (Color32{250, 240, 230, 255}));
    Down(*b);
    // The first colour darkened: 10, 20 and 30 times 0.87 are 8.7, 17.4 and 26.1.
    EXPECT_EQ(Shown(*b->Target), (Color32{9, 17, 26, 255}));
    EXPECT_EQ(Shown(*b->TextField), (Color32{250, 240, 230, 255}));
    b->SetLabel("Daily");
    EXPECT_EQ(b->Label(), "Daily");

    auto* label = LabelButton::Create(canvas, "Tab", {200, 80});
    label->SetLabel("Weekly");
    EXPECT_EQ(label->Target->GetText(), "Weekly");
    // Here the text itself is the target, so the first colour of the set paints the label.
    label->SetColors({{1, 2, 3, 255}});
    EXPECT_EQ(Shown(*label->Target), (Color32{1, 2, 3, 255}));
}

TEST_F(WidgetsTest, AButtonWithoutColoursStillSoundsAndGuards) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>("Plain", canvas);
    // A button with nothing to paint: press state, sound and guard must work without any colours.
    auto* b = go->AddComponent<NoTargetButton>();
    b->sharedData = std::make_shared<AppButtonSO>(AppButtonSO{"tap"});
    int clicks = 0;
    auto sub = b->OnClick().Add([&] { ++clicks; });
    Frames(1);
    Down(*b);
    EXPECT_TRUE(b->IsDown());
    Up(*b);
    Click(*b);
    // Comes with no time passed since the accepted click: it sounds but is not counted.
    Click(*b);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps->oneShots.size(), 2u);
    b->RemoveAllListeners();
    // Past the guard, so the click that follows is missing from the count because of the removed
    // listener alone.
    host.RunFor(1.1);
    Click(*b);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, GradientButtonSetsAndWaitingState) {
    auto* b = GradientButton::Create(canvas, "Play");
    Frames(1);
    b->SetColors({{200, 100, 50, 255}, {100, 100, 100, 255}, {255, 255, 255, 255}});
    // The second colour is darkened by only 3 %, from 100 to 97, and the third is not darkened at
    // all.
    EXPECT_EQ(b->PressedColors, (ButtonColors{{174, 87, 44, 255}, {97, 97, 97, 255}, {255, 255, 255, 255}}));
    EXPECT_EQ(b->DisabledColors,
              (ButtonColors{{116, 116, 116, 50}, {100, 100, 100, 100}, {255, 255, 255, 50}}));
    b->SetDisabledAlpha(200);  // the second colour's doubled alpha stays within a byte
    b->SetColors({{200, 100, 50, 255}, {100, 100, 100, 255}, {255, 255, 255, 255}});
    // Doubling 200 gives 400, which would wrap to 144 in a byte; it is held at 255 instead.
    EXPECT_EQ(b->DisabledColors[1], (Color32{100, 100, 100, 255}));
    b->SetDisabledAlpha(50);
    b->SetColors({{200, 100, 50, 255}, {100, 100, 100, 255}, {255, 255, 255, 255}});
    b->SetColors({{1, 1, 1, 255}});  // fewer than three: nothing
    EXPECT_EQ(b->DefaultColors.size(), 3u);
    Down(*b);
    // A press has to reach the gradient that is drawn, not only the button's colour sets.
    EXPECT_EQ(b->Target->GradientColors[0], (Color32{174, 87, 44, 255}).ToColor());
    Up(*b);

    // A disabled button that waits comes back disabled.
    b->SetInteractive(false);
    // The wait keeps the button's own interactive state apart from the one in force, so the two
    // can differ until the wait ends.
    b->SetWaiting(true);
    EXPECT_FALSE(b->Interactive());
    b->SetInteractive(true);  // ignored while waiting, remembered
    EXPECT_FALSE(b->Interactive());
    host.RunFor(0.3);
    EXPECT_NEAR(b->CanvasGroup()->Alpha(), 0.5f, 1e-4f);
    b->SetWaiting(false);
    EXPECT_TRUE(b->Interactive()) << "asked for during the wait";
    host.RunFor(0.3);
    EXPECT_NEAR(b->CanvasGroup()->Alpha(), 1.0f, 1e-4f);

    b->SetInteractive(false);
    b->SetWaiting(true);
    // Ends the wait before any frame has run, so the state must come back without help from the
    // fade.
    b->SetWaiting(false);
    EXPECT_FALSE(b->Interactive()) << "leaving the wait restores the button's own state";

    // Inactive in the hierarchy: no fade, still non-interactive.
    b->SetInteractive(true);
    // Hidden before the wait begins: the alpha stays at 1, but the wait itself still takes effect.
    b->GetGameObject().SetActive(false);
    b->SetWaiting(true);
    host.RunFor(0.3);
    EXPECT_NEAR(b->CanvasGroup()->Alpha(), 1.0f, 1e-4f);
    EXPECT_FALSE(b->Interactive());
    b->SetWaiting(false);
    EXPECT_TRUE(b->Interactive());
}

// The waiting fade belongs to the button: hidden midway it takes the fade's
// end at once, destroyed midway the fade stops without touching it.
struct WaitFadeCase {
    const char* name;
    bool waiting;  // into the wait (to 0.5) or out of it (back to 1)
    bool destroy;  // else hidden
    // GoogleTest finds this by name and prints the case's name in its messages instead of the raw
    // bytes.
    friend void PrintTo(const WaitFadeCase& c, std::ostream* os) { *os << c.name; }
};
struct GradientButtonWaitFade : WidgetsTest, ::testing::WithParamInterface<WaitFadeCase> {};

TEST_P(GradientButtonWaitFade, EndsWithTheButtonMidway) {
    const auto& c = GetParam();
    auto* b = GradientButton::Create(canvas, "Play");
    Frames(1);
    // To leave the wait the button must first be fully in it, so the fade to 0.5 is run to its
    // end.
    if (!c.waiting) {
        b->SetWaiting(true);
        host.RunFor(0.3);
    }
    // Counted before the fade starts, so a higher count at the end means that the fade has been
    // left running.
    const std::size_t running = Quorvel::Common::Sequencing::TaskRunner::RunningCount();
    b->SetWaiting(c.waiting);
    // Long enough for the fade to have begun and too short for it to end. The two asserts stop the
    // test if the alpha is not strictly between 0.5 and 1, as the case would then check nothing.
    host.RunFor(0.05);
    auto* group = b->CanvasGroup();
    ASSERT_GT(group->Alpha(), 0.5f + 1e-3f);
    ASSERT_LT(group->Alpha(), 1.0f - 1e-3f);
    if (c.destroy) {
        Engine::GameObject::Destroy(&b->GetGameObject());
    } else {
        b->GetGameObject().SetActive(false);
        // Checked with no frame in between: hiding the button has to set the final alpha within
        // the same call.
        EXPECT_NEAR(group->Alpha(), c.waiting ? 0.5f : 1.0f, 1e-4f);
    }
    // Longer than the rest of the fade, so a fade still running would touch the destroyed group
    // and show up in the log.
    host.RunFor(0.3);
    EXPECT_FALSE(Logged("has been destroyed"));
    EXPECT_FALSE(Logged("Unhandled exception"));
    EXPECT_LE(Quorvel::Common::Sequencing::TaskRunner::RunningCount(), running) << "the fade still runs";
    // Once the button is destroyed, the group pointer must not be read.
    if (!c.destroy) {
        EXPECT_NEAR(group->Alpha(), c.waiting ? 0.5f : 1.0f, 1e-4f);
        b->GetGameObject().SetActive(true);
        // Showing the button again must neither end the wait nor bring it back.
        EXPECT_EQ(b->Waiting(), c.waiting);
    }
}

INSTANTIATE_TEST_SUITE_P(Midway, GradientButtonWaitFade,
                         ::testing::Values(WaitFadeCase{"IntoTheWaitDestroyed", true, true},
                                           WaitFadeCase{"OutOfTheWaitDestroyed", false, true},
                                           WaitFadeCase{"IntoTheWaitHidden", true, false},
                                           WaitFadeCase{"OutOfTheWaitHidden", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetsTest, ToggleKnobSnapsWithForceAndSlidesWithout) {
    auto* track = Engine::GameObject::Create<Engine::RectTransform>("Track", canvas);
    track->GetTransformAs<Engine::RectTransform>()->SetSizeDelta({120, 60});
    auto* background = track->AddComponent<Engine::Image>();
    auto* knobObject = Engine::GameObject::Create<Engine::RectTransform>("Knob", track);
    auto* knob = knobObject->GetTransformAs<Engine::RectTransform>();
    knob->SetSizeDelta({50, 50});
    // Anchor and pivot start at the left edge, the unselected side. Selecting moves both to the
    // right edge.
    knob->SetAnchors({0, 0.5f}, {0, 0.5f});
    knob->SetPivot({0, 0.5f});
    auto* toggle = track->AddComponent<ToggleButton>();
    toggle->Target = knobObject->AddComponent<Engine::Image>();
    toggle->BackgroundElement = background;
    toggle->Padding = 5;

    toggle->SetSelected(false, false);  // unchanged: nothing starts
    host.RunFor(0.5);
    EXPECT_EQ(knob->AnchoredPosition().x, 0);

    toggle->SetSelected(true, true);
    EXPECT_EQ(knob->AnchorMin(), (Engine::Vector2{1, 0.5f}));
    EXPECT_EQ(knob->Pivot(), (Engine::Vector2{1, 0.5f}));
    // The padding counts inwards from the edge the knob is at: -5 from the right when selected, 5
    // from the left when not.
    EXPECT_EQ(knob->AnchoredPosition(), (Engine::Vector2{-5, 0}));
    EXPECT_EQ(Shown(*background), (Color32{76, 217, 100, 255}));

    toggle->SetSelected(false, false);
    // Part of the way through the slide, so the anchor must be clear of both ends; a snap would
    // already be at 0.
    host.RunFor(0.15);
    EXPECT_GT(knob->AnchorMin().x, 0.05f);
    EXPECT_LT(knob->AnchorMin().x, 0.95f);
    host.RunFor(0.3);
    // Compared exactly: the slide has to finish on its end values and not merely close to them.
    EXPECT_EQ(knob->AnchorMin(), (Engine::Vector2{0, 0.5f}));
    EXPECT_EQ(knob->AnchoredPosition(), (Engine::Vector2{5, 0}));
    EXPECT_EQ(Shown(*background), (Color32{0, 0, 0, 64}));
}
