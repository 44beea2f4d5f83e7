// The tab group: the first preset becomes active at start, taps and
// SetActive swap the colour sets and report who changed the tab.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "src/Shared/Components/Selectors/TabGroup.h"
#include "src/Shared/Components/Steppers/NumberStepper.h"

using namespace Quorvel::Common::Components;

TEST(TabGroupTest, TapsAndSetActiveMoveTheActiveTabAndItsColours) {
    TabGroup group;
    group.presetTabButtons = {{"a", "Daily"}, {"b", "Weekly"}};
    std::vector<std::pair<std::string, bool>> changes;
    bool laterTabAdded = true;
    auto sub = group.OnValueChange.Add([&](const std::string& k, bool manual) {
        if (changes.empty()) laterTabAdded = group.Find("b") != nullptr;
        changes.emplace_back(k, manual);
    });
    group.Start();
    EXPECT_EQ(group.Active(), "a");
    ASSERT_EQ(changes, (std::vector<std::pair<std::string, bool>>{{"a", true}}));
    EXPECT_EQ(group.Find("a")->colors, group.activeColors);
    EXPECT_EQ(group.Find("b")->colors, group.defaultColors);
    EXPECT_FALSE(laterTabAdded) << "the first tab is active before the later ones are added";

    const int rebuilds = group.LayoutRebuilds();
    group.Find("a")->button.Click();  // the active tab: nothing at all
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(group.LayoutRebuilds(), rebuilds);
    group.Find("b")->button.Click();
    EXPECT_EQ(changes.back(), (std::pair<std::string, bool>{"b", false}));
    EXPECT_EQ(group.Find("a")->colors, group.defaultColors);
    EXPECT_EQ(group.Find("b")->colors, group.activeColors);

    group.OnClick("missing", true, true);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(group.Active(), "b");

    group.SetActive("b", true);  // forced on the active tab: raised again, by hand
    EXPECT_EQ(changes.back(), (std::pair<std::string, bool>{"b", true}));
    EXPECT_EQ(changes.size(), 3u);
}

TEST(TabGroupTest, AStepperNeverInitialisedRefusesBothSteps) {
    std::vector<ObjectWheel::Slot> slots(5);
    ObjectWheel wheel(slots);
    StepButton dec, inc;
    NumberStepper stepper(wheel, dec, inc);
    int changes = 0;
    auto sub = stepper.OnValueChange.Add([&](int) { ++changes; });
    inc.Click();
    dec.Click();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(stepper.Value(), 0);
}
