// Safe-area adjustment for a table of simulated insets, and the navigation
// bar growing once under the top inset.

#include <gtest/gtest.h>

#include "engine/system/Screen.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Components/Layout/SafeAreaAdjuster.h"
#include "src/Shared/Components/Navigation/NavigationBar.h"
#include "tests/src/Shared/Components/WidgetsTestSupport.h"

using namespace Quorvel::Common::Components;
using namespace Quorvel::Common::Components::SafeAreaRoutines;
using WidgetsTests::WidgetsTest;

namespace {

// Builds a named child with a RectTransform and sets its size and position, so every rectangle
// adjusted below starts from known numbers. The caller gets the transform and goes through
// GetGameObject() to add components.
Engine::RectTransform* Box(Engine::GameObject* parent, const char* name, Engine::Vector2 size,
                           Engine::Vector2 position = {}) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
    auto* rt = go->GetTransformAs<Engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

}  // namespace

TEST_F(WidgetsTest, EveryRoutineAppliesTheInsetsOfTheScreen) {
    // Insets go in as pixels and come out in three forms: heights and positions in canvas units
    // (pixels divided by the scale factor), paddings as whole units with the fraction dropped, and
    // anchors as fractions of the screen's pixel size, which the scale does not touch.
    struct Case {
        const char* what;
        int width, height;
        float top, bottom, left, right;  // pixels
        float scale;
        float topUnits, bottomUnits;
        int topPadding, bottomPadding;  // added to 5
        Engine::Vector2 anchorMin, anchorMax;
    };
    // In the row with notch and bar, 132 / 3 gives 44 units on top and 68 / 3 gives 22.67 below,
    // of which the padding keeps 22. The upper anchor is (1920 - 132) / 1920 = 0.93125. With
    // rounded sides, 50 of 1000 pixels on the left and 100 on the right give anchors 0.05 and 0.9.
    const Case cases[] = {
        {"no insets", 1080, 1920, 0, 0, 0, 0, 1, 0, 0, 0, 0, {0, 0}, {1, 1}},
        {"a notch on a tall screen", 1080, 2340, 90, 0, 0, 0, 2, 45, 0, 45, 0, {0, 0}, {1, 2250.0f / 2340}},
        {"a fraction of a unit", 1080, 1920, 89.4f, 0, 0, 0, 2, 44.7f, 0, 44, 0, {0, 0}, {1, 1830.6f / 1920}},
        {"notch and bar",
         1080,
         1920,
         132,
         68,
         0,
         0,
         3,
         44,
         68.0f / 3,
         44,
         22,
         {0, 68.0f / 1920},
         {1, 0.93125f}},
        {"rounded sides", 1000, 2000, 40, 40, 50, 100, 1, 40, 40, 40, 40, {0.05f, 0.02f}, {0.9f, 0.98f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same canvas serves all rows, so each row sets the size, all four insets and the
        // scale again and inherits nothing from the row before.
        Engine::Screen::SetSize(c.width, c.height);
        Engine::Screen::SetSimulatedInsets(c.top, c.bottom, c.left, c.right);
        canvas->GetComponent<Engine::Canvas>()->SetScaleFactor(c.scale);

        auto* screen = Engine::GameObject::Create<Engine::RectTransform>("Screen", canvas);
        // The screen stays inactive while it is put together, so the adjuster's run meets its
        // canvas and the full list of routines.
        screen->SetActive(false);
        auto* header = Box(screen, "Header", {500, 120});
        // The header has a layout element and the footer has none, so the height routines are
        // tried both with and without one.
        auto* headerElement = header->GetGameObject().AddComponent<Engine::LayoutElement>();
        auto* footer = Box(screen, "Footer", {500, 100});
        auto* title = Box(screen, "Title", {300, 50}, {0, -60});
        auto* button = Box(screen, "Button", {300, 50}, {0, 10});
        auto* list = Box(screen, "List", {500, 500});
        auto* group = list->GetGameObject().AddComponent<Engine::VerticalLayoutGroup>();
        // A starting padding of 5 shows that the inset is added and does not replace what was
        // there: 5 + 44 = 49 in the notch row.
        group->SetPadding({5, 5, 5, 5});
        auto* full = Box(screen, "Full", {0, 0});

        auto* adjuster = screen->AddComponent<SafeAreaAdjuster>();
        adjuster->Canvas = canvas->GetComponent<Engine::Canvas>();
        // Takes the routine by value and moves it into a heap object of its own concrete type,
        // which the adjuster then owns. A target must therefore be set before the call; a later
        // change to the local would not reach the adjuster.
        auto add = [&](auto routine) {
            adjuster->safeAreaRoutines.push_back(std::make_unique<decltype(routine)>(std::move(routine)));
        };
        TopHeight topHeight;
        topHeight.target = header;
        add(topHeight);
        BottomHeight bottomHeight;
        bottomHeight.target = footer;
        add(bottomHeight);
        TopPadding topPadding;
        topPadding.target = group;
        add(topPadding);
        BottomPadding bottomPadding;
        bottomPadding.target = group;
        add(bottomPadding);
        TopPosition topPosition;
        // The null entry makes the run get past a missing target and still move the title.
        topPosition.targets = {title, nullptr};
        add(topPosition);
        BottomPosition bottomPosition;
        bottomPosition.targets = {button};
        add(bottomPosition);
        FullScreen fullScreen;
        fullScreen.target = full;
        add(fullScreen);

        screen->SetActive(true);
        Frames(2);
        EXPECT_NEAR(header->SizeDelta().y, 120 + c.topUnits, 1e-3f);
        // The minimum height is the whole grown height, not the inset alone: 120 + 45 = 165 for
        // the tall screen.
        EXPECT_NEAR(headerElement->MinHeight(), 120 + c.topUnits, 1e-3f);
        EXPECT_NEAR(footer->SizeDelta().y, 100 + c.bottomUnits, 1e-3f);
        EXPECT_EQ(group->Padding().top, 5 + c.topPadding);
        EXPECT_EQ(group->Padding().bottom, 5 + c.bottomPadding);
        // The title moves down by the top inset and the button up by the bottom one, hence the
        // opposite signs: -60 - 45 = -105 for the tall screen.
        EXPECT_NEAR(title->AnchoredPosition().y, -60 - c.topUnits, 1e-3f);
        EXPECT_NEAR(button->AnchoredPosition().y, 10 + c.bottomUnits, 1e-3f);
        EXPECT_NEAR(full->AnchorMin().x, c.anchorMin.x, 1e-4f);
        EXPECT_NEAR(full->AnchorMin().y, c.anchorMin.y, 1e-4f);
        EXPECT_NEAR(full->AnchorMax().x, c.anchorMax.x, 1e-4f);
        EXPECT_NEAR(full->AnchorMax().y, c.anchorMax.y, 1e-4f);
        EXPECT_EQ(screen->GetComponent<SafeAreaAdjuster>(), nullptr) << "removed after its run";
        // The next row builds its own screen under the same canvas, so this one has to be gone
        // first.
        Engine::GameObject::DestroyImmediate(screen);
    }
}

TEST_F(WidgetsTest, AnAdjusterThatStaysRunsOnlyOnce) {
    Engine::Screen::SetSimulatedInsets(100, 0, 0, 0);
    auto* screen = Engine::GameObject::Create<Engine::RectTransform>("Screen", canvas);
    auto* header = Box(screen, "Header", {500, 120});
    auto* adjuster = screen->AddComponent<SafeAreaAdjuster>();
    adjuster->Canvas = canvas->GetComponent<Engine::Canvas>();
    adjuster->DestroyAfterAdjustment = false;
    auto routine = std::make_unique<TopHeight>();
    routine->target = header;
    adjuster->safeAreaRoutines.push_back(std::move(routine));
    Frames(1);
    EXPECT_NEAR(header->SizeDelta().y, 220, 1e-3f);
    // Switching the screen off and on would be the occasion for a second run. That would add the
    // inset again and make the header 320 high instead of 220.
    screen->SetActive(false);
    Frames(1);
    screen->SetActive(true);
    Frames(2);
    EXPECT_NE(screen->GetComponent<SafeAreaAdjuster>(), nullptr);
    EXPECT_NEAR(header->SizeDelta().y, 220, 1e-3f);
}

// With Init(false) the bar takes the inset into its height, 120 + 88 / 2 = 164, while Init(true)
// leaves a fresh bar at 120.
TEST_F(WidgetsTest, TheNavigationBarGrowsOnceUnderTheTopInset) {
    Engine::Screen::SetSimulatedInsets(88, 0, 0, 0);
    auto* root = canvas->GetComponent<Engine::Canvas>();
    root->SetScaleFactor(2);
    auto* bar = NavigationBar::Create(canvas, root, {1000, 120});
    auto* element = bar->GetGameObject().AddComponent<Engine::LayoutElement>();
    // Starts at 1 so that the zero expected after Init shows a change.
    element->SetFlexibleHeight(1);
    auto* rect = bar->GetGameObject().GetTransformAs<Engine::RectTransform>();
    bar->Init(false);
    EXPECT_NEAR(rect->SizeDelta().y, 164, 1e-3f);
    EXPECT_NEAR(element->MinHeight(), 164, 1e-3f);
    EXPECT_EQ(element->FlexibleHeight(), 0);
    // Neither argument may add the inset again on a bar that has grown; a second addition would
    // give 208.
    bar->Init(false);
    bar->Init(true);
    EXPECT_NEAR(rect->SizeDelta().y, 164, 1e-3f);

    auto* shown = NavigationBar::Create(canvas, root, {1000, 120});
    shown->Init(true);
    EXPECT_NEAR(shown->GetGameObject().GetTransformAs<Engine::RectTransform>()->SizeDelta().y, 120, 1e-3f);

    Frames(2);
    int leading = 0, action = 0;
    auto a = bar->LeadingPressed.Add([&] { ++leading; });
    auto b = bar->ActionPressed.Add([&] { ++action; });
    bar->leading->sharedData = std::make_shared<AppButtonSO>(AppButtonSO{"tap"});
    bar->Interactive = false;
    Click(*bar->leading);
    Click(*bar->action);
    // Both counters can only go up, so a sum of zero means that neither event fired.
    EXPECT_EQ(leading + action, 0);
    EXPECT_EQ(taps->oneShots.size(), 1u) << "the button still sounds";
    bar->Interactive = true;
    host.RunFor(1.1);
    Click(*bar->leading);
    Click(*bar->action);
    EXPECT_EQ(leading, 1);
    EXPECT_EQ(action, 1);
    bar->SetTitle("Settings");
    EXPECT_EQ(bar->titleTextBox->GetText(), "Settings");
}
