// The number stepper's limits and the object wheel's recycling of labels.

#include <gtest/gtest.h>

#include <vector>

#include "src/Shared/Components/Steppers/NumberStepper.h"
#include "tests/src/Shared/Components/ComponentsTestSupport.h"

using namespace Quorvel::Common::Components;
using ComponentsTests::ComponentsTest;

namespace {

// Slot s's tint: red grows and blue falls from slot 0 to slot 4.
Engine::Color SlotTint(int s) {
    return {0.25f * static_cast<float>(s), 0.5f, 1 - 0.25f * static_cast<float>(s), 1};
}

std::vector<ObjectWheel::Slot> FiveSlots() {
    std::vector<ObjectWheel::Slot> s;
    for (int i = 0; i < 5; ++i)
        s.push_back({{0, 100.0f - 50 * i, 0}, {1, 1, 1}, i == 2 ? 1.0f : 0.4f, SlotTint(i)});
    return s;
}

void ExpectTint(const Engine::Color& got, const Engine::Color& want) {
    EXPECT_NEAR(got.r, want.r, 1e-4f);
    EXPECT_NEAR(got.g, want.g, 1e-4f);
    EXPECT_NEAR(got.b, want.b, 1e-4f);
    EXPECT_NEAR(got.a, want.a, 1e-4f);
}

struct StepperTest : ComponentsTest {
    ObjectWheel wheel{FiveSlots()};
    StepButton dec, inc;
    NumberStepper stepper{wheel, dec, inc};
    std::vector<int> changes;
    Engine::Subscription sub = stepper.OnValueChange.Add([this](int v) { changes.push_back(v); });

    std::string Label(int slot) const { return wheel.InSlot(slot)->label; }
    void Settle() { Seconds(0.5); }
};

}  // namespace

TEST_F(StepperTest, InitLabelsTheNeighboursAndHidesRefusedOnesBelow) {
    stepper.Init([](int i) { return i != 0; }, 10, 0);
    const char* labels[] = {"-2", "-1", "0", "1", "2"};
    const float scales[] = {0, 0, 0, 1, 1};
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(Label(s), labels[s]);
        EXPECT_FLOAT_EQ(wheel.InSlot(s)->scale.x, scales[s]);
    }
}

TEST_F(StepperTest, StepsStopAtBothEndsAndAtARefusedIndex) {
    struct Row {
        int steps, start;
        int refused;  // -1: none
        bool up;
        int presses;
        int end;
        bool nextAllowed;
    } rows[] = {
        {10, 0, -1, false, 1, 0, false}, {10, 9, -1, true, 1, 9, false}, {10, 0, 3, true, 5, 2, false},
        {10, 3, -1, false, 2, 1, true},  {3, 0, -1, true, 5, 2, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message()
                     << r.steps << " steps from " << r.start << (r.up ? " up" : " down"));
        changes.clear();
        stepper.Init([refused = r.refused](int i) { return i != refused; }, r.steps, r.start);
        for (int i = 0; i < r.presses; ++i) (r.up ? inc : dec).Click();
        Settle();
        EXPECT_EQ(stepper.Value(), r.end);
        EXPECT_EQ(static_cast<int>(changes.size()), std::abs(r.end - r.start));
        // A press that does nothing leaves the buttons as they were; a step sets
        // the pressed one by whether the next index may be chosen.
        if (r.end != r.start) {
            EXPECT_EQ((r.up ? inc : dec).Interactive, r.nextAllowed);
        }
        inc.Interactive = dec.Interactive = true;
    }
}

TEST_F(StepperTest, AnIncrementRecyclesTheTopElementAndQuickPressesSnap) {
    stepper.Init([](int) { return true; }, 10, 4);
    inc.Click();
    ASSERT_EQ(changes, std::vector<int>{5});
    Settle();
    EXPECT_EQ(Label(4), "7");
    EXPECT_EQ(Label(2), "5");
    EXPECT_FLOAT_EQ(wheel.InSlot(2)->alpha, 1.0f);
    // A second press mid-move snaps every element into its slot first.
    inc.Click();
    Frames(2);
    inc.Click();
    Settle();
    EXPECT_EQ(stepper.Value(), 7);
    const char* labels[] = {"5", "6", "7", "8", "9"};
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(Label(s), labels[s]);
        EXPECT_FLOAT_EQ(wheel.InSlot(s)->position.y, 100.0f - 50 * s);
    }
    dec.Click();
    Settle();
    EXPECT_EQ(Label(0), "4");
    EXPECT_EQ(Label(2), "6");
}

TEST_F(StepperTest, TintsFollowTheSlotsFadingInTheFirstThirdOfAMove) {
    stepper.Init([](int) { return true; }, 10, 4);
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        ExpectTint(wheel.InSlot(s)->tint, SlotTint(s));
    }
    // An increment moves every element one slot down the list; the element
    // bound for the middle has its new tint well before it gets there.
    inc.Click();
    Seconds(0.35 / 3 + 0.03);
    ASSERT_TRUE(wheel.Moving());
    const auto* middle = wheel.InSlot(2);
    ExpectTint(middle->tint, SlotTint(2));
    EXPECT_LT(middle->position.y, -1.0f) << "still on its way up to the middle";

    // A press mid-fade first snaps each element to the tint of the slot it
    // was heading for, then fades from there.
    inc.Click();
    Frames(1);
    inc.Click();
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        // The element in slot 4 wrapped round from slot 0.
        ExpectTint(wheel.InSlot(s)->tint, SlotTint(s == 4 ? 0 : s + 1));
    }
    Settle();
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        ExpectTint(wheel.InSlot(s)->tint, SlotTint(s));
    }
}
