// The drawn wheel and ring follow their logic: the start button starts a
// spin and is off while it runs, a prize the wheel did not show gets a drawn
// slice, the spin completes only after the landing flash, the disabled look;
// the ring's immediate form and a second Init.

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Reveal/RevealRingView.h"
#include "src/Shared/Components/Shapes/ShapeGraphic.h"
#include "src/Shared/Components/Wheels/PrizeWheelView.h"
#include "tests/src/Shared/Components/ComponentsTestSupport.h"

using namespace Quorvel::Common::Components;
using ComponentsTests::ComponentsTest;
using ComponentsTests::SentRequest;

namespace {

// The base class is constructed before the canvas member, so its set-up is in place when the
// canvas is created. The destructor body runs before the base is torn down, which lets the canvas
// and the views under it go first.
struct WheelViewsTest : ComponentsTest {
    Engine::GameObject* canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
    WheelViewsTest() { canvas->AddComponent<Engine::Canvas>(); }
    ~WheelViewsTest() override {
        // The check keeps a canvas that is already gone from being destroyed a second time.
        if (canvas->IsAlive()) Engine::GameObject::DestroyImmediate(canvas);
    }
    // Calls the click handler directly, with a default event and no hit test, so the press reaches
    // the button even while it is off. Refusing it is then up to the button and the wheel, which
    // is what the tests below rely on.
    static void Press(PrizeWheelView& view) {
        Engine::PointerEventData e;
        static_cast<Engine::IPointerClickHandler&>(view.StartButton()).OnPointerClick(e);
    }
};

}  // namespace

TEST_F(WheelViewsTest, TheStartButtonSpinsOnceAndDrawsANewPrizesSlice) {
    Quorvel::Common::Networking::NWUser user{};
    user.ResetState();
    Quorvel::Common::StateData::SetLastUser(user);
    auto* view = PrizeWheelView::Create(canvas, api, 600);
    auto& wheel = view->Wheel();
    wheel.GetItem = [] { return ComponentsTests::SpinItem(); };
    // The reply awards 75, which is not among the slices 5, 10 and 20. The wheel has to add a
    // fourth slice, at index 3, before it can land on it.
    api->answer = [](const SentRequest&) {
        return std::string(R"({"data":{"account":75,"awardedTokens":75}})");
    };
    wheel.SetSlices({5, 10, 20});
    Frames(1);
    ASSERT_EQ(view->DrawnSlices(), 3);
    EXPECT_EQ(view->SliceLabel(2).GetText(), "20");

    Press(*view);
    Frames(3);
    EXPECT_FALSE(view->StartButton().Interactive()) << "off while the wheel turns";
    Press(*view);
    // The extra second leaves time for the landing flash after the turn; the button only comes
    // back on once both are over.
    Seconds(wheel.spinTime + 1);
    EXPECT_EQ(api->sent.size(), 1u) << "a press during the spin sends nothing";
    ASSERT_EQ(view->DrawnSlices(), 4) << "the prize the wheel did not show has its own slice";
    EXPECT_EQ(view->SliceLabel(3).GetText(), "75");
    // The logic object holds the angle and the view copies it to the drawn part, so the two must
    // agree at rest.
    EXPECT_FLOAT_EQ(view->SpinningRect().LocalRotation(), wheel.Rotation());
    EXPECT_EQ(view->StartButton().Label(), "75");
    EXPECT_TRUE(view->StartButton().Interactive());
    EXPECT_EQ(view->SpinFlash().GetTransform().LocalScale().x, view->endSpinFlashScale)
        << "the landing flash grew";
}

