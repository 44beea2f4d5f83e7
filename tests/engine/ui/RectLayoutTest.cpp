/*
 * Compares rectangle geometry and automatic layout with results worked out by hand. The simpler
 * cases use a fixture with a bare 400 x 200 root, where world units equal layout units, while the
 * others run under a canvas that draws at half size. Layout is triggered in two ways: the table of
 * groups forces a rebuild at once, and the later tests change the tree and then run frames so that
 * the deferred rebuild does the work. Sizes have to be read after one of these, because adding
 * children does not move anything by itself.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace Engine;
using UiTest::UiFixture;

namespace {

// A plain root rectangle (no canvas): world units are the root's units.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect world;
};

// Compares each side within 0.01 and names the case, since one test runs many of them.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

struct RectLayout : ::testing::Test {
    // Members are constructed before the constructor's body runs, so the host exists by the time
    // the root object is created.
    TestHost host;
    RectTransform* root = nullptr;
    RectLayout() {
        auto* go = GameObject::Create<RectTransform>("root");
        root = go->GetTransformAs<RectTransform>();
        root->SetPivot({0, 0});
        root->SetSizeDelta({400, 200});  // the root covers (0,0)..(400,200)
    }
};

}  // namespace

TEST_F(RectLayout, AnchorsPivotSizeAndOffsetsGiveTheWorldRect) {
    // The size is the anchor span times the parent's size plus the size delta, and the pivot point
    // sits at the anchor reference plus the anchored position. For the inset case that is 400 - 20
    // = 380 by 200 - 40 = 160, starting at 200 - 190 = 10 and 100 - 80 = 20. For the top-right
    // case x is 400 - 5 - 50 = 345 and y is 200 - 5 - 20 = 175.
    const RectCase cases[] = {
        {"centre pinned", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 75, 100, 50}},
        {"pinned bottom-left, pivot corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {10, 20, 30, 40}},
        {"pinned top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 20}, {345, 175, 50, 20}},
        {"stretched full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 400, 200}},
        {"stretched with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 380, 160}},
        {"stretched horizontally at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {0, 170, 400, 30}},
        {"half width, pivot left", {0.5f, 0}, {1, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {200, 0, 200, 100}},
    };
    for (const auto& c : cases) {
        auto* go = GameObject::Create<RectTransform>(c.name, &root->GetGameObject());
        auto* rt = go->GetTransformAs<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        ExpectRect(rt->WorldRect(), c.world, c.name);
    }
}

TEST_F(RectLayout, OffsetsScaleRotationAndConversions) {
    auto* rt =
        GameObject::Create<RectTransform>("child", &root->GetGameObject())->GetTransformAs<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({10, 10});
    // Offsets run from the anchors to the corners, so negative values pull the upper-right corner
    // inwards: 400 - 10 - 30 = 360 wide and 200 - 10 - 50 = 140 high.
    rt->SetOffsetMax({-30, -50});
    ExpectRect(rt->WorldRect(), {10, 10, 360, 140}, "offsets");
    // The size delta is the upper offset minus the lower one: -30 - 10 = -40 and -50 - 10 = -60.
    EXPECT_EQ(rt->SizeDelta(), Vector2(-40, -60));

    // The parent growing moves and resizes a stretched child.
    root->SetSizeDelta({800, 200});
    ExpectRect(rt->WorldRect(), {10, 10, 760, 140}, "after the parent grew");

    auto* pinned =
        GameObject::Create<RectTransform>("pinned", &root->GetGameObject())->GetTransformAs<RectTransform>();
    pinned->SetAnchors({0, 0}, {0, 0});
    pinned->SetAnchoredPosition({100, 100});
    pinned->SetSizeDelta({40, 20});
    // The pivot is at the centre, (100, 100), and stays there while the size doubles to 80 x 40,
    // which puts the corner at (60, 80).
    pinned->SetLocalScale({2, 2, 1});
    ExpectRect(pinned->WorldRect(), {60, 80, 80, 40}, "scaled about the pivot");
    pinned->SetLocalScale({1, 1, 1});
    // The world rectangle is the upright box around the turned corners, so width and height swap
    // about the same centre.
    pinned->SetLocalRotation(90);
    ExpectRect(pinned->WorldRect(), {90, 80, 20, 40}, "rotated a quarter turn");
    Vector3 corners[4];
    pinned->GetWorldCorners(corners);
    // The corner lies at (-20, -10) from the pivot. A counter-clockwise quarter turn makes that
    // (10, -20), which is (110, 80) in the world.
    EXPECT_NEAR(corners[0].x, 110, 0.01f);  // bottom-left corner went to the lower right
    EXPECT_NEAR(corners[0].y, 80, 0.01f);
    // The point is (0, 10) away from the pivot, and undoing the quarter turn gives (10, 0). Local
    // coordinates count from the pivot.
    Vector2 local = pinned->WorldToLocal({100, 110});
    EXPECT_NEAR(local.x, 10, 0.01f);
    EXPECT_NEAR(local.y, 0, 0.01f);
    Vector2 back = pinned->LocalToWorld(local);
    EXPECT_NEAR(back.x, 100, 0.01f);
    EXPECT_NEAR(back.y, 110, 0.01f);

    // Setting the local position moves the anchored position.
    pinned->SetLocalPosition({150, 120, 0});
    EXPECT_EQ(pinned->AnchoredPosition(), Vector2(150, 120));
}

TEST_F(UiFixture, CanvasScalesTheReferenceResolutionToTheScreen) {
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    // The canvas's own rectangle is in reference units around its central pivot, while its world
    // rectangle is already in pixels.
    ExpectRect(canvas->GetRectTransform().GetRect(), {-540, -960, 1080, 1920}, "canvas units");
    ExpectRect(canvas->GetRectTransform().WorldRect(), {0, 0, 540, 960}, "screen pixels");

    auto* scaler = canvasObject->GetComponent<CanvasScaler>();
    Renderer::Resize(1080, 1080);  // a square window
    scaler->SetMatchWidthOrHeight(1);
    // Applies the new window size to the canvas. The later match changes are read without another
    // call.
    Canvas::ForceUpdateCanvases();
    // A match of 1 goes by the height alone, 1080 / 1920 = 0.5625, and 0 by the width alone, 1080
    // / 1080 = 1.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1080.0f / 1920.0f);
    scaler->SetMatchWidthOrHeight(0);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    scaler->SetMatchWidthOrHeight(0.5f);
    // Halfway is the geometric mean of the two ratios, sqrt(1 * 0.5625) = 0.75, not the average of
    // 0.78.
    EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(1080.0f / 1920.0f), 1e-5f);
}

namespace {

// Makes a child whose preferred size comes from a layout element, leaving its actual size to the
// group or the caller. The flexible value applies to both axes, and the default of -1 asks for no
// share of spare room.
RectTransform* Child(GameObject* parent, const char* name, Vector2 size, float flexible = -1) {
    auto* rt = GameObject::Create<RectTransform>(name, parent)->GetTransformAs<RectTransform>();
    auto* le = rt->GetGameObject().AddComponent<LayoutElement>();
    le->SetPreferredWidth(size.x);
    le->SetPreferredHeight(size.y);
    le->SetFlexibleWidth(flexible);
    le->SetFlexibleHeight(flexible);
    return rt;
}

// Rects of the children relative to the group's top-left corner, y down.
Rect InGroup(RectTransform& group, RectTransform& child) {
    // Measures between the top edges to turn y downwards. The result is in world units, so under a
    // scaled canvas the caller has to divide by the scale factor.
    Rect g = group.WorldRect(), c = child.WorldRect();
    return {c.x - g.x, g.YMax() - c.YMax(), c.width, c.height};
}

}  // namespace

TEST_F(RectLayout, LayoutGroupsPlaceTheirChildren) {
    struct GroupCase {
        const char* name;
        std::function<void(GameObject*)> setup;
        std::vector<Rect> want;  // x, y from the top-left, width, height
    };
    // In the force-expanded case the preferred heights 30 + 50 leave 120 of the 200 units spare,
    // 60 for each child, which gives 90 and 110.
    const GroupCase cases[] = {
        {"vertical, padding and spacing, children keep their preferred heights",
         [](GameObject* g) {
             auto* v = g->AddComponent<VerticalLayoutGroup>();
             // The last two values are top and bottom. The width becomes 400 - 10 - 10 = 380, and
             // the second child starts at 5 + 30 + 4 = 39.
             v->SetPadding({10, 10, 5, 5});
             v->SetSpacing(4);
             v->SetChildForceExpandHeight(false);
         },
         {{10, 5, 380, 30}, {10, 39, 380, 50}}},
        {"vertical, force-expanded heights share the spare room",
         [](GameObject* g) { g->AddComponent<VerticalLayoutGroup>(); },
         {{0, 0, 400, 90}, {0, 90, 400, 110}}},
        {"horizontal, not controlling sizes, centred",
         [](GameObject* g) {
             auto* h = g->AddComponent<HorizontalLayoutGroup>();
             h->SetChildControlWidth(false);
             h->SetChildControlHeight(false);
             h->SetChildForceExpandWidth(false);
             h->SetChildForceExpandHeight(false);
             // The children keep their own widths, together 60 + 10 + 80 = 150, so the row starts
             // at (400 - 150) / 2 = 125 and the second child at 125 + 60 + 10 = 195. Their height
             // of 100 leaves 50 above.
             h->SetChildAlignment(TextAnchor::MiddleCenter);
             h->SetSpacing(10);
         },
         {{125, 50, 60, 100}, {195, 50, 80, 100}}},
        {"horizontal, a flexible child takes the rest",
         [](GameObject* g) {
             auto* h = g->AddComponent<HorizontalLayoutGroup>();
             // With expansion off, the spare width goes to the child with a flexible size: 400 -
             // 60 = 340.
             h->SetChildForceExpandWidth(false);
         },
         {{0, 0, 60, 200}, {60, 0, 340, 200}}},
        {"grid of three columns",
         [](GameObject* g) {
             auto* grid = g->AddComponent<GridLayoutGroup>();
             // The cell size replaces the children's preferred sizes, and the second column starts
             // at 50 + 5 = 55.
             grid->SetCellSize({50, 40});
             grid->SetSpacing({5, 6});
             grid->SetConstraint(GridConstraint::FixedColumnCount);
             grid->SetConstraintCount(3);
         },
         {{0, 0, 50, 40}, {55, 0, 50, 40}}},
    };
    for (const auto& c : cases) {
        auto* g = GameObject::Create<RectTransform>(c.name, &root->GetGameObject());
        auto* grt = g->GetTransformAs<RectTransform>();
        grt->Stretch();
        auto* a = Child(g, "a", {60, 30});
        // The actual height differs from the preferred 30, so a group that leaves sizes alone can
        // be told from one that sets them.
        a->SetSizeDelta({60, 100});
        // The case's name decides whether this child is flexible, so adding or removing the word
        // "flexible" in a name changes the expected layout.
        auto* b =
            Child(g, "b", {80, 50}, std::string(c.name).find("flexible") != std::string::npos ? 1.0f : -1.0f);
        b->SetSizeDelta({80, 100});
        c.setup(g);
        // Lays out at once, since no frame runs in this test.
        LayoutRebuilder::ForceRebuildLayoutImmediate(*grt);
        ExpectRect(InGroup(*grt, *a), c.want[0], c.name);
        ExpectRect(InGroup(*grt, *b), c.want[1], c.name);
        GameObject::DestroyImmediate(g);
    }
}

TEST_F(UiFixture, DeferredRebuildFitsContentAndFollowsSiblingOrder) {
    auto* list = Box(canvasObject, "list", 540, 960, 300, 10);
    auto* group = list->GetGameObject().AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    auto* fitter = list->GetGameObject().AddComponent<ContentSizeFitter>();
    // Makes the list as tall as its content, replacing the initial height of 10 with 100 + 40 =
    // 140.
    fitter->SetVerticalFit(FitMode::PreferredSize);
    auto* first = Child(&list->GetGameObject(), "first", {0, 100});
    auto* second = Child(&list->GetGameObject(), "second", {0, 40});
    // Nothing moves until the deferred rebuild runs (before the next draw).
    EXPECT_FLOAT_EQ(list->Size().y, 10);
    host.RunFrames(1);
    EXPECT_FLOAT_EQ(list->Size().y, 140);
    // World y points up, so the child that comes first has the larger y.
    EXPECT_GT(first->WorldRect().y, second->WorldRect().y);

    second->SetAsFirstSibling();
    host.RunFrames(2);  // the group notices the new order
    EXPECT_GT(second->WorldRect().y, first->WorldRect().y);

    // An inactive child drops out of the layout, leaving the 100 of the other one.
    second->GetGameObject().SetActive(false);
    host.RunFrames(2);
    EXPECT_FLOAT_EQ(list->Size().y, 100);
}

// A column that only places its children (it does not set their heights)
// over lists that fit themselves to their rows, as a scrolling page of
// titled lists is built. Rows added to a list after the page was laid out
// must reach the column's own fitted height and the lists' places by the
// next frame, whether the rows come before the first layout or later.
TEST_F(UiFixture, AColumnFollowsTheFittedHeightsOfListsFilledAfterItWasLaidOut) {
    auto* page = Box(canvasObject, "page", 540, 1900, 1000, 0);
    // With the pivot on the top edge the page grows downwards and its top stays in place.
    page->SetPivot({0.5f, 1});
    auto* column = page->GetGameObject().AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(20);
    column->SetPadding({0, 0, 10, 30});
    column->SetChildControlWidth(true);
    // The column reads the heights that the lists' own fitters set, so a list has to be fitted
    // before the column can place the next one correctly.
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    page->GetGameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
    auto list = [&](const char* name) {
        auto* rt =
            GameObject::Create<RectTransform>(name, &page->GetGameObject())->GetTransformAs<RectTransform>();
        // Anchored along the parent's top edge with the pivot there as well, so a list also grows
        // downwards.
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        auto* group = rt->GetGameObject().AddComponent<VerticalLayoutGroup>();
        group->SetChildForceExpandHeight(false);
        rt->GetGameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
        return rt;
    };
    auto* first = list("first");
    auto* second = list("second");
    Child(&first->GetGameObject(), "header", {0, 70});
    host.RunFrames(1);
    EXPECT_FLOAT_EQ(first->Size().y, 70);
    // The second list is still empty and counts as 0 high, but the spacing before it applies all
    // the same, for a total of 130.
    EXPECT_FLOAT_EQ(page->Size().y, 10 + 70 + 20 + 0 + 30) << "filled before the first layout";

    // The lists fill in later, one after the other (replies arriving).
    struct Fill {
        RectTransform* into;
        int rows;
    };
    // The first list gets rows again after the second has some, so the last step has to push a
    // filled list further down: the page ends at 10 + 870 + 20 + 400 + 30 = 1330.
    for (Fill fill : {Fill{first, 3}, Fill{second, 2}, Fill{first, 1}}) {
        for (int i = 0; i < fill.rows; ++i) Child(&fill.into->GetGameObject(), "row", {0, 200});
        host.RunFrames(2);
        // Taken after the frames have run. The page is checked against these fitted heights here,
        // and the heights themselves after the loop.
        const float a = first->Size().y, b = second->Size().y;
        EXPECT_FLOAT_EQ(page->Size().y, 10 + a + 20 + b + 30) << "the column's height follows its lists";
        // In layout units (the canvas draws them at half size).
        const float scale = canvas->ScaleFactor();
        const Rect top = InGroup(*page, *first), below = InGroup(*page, *second);
        EXPECT_FLOAT_EQ(top.y / scale, 10);
        EXPECT_FLOAT_EQ(below.y / scale, 10 + a + 20)
            << "the second list starts below the first, not over it";
    }
    // The header's 70 plus the 3 + 1 rows added in two separate steps.
    EXPECT_FLOAT_EQ(first->Size().y, 70 + 4 * 200);
    EXPECT_FLOAT_EQ(second->Size().y, 2 * 200);
}
