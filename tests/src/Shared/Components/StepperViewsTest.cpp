// The drawn number stepper and its drum: the buttons show the stepper's
// limits, presses on the drawn buttons step through the stepper's rules,
// and taps and drags on the drum move the selection through the same rules.

#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/ImageLabelButton.h"
#include "src/Shared/Components/Steppers/NumberStepperView.h"
#include "src/Shared/Components/Steppers/ObjectWheelView.h"
#include "tests/src/Shared/Components/ComponentsTestSupport.h"

using namespace Quorvel::Common::Components;
using ComponentsTests::ComponentsTest;

namespace {

// Drives a stepper view on a real canvas in two ways: button presses go straight to the click
// handler, while drum taps and drags are sent as screen points through the event system and so
// depend on a finished layout. Make has to run first in each test, since the other helpers read
// the view it creates. It also subscribes to value changes, so a test can compare both the final
// value and the exact sequence of steps that led there.
struct StepperViewsTest : ComponentsTest {
    Engine::GameObject* canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
    NumberStepperView* view = nullptr;
    std::vector<int> changes;
    Engine::Subscription changed;

    StepperViewsTest() {
        Engine::EventSystem::Reset();
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::GraphicRaycaster>();
    }
    ~StepperViewsTest() override {
        // The callback captures this fixture, so it is unsubscribed before the view is torn down.
        changed.Reset();
        if (canvas->IsAlive()) Engine::GameObject::DestroyImmediate(canvas);
        Engine::EventSystem::Reset();
    }
    void Make(std::function<bool(int)> validate, int steps, int start) {
        view = NumberStepperView::Create(canvas, {200, 500});
        view->Init(std::move(validate), steps, start);
        // Subscribing after Init keeps anything Init itself raises out of the recorded changes, so
        // the list starts with the first step a test causes.
        changed = view->Stepper().OnValueChange.Add([this](int i) { changes.push_back(i); });
        Frames(1);
        // Clicks and drags aim at world rectangles, so the layout must be up to date before
        // DrumCentre is read.
        Engine::Canvas::ForceUpdateCanvases();
    }
    // Calls the handler without a raycast or an interactivity check of its own, so a press on a
    // switched-off button still reaches the button and has to be refused there or further in.
    static void Tap(ImageLabelButton& b) {
        Engine::PointerEventData e;
        static_cast<Engine::IPointerClickHandler&>(b).OnPointerClick(e);
    }
    // The drum's centre in world (screen) points, and one slot's height.
    Engine::Vector2 DrumCentre() const {
        return view->Drum().GetGameObject().GetTransformAs<Engine::RectTransform>()->WorldRect().Center();
    }
    // The label drawn in the drum's middle slot.
    std::string Middle() {
        // Slot 2 is the middle one. An empty slot gives a readable mismatch instead of a null
        // dereference.
        auto* e = view->Drum().Wheel().InSlot(2);
        return e ? e->label : std::string("(none)");
    }
};

// Accepts every index, which leaves the step count as the only limit: with 10 steps the selection
// runs from 0 to 9.
bool All(int) {
    return true;
}

}  // namespace

TEST_F(StepperViewsTest, TheDrawnButtonsAreOffAtTheStepperLimits) {
    struct Case {
        const char* name;
        std::function<bool(int)> validate;
        int steps, start;
        bool decrementOn, incrementOn;
    } cases[] = {
        {"at the first index", All, 10, 0, false, true},
        {"at the last index", All, 10, 9, true, false},
        {"in the middle", All, 10, 4, true, true},
        {"below a refused index", [](int i) { return i != 3; }, 10, 2, true, false},
        {"a single step", All, 1, 0, false, false},
        {"no validator", nullptr, 10, 4, false, false},
    };
    // Each button reflects whether its neighbouring index is allowed: from 2 with 3 refused, up is
    // off but down to 1 stays on. Without a validator both are off, even at 4 of 10.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.validate, c.steps, c.start);
        EXPECT_EQ(view->DecrementButton().Interactive(), c.decrementOn);
        EXPECT_EQ(view->IncrementButton().Interactive(), c.incrementOn);
        // Each case builds a new view on the same canvas, so the old one is removed at once.
        Engine::GameObject::DestroyImmediate(&view->GetGameObject());
    }
}

TEST_F(StepperViewsTest, PressesOnTheDrawnButtonsStepUpToTheLimit) {
    Make(All, 3, 0);
    EXPECT_EQ(Middle(), "0");
    Tap(view->IncrementButton());
    Frames(1);
    EXPECT_TRUE(view->DecrementButton().Interactive()) << "a step up opens the way down";
    Tap(view->IncrementButton());
    Frames(1);
    EXPECT_EQ(view->Stepper().Value(), 2);
    EXPECT_FALSE(view->IncrementButton().Interactive()) << "off at the last index";
    Tap(view->IncrementButton());
    // The longer wait gives the drum time to settle before its middle label is read.
    Frames(30);
    EXPECT_EQ(changes, (std::vector<int>{1, 2})) << "a press on the off button does nothing";
    EXPECT_EQ(Middle(), "2");
    EXPECT_EQ(view->Drum().Label(0).GetText(), view->Drum().Wheel().Elements()[0].label)
        << "the drawn labels follow the wheel";
}

TEST_F(StepperViewsTest, TapsAndDragsOnTheDrumMoveTheSelection) {
    // Only 6 is refused, so from 4 the selection can rise no further than 5, although 10 steps
    // would allow 9.
    Make([](int i) { return i != 6; }, 10, 4);
    const Engine::Vector2 c = DrumCentre();
    const float slot = view->Drum().SlotHeight();
    // A tap above the middle picks the next higher value, below it the lower.
    Engine::EventSystem::Click(c + Engine::Vector2{0, slot});
    Frames(30);
    EXPECT_EQ(view->Stepper().Value(), 5);
    EXPECT_EQ(Middle(), "5");
    Engine::EventSystem::Click(c + Engine::Vector2{0, -slot});
    Frames(30);
    EXPECT_EQ(view->Stepper().Value(), 4);
    Engine::EventSystem::Click(c);
    Frames(2);
    EXPECT_EQ(view->Stepper().Value(), 4) << "a tap on the middle changes nothing";

    // Pulling the labels down two slots steps up twice; the release is no tap.
    Engine::EventSystem::Drag(c + Engine::Vector2{0, slot * 0.5f}, c - Engine::Vector2{0, slot * 2.1f});
    // The pointer travels 2.6 slot heights, from 0.5 above the centre to 2.1 below, which is worth
    // two steps: 4 to 5 is taken, 5 to 6 is refused.
    Frames(30);
    EXPECT_EQ(changes, (std::vector<int>{5, 4, 5}))
        << "the second step would reach 6, which the validator refuses";
    EXPECT_EQ(Middle(), "5");
    // Pushing them up two slots steps down twice.
    Engine::EventSystem::Drag(c - Engine::Vector2{0, slot * 0.5f}, c + Engine::Vector2{0, slot * 2.1f});
    // The same 2.6 slots the other way meet no refusal, so both steps count: 5 to 4 to 3.
    Frames(30);
    EXPECT_EQ(view->Stepper().Value(), 3);
    EXPECT_EQ(Middle(), "3");
}
