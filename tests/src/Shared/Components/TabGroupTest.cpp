// The tab group: the first preset becomes active at start, taps and
// SetActive swap the colour sets and report who changed the tab.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "src/Shared/Components/Selectors/TabGroup.h"
#include "src/Shared/Components/Steppers/NumberStepper.h"
#include "tests/src/Shared/Components/WidgetsTestSupport.h"

using namespace Quorvel::Common::Components;
using WidgetsTests::WidgetsTest;

// Checks how a tab group builds its tabs from presets during the first frame and reports each
// change as a key and a flag, then checks that a bare stepper ignores presses. The group's
// container, template, presets and listener are all in place before that frame, because the first
// selection is raised within it. The flag is true for the selection at start and for the forced
// SetActive call, false for a tap.
TEST_F(WidgetsTest, TabGroupSelectsTheFirstPresetAndSwapsColoursOnTaps) {
    auto* row = Engine::GameObject::Create<Engine::RectTransform>("Timers", canvas);
    auto* group = row->AddComponent<TabGroup>();
    group->Container = row->GetTransformAs<Engine::RectTransform>();
    group->Template = [](Engine::GameObject& parent) {
        auto* b = ImageLabelButton::Create(&parent, "Tab", {200, 80});
        b->ColorIndex = 0;
        return b;
    };
    group->presetTabButtons = {{"a", "Daily"}, {"b", "Weekly"}};
    std::vector<std::pair<std::string, bool>> changes;
    // Starts true so that the later check passes only if the callback ran and found no "b" yet.
    bool laterTabAdded = true;
    auto sub = group->OnValueChange.Add([&](const std::string& k, bool manual) {
        // An empty list marks the first event, so this must come before the append; later events
        // leave the flag alone.
        if (changes.empty()) laterTabAdded = group->Data.count("b") != 0;
        changes.emplace_back(k, manual);
    });
    Frames(1);
    auto colour = [&](const char* key) {
        return Engine::Color32::From(group->Data.at(key)->Target->GetColor());
    };
    // Both sets are white and differ only in alpha, so a comparison that ignored alpha would miss
    // the swap.
    const Engine::Color32 active{255, 255, 255, 255}, other{255, 255, 255, 123};
    EXPECT_EQ(group->ActiveKey(), "a");
    ASSERT_EQ(changes, (std::vector<std::pair<std::string, bool>>{{"a", true}}));
    EXPECT_EQ(group->Data.at("b")->Label(), "Weekly");
    EXPECT_EQ(colour("a"), active);
    EXPECT_EQ(colour("b"), other);
    EXPECT_FALSE(laterTabAdded) << "the first tab is active before the later ones are added";

    Click(*group->Data.at("a"));  // the active tab: nothing at all
    EXPECT_EQ(changes.size(), 1u);
    Click(*group->Data.at("b"));
    EXPECT_EQ(changes.back(), (std::pair<std::string, bool>{"b", false}));
    EXPECT_EQ(colour("a"), other);
    EXPECT_EQ(colour("b"), active);

    // An unknown key is ignored even when forced: no event is raised and "b" stays active.
    group->SetActive("missing", true);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(group->ActiveKey(), "b");

    group->SetActive("b", true);  // forced on the active tab: raised again, by hand
    EXPECT_EQ(changes.back(), (std::pair<std::string, bool>{"b", true}));
    EXPECT_EQ(changes.size(), 3u);
}

TEST(TabGroupTest, AStepperNeverInitialisedRefusesBothSteps) {
    std::vector<ObjectWheel::Slot> slots(5);
    ObjectWheel wheel(slots);
    StepButton dec, inc;
    // Init is never called, so the stepper has no validator or step count from a caller, and both
    // presses must leave the value at 0 without an event.
    NumberStepper stepper(wheel, dec, inc);
    int changes = 0;
    auto sub = stepper.OnValueChange.Add([&](int) { ++changes; });
    inc.Click();
    dec.Click();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(stepper.Value(), 0);
}
