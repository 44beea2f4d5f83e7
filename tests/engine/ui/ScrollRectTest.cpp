#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

using namespace Engine;
using UiTest::UiFixture;

namespace {

struct ScrollFixture : UiFixture {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;

    // A 400 x 400 viewport at (540, 960) with content of `size`, its top-left
    // at the viewport's top-left.
    ScrollRect* MakeScroll(GameObject* parent, Vector2 size, bool horizontal, bool vertical, float x = 540,
                           float y = 960) {
        auto* view = ImageBox(parent, "view", x, y, 400, 400, Color::White());
        view->GetGameObject().AddComponent<RectMask>();
        auto* s = view->GetGameObject().AddComponent<ScrollRect>();
        auto* c = Box(&view->GetGameObject(), "content", 0, 0, size.x, size.y);
        c->SetAnchors({0, 1}, {0, 1});
        c->SetPivot({0, 1});
        c->SetAnchoredPosition({0, 0});
        c->GetGameObject().AddComponent<Image>()->SetColor(Color::Green());
        s->SetContent(c);
        s->SetHorizontal(horizontal);
        s->SetVertical(vertical);
        return s;
    }
};

}  // namespace

TEST_F(ScrollFixture, DragScrollsAndInertiaSettlesOnTheVirtualClock) {
    scroll = MakeScroll(canvasObject, {400, 2000}, false, true);
    content = scroll->Content();
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4);  // at the top

    // Drag up by 300 units over a few frames; the drag starts at the first
    // move past the threshold, so the content follows from there (250).
    EventSystem::PointerDown(Screen(540, 800));
    for (int i = 1; i <= 6; ++i) {
        EventSystem::PointerMove(Screen(540, 800 + 50.0f * i));
        host.RunFrames(1);
    }
    EXPECT_NEAR(content->AnchoredPosition().y, 250, 0.5);
    EventSystem::PointerUp(Screen(540, 1100));
    EXPECT_GT(scroll->Velocity().y, 100);

    double before = content->AnchoredPosition().y;
    host.RunFrames(1);
    EXPECT_GT(content->AnchoredPosition().y, before);  // keeps moving
    EXPECT_TRUE(host.RunUntil([&] { return scroll->Velocity() == Vector2(); }, 5));
    float settled = content->AnchoredPosition().y;
    host.RunFor(0.5);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, settled);
    EXPECT_GT(settled, 250);
    EXPECT_LE(settled, 1600.01f);
    EXPECT_EQ(content->AnchoredPosition().x, 0);  // not horizontal

    // Pulled past the top, it springs back within its elasticity.
    scroll->SetVerticalNormalizedPosition(1);
    EventSystem::Drag(Screen(540, 1000), Screen(540, 700), 6);
    EXPECT_LT(content->AnchoredPosition().y, 0);
    EXPECT_GT(content->AnchoredPosition().y, -300);  // rubber band resists
    host.RunFor(1);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-3);

    int changes = 0;
    auto sub = scroll->OnValueChanged().Add([&](Vector2) { ++changes; });
    scroll->SetVerticalNormalizedPosition(0);
    host.RunFrames(1);
    EXPECT_NEAR(content->AnchoredPosition().y, 1600, 0.5);
    EXPECT_EQ(changes, 1);
}

TEST_F(ScrollFixture, NestedScrollAreasPassCrossAxisDragsToTheParent) {
    auto* outer = MakeScroll(canvasObject, {1600, 400}, true, false);
    outer->SetInertia(false);
    auto* inner = MakeScroll(&outer->Content()->GetGameObject(), {400, 1600}, false, true, 200, 200);
    inner->SetInertia(false);
    // A horizontal drag over the inner list moves the outer pager (200 units
    // in 8 steps: the first step of 25 only starts the drag).
    EventSystem::Drag(Screen(540, 960), Screen(340, 960), 8);
    EXPECT_NEAR(outer->Content()->AnchoredPosition().x, -175, 0.5);
    EXPECT_NEAR(inner->Content()->AnchoredPosition().y, 0, 0.01);
    // A vertical one scrolls the inner list only.
    EventSystem::Drag(Screen(540, 960), Screen(540, 1160), 8);
    EXPECT_NEAR(inner->Content()->AnchoredPosition().y, 175, 0.5);
    EXPECT_NEAR(outer->Content()->AnchoredPosition().x, -175, 0.5);
}

// The wheel: a notch moves a list about a row, each notch of a quick run
// counts, and a vertical turn over a sideways strip scrolls the page the
// strip sits in (the strip stays where it is); a sideways turn still moves
// the strip.
TEST_F(ScrollFixture, AWheelNotchMovesAboutARowAndAStripPassesVerticalTurnsToItsPage) {
    auto* page = MakeScroll(canvasObject, {400, 4000}, false, true);
    page->SetInertia(false);
    auto* strip = MakeScroll(&page->Content()->GetGameObject(), {1600, 400}, true, false, 200, 3800);
    strip->SetInertia(false);
    host.RunFrames(1);
    // Over the strip (it covers the page's viewport here): a sideways turn
    // moves the strip itself.
    EventSystem::Scroll(Screen(540, 960), {-1, 0});
    host.RunFrames(1);
    EXPECT_NEAR(strip->Content()->AnchoredPosition().x, -ScrollRect::NOTCH_DISTANCE, 0.5);
    EXPECT_NEAR(page->Content()->AnchoredPosition().y, 0, 0.01);
    // One notch down: the page moves a row, the strip stays.
    EventSystem::Scroll(Screen(540, 960), {0, -1});
    host.RunFrames(1);
    EXPECT_NEAR(page->Content()->AnchoredPosition().y, ScrollRect::NOTCH_DISTANCE, 0.5);
    EXPECT_GE(ScrollRect::NOTCH_DISTANCE, 100) << "about a row, not a few pixels";
    EXPECT_NEAR(strip->Content()->AnchoredPosition().x, -ScrollRect::NOTCH_DISTANCE, 0.5)
        << "the strip passes the vertical turn on";
    // Two quick notches in one frame: two rows.
    for (int i = 0; i < 2; ++i) EventSystem::Scroll(Screen(540, 960), {0, -1});
    host.RunFrames(1);
    EXPECT_NEAR(page->Content()->AnchoredPosition().y, 3 * ScrollRect::NOTCH_DISTANCE, 0.5);
}