TEST_F(WheelViewsTest, TheSpinCompletesOnlyAfterTheLandingFlash) {
    Quorvel::Common::Networking::NWUser user{};
    user.ResetState();
    Quorvel::Common::StateData::SetLastUser(user);
    auto* view = PrizeWheelView::Create(canvas, api, 600);
    auto& wheel = view->Wheel();
    wheel.GetItem = [] { return ComponentsTests::SpinItem(); };
    api->answer = [](const SentRequest&) {
        return std::string(R"({"data":{"account":10,"awardedTokens":10}})");
    };
    wheel.SetSlices({5, 10});
    bool landed = false;
    int completed = 0;
    wheel.PlayLanding = [&] { landed = true; };
    auto sub = wheel.OnSpinComplete.Add([&] { ++completed; });
    Frames(1);
    Press(*view);
    // Steps one frame at a time so the checks below run right after the frame in which the landing
    // hook fired. The limit of 640 frames makes a wheel that never lands fail at the assertion
    // instead of looping forever.
    for (int i = 0; i < 64 * 10 && !landed; ++i) Frames(1);
    ASSERT_TRUE(landed);
    EXPECT_EQ(completed, 0) << "the flash has only begun";
    // Part way through the flash's fall the spin is still running.
    Seconds(view->endSpinFlashOnsetDuration + view->endSpinFlashDuration / 2);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(view->StartButton().Interactive());
    // The value to land on is held for the whole spin, flash included, and cleared on completion,
    // so it also tells whether a spin is still running.
    EXPECT_TRUE(wheel.ValueToLandOn.has_value());
    // The two waits add up to the onset, the whole fall and 0.1 seconds more, just past the end of
    // the flash.
    Seconds(view->endSpinFlashDuration / 2 + 0.1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(wheel.ValueToLandOn.has_value());
    EXPECT_TRUE(view->StartButton().Interactive());
    EXPECT_FLOAT_EQ(view->SpinFlash().GetTransform().LocalScale().x, view->endSpinFlashScale);
    EXPECT_NEAR(view->SpinFlash().GetColor().a, 0, 1e-3) << "the flash has faded out when the spin ends";
}

TEST_F(WheelViewsTest, ADisabledWheelShowsItsOverlayAndCannotStart) {
    auto* view = PrizeWheelView::Create(canvas, api, 600);
    view->Wheel().SetSlices({5, 10});
    view->Disable();
    Frames(2);
    EXPECT_TRUE(view->DisabledOverlay().ActiveSelf());
    EXPECT_FALSE(view->TopTicker().ActiveSelf());
    EXPECT_FALSE(view->StartButton().Interactive());
    // Sent although the button is off; the frames that follow give a wrongly started spin time to
    // send its request, which would show up in the sent list.
    Press(*view);
    Frames(3);
    EXPECT_TRUE(api->sent.empty());
}

TEST_F(WheelViewsTest, TheRingsImmediateFormAndASecondInit) {
    auto* view = RevealRingView::Create(canvas, 600);
    // Seven options give seven icons, while the two of the second call are filled up to six with
    // placeholders.
    view->Init({"A", "B", "C", "D", "E", "F", "G"});
    EXPECT_EQ(view->DrawnIcons(), 7);
    view->Init({"AsteroidGame", "MagnetGame"});
    Frames(1);
    EXPECT_EQ(view->DrawnIcons(), 6) << "the first circle's icons are gone";
    // Counts the children themselves, so icons left over from the first circle would be noticed
    // even if the view's own count were right.
    EXPECT_EQ(view->CircleGroup().GetTransform().ChildCount(), 6);
    int done = 0;
    // With true as the last argument the sweep is skipped: one frame later the centre label is set
    // and the circle and counter are hidden. The callback still comes only after the closing part,
    // hence the wait of 1.4 seconds before it is counted.
    view->RevealSelection(
        1, [&] { ++done; }, true);
    Frames(1);
    EXPECT_EQ(view->CentreLabel().GetText(), "Feldcrank") << "the game's display title, not its id";
    EXPECT_FALSE(view->CircleGroup().GetGameObject().ActiveSelf());
    EXPECT_FALSE(view->CounterText().GetGameObject().ActiveSelf());
    Seconds(1.4);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(view->Ring().IsRevealing());
}
