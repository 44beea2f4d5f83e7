/*
 * Checks the virtual list, the strategic row built on it, nested scroll areas and the looping
 * ticker. The list tests share one path: a list is made, given a counting provider and scrolled,
 * and then its active items, its pool and the rows it asked for are compared with figures worked
 * out from the row height. The nested tests send real drags through the event system to see which
 * area moves. The looper tests place items and content by hand and call OnScroll directly, so each
 * wrap can be followed from known positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"
#include "src/Shared/Views/Lists/ScrollRectLooper.h"
#include "src/Shared/Views/Lists/StrategicDataProvider.h"
#include "src/Shared/Views/Lists/VirtualRow.h"
#include "tests/src/Shared/Views/ListsFixture.h"

namespace ViewsTest {
namespace {

using VirtualScrollTest = ListsFixture;

// A viewport of 960 over rows 100 apart realises floor(y / 100) and the ten
// rows after it, whatever the list's length; the pool keeps the items made
// for the first screen and the list never makes more while it scrolls.
TEST_F(VirtualScrollTest, RealisesOnlyTheVisibleRangeAndReusesItsItemsAtAnyLength) {
    struct Case {
        int count;
        float scrollTo;
        int first, last;  // the rows shown at scrollTo
    };
    // At 50,000 the viewport ends at 50,960, so rows 500 to 509 are in view and 510 is one spare.
    // At 9,999,040 the range would reach row 100,000 and is cut at the last row, 99,999, which
    // leaves ten rows. The ten-row list is cut at 9 in the same way.
    const Case cases[] = {
        {10, 0, 0, 9},
        {1'000, 50'000, 500, 510},
        {100'000, 9'999'040, 99'990, 99'999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto* list = MakeList();
        auto provider = std::make_shared<CountingProvider>();
        provider->count = c.count;
        list->SetDataProvider(provider);
        Frames(1);
        EXPECT_FLOAT_EQ(ContentOf(*list).SizeDelta().y, ROW_HEIGHT * static_cast<float>(c.count));
        EXPECT_EQ(list->ActiveCount(), std::min(c.count, 11));
        const int madeForFirstScreen = list->MadeCount();

        // Scroll the whole way in steps smaller than a row, then jump.
        const float end = std::min(c.scrollTo, 20'000.0f);
        // The sweep is capped at 20,000, which is 541 scrolls, so the longest list does not need
        // some 270,000 of them. For the ten-row list the end is 0 and the loop runs once.
        for (float y = 0; y <= end; y += 37) ScrollTo(*list, y);
        ScrollTo(*list, c.scrollTo);
        EXPECT_EQ(list->MadeCount(), madeForFirstScreen) << "items come from the pool";
        // Every item made is either on show or in the pool; a lost or doubly held item would break
        // this sum.
        EXPECT_EQ(list->ActiveCount() + list->PooledCount(), list->MadeCount());
        EXPECT_EQ(list->ActiveCount(), c.last - c.first + 1);
        for (int i = c.first; i <= c.last; ++i) {
            auto* item = list->ActiveItem(i);
            ASSERT_NE(item, nullptr) << i;
            // A reused item must have been filled again for its new row, not merely moved there.
            EXPECT_EQ(static_cast<TestRow*>(item)->shown, i);
            EXPECT_FLOAT_EQ(item->Rect().AnchoredPosition().y, -ROW_HEIGHT * static_cast<float>(i));
        }
        // The row just above the range must have been retired. For a list at the top this asks for
        // row -1, which has to give null as well.
        EXPECT_EQ(list->ActiveItem(c.first - 1), nullptr);
        EXPECT_TRUE(std::all_of(provider->asked.begin(), provider->asked.end(), [&](int i) {
            return i >= 0 && i < c.count;
        })) << "no row outside 0..count-1 is asked for";
        // Initialisation happens once per item made and is not repeated when the pool hands the
        // item out again.
        EXPECT_EQ(provider->inits, list->MadeCount());
        EXPECT_FALSE(provider->modified) << "a rebuild clears the modified flag";
        // Removes this case's list so that the next one does not share the canvas with it.
        Engine::GameObject::DestroyImmediate(&list->GetGameObject());
    }
}

TEST_F(VirtualScrollTest, AListThatShrinksRetiresItsStaleRows) {
    auto* list = MakeList();
    auto provider = std::make_shared<CountingProvider>();
    provider->count = 10;
    list->SetDataProvider(provider);
    ASSERT_EQ(list->ActiveCount(), 10);
    // The provider object stays the same, and setting it again would not rebuild, so the new count
    // is picked up through FullRebuild.
    provider->count = 3;
    list->FullRebuild();
    EXPECT_EQ(list->ActiveCount(), 3);
    for (int i = 3; i < 10; ++i)
        EXPECT_EQ(list->ActiveItem(i), nullptr) << "row " << i << " no longer exists";
    // Ten items were made and three are still in use, so seven went back to the pool.
    EXPECT_EQ(list->PooledCount(), 7);
    int hiddenShown = 0;
    // Looks at the objects themselves rather than the list's own counts: a retired row left active
    // would still be drawn.
    for (auto& child : ContentOf(*list).GetGameObject().Children())
        hiddenShown += child->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(hiddenShown, 3) << "only the three remaining rows are on screen";

    // An empty list must drop its last rows and shrink its content to nothing, leaving no height
    // to scroll.
    provider->count = 0;
    list->FullRebuild();
    EXPECT_EQ(list->ActiveCount(), 0);
    EXPECT_FLOAT_EQ(ContentOf(*list).SizeDelta().y, 0);
}

TEST_F(VirtualScrollTest, PaddingSpacingAndShortViewports) {
    // A viewport of 50 is half a row high, so the range is set by the spare rows rather than by
    // what fits.
    auto* list = MakeList(true, 50);
    list->Padding = {.left = 10, .right = 30, .top = 40, .bottom = 20};
    list->Spacing = 5;
    auto provider = std::make_shared<CountingProvider>();
    provider->count = 6;
    list->SetDataProvider(provider);
    // The top padding puts the first index at -1 at position 0: it is skipped.
    EXPECT_EQ(list->LastRange().first, -1);
    EXPECT_EQ(list->LastRange().last, 1) << "a viewport shorter than a row still spans three indexes";
    // Of the indexes -1, 0 and 1 only the last two are rows.
    EXPECT_EQ(list->ActiveCount(), 2);
    // Six rows at a pitch of 105 make 630, less the one gap of 5 that follows no row, plus 60 of
    // padding: 685.
    EXPECT_FLOAT_EQ(ContentOf(*list).SizeDelta().y, 40 + 20 + 6 * 105 - 5);
    auto& rect = list->ActiveItem(1)->Rect();
    // Uneven side padding shifts the row by half the difference, (10 - 30) / 2 = -10, while its
    // width shrinks by the full 40.
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, -10);
    // Row 1 lies below the top padding and one pitch of row plus spacing, at -145.
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, -40 - 105);
    EXPECT_FLOAT_EQ(rect.SizeDelta().x, -40);
}

TEST_F(VirtualScrollTest, ProviderChangesAndRebuildNotices) {
    auto* list = MakeList();
    auto provider = std::make_shared<CountingProvider>();
    provider->count = 50;
    int raised = 0;
    // Counts the notices from before the first provider is set, so the initial fill is included.
    auto sub = list->OnRebuildChanged().Add([&] { ++raised; });
    list->SetDataProvider(provider);
    Frames(1);
    EXPECT_EQ(raised, 1);
    const auto askedOnce = provider->asked.size();
    list->SetDataProvider(provider);
    EXPECT_EQ(provider->asked.size(), askedOnce) << "the same provider again does not rebuild";
    // The range is unchanged here, so no row enters or leaves.
    list->Rebuild();
    EXPECT_EQ(raised, 1) << "a rebuild that only moves active items raises nothing";
    // At 250 the range starts at row 2 instead of row 0, so items change rows and a notice is due.
    ScrollTo(*list, 250);
    EXPECT_EQ(raised, 2);

    // Returns to the top first, so the five rows of the next provider fall inside the range.
    ScrollTo(*list, 0);
    auto other = std::make_shared<CountingProvider>();
    other->count = 5;
    list->SetDataProvider(other);
    EXPECT_EQ(list->ActiveCount(), 5);
    EXPECT_FALSE(other->asked.empty());
}

TEST_F(VirtualScrollTest, AnItemDestroyedFromOutsideIsForgottenWithAWarning) {
    auto* list = MakeList();
    auto provider = std::make_shared<CountingProvider>();
    provider->count = 30;
    list->SetDataProvider(provider);
    Frames(1);
    // Destroys the item behind the list's back, so the list still holds an entry for row 0.
    Engine::GameObject::DestroyImmediate(&list->ActiveItem(0)->GetGameObject());
    // Scrolling to 500 shows rows 5 to 15, so row 0 is due for recycling and the list finds its
    // item gone.
    ScrollTo(*list, 500);
    EXPECT_EQ(CountLines(Engine::LogLevel::Warning, VirtualScroll::RECYCLE_WARNING), 1);
    // The lost item must not leave a hole: the new range still has its full eleven rows.
    EXPECT_EQ(list->ActiveCount(), 11);
}

// A row from StrategicDataProvider: a snapshot of three records, cells with
// the receiver get their record, and AutoHide hides an empty row.
class NumberCell : public TestRow, public IDataReceiver<int> {
public:
    // Starts at a number that is not in the source, so a cell that never received its record would
    // show up.
    int value = -1;
    bool initialised = false;
    void SetData(const int& data) override { value = data; }
};

TEST_F(VirtualScrollTest, ARowOfAStrategicProviderShowsASnapshotAndHidesWhenEmpty) {
    Engine::Templates::Register("NumberCell", [](Engine::GameObject* parent) {
        auto* go = Engine::GameObject::Create<Engine::RectTransform>("NumberCell", parent);
        // The height of 120 matters: the row's view takes it over, as checked after Init.
        go->GetTransformAs<Engine::RectTransform>()->SetSizeDelta({200, 120});
        go->AddComponent<NumberCell>();
        return go;
    });
    auto cellTemplate = Services::TemplateAsset::Load("NumberCell");
    std::vector<int> source{7, 8, 9};
    auto* page = Stretched("Page");
    auto* outer = page->AddComponent<Engine::ScrollRect>();
    auto* holder = Engine::GameObject::Create<Engine::RectTransform>("Rows", page);
    // The list sits two levels below the page's scroll area, so finding that parent means
    // searching up the hierarchy.
    auto* list = MakeList<NestedScrollRect>(false, 200, holder);
    auto* row = list->GetGameObject().AddComponent<VirtualRow>();
    row->Scroller = list;
    row->FitToContent = false;
    row->Init(cellTemplate->Component<VirtualItem>(),
              std::make_shared<StrategicDataProvider<int, NumberCell>>(
                  [&] { return source; }, [](NumberCell& c) { c.initialised = true; }));
    EXPECT_EQ(list->Count(), 0) << "nothing before the first refresh";
    // Nothing in this test sets the parent area, so it must have been found from the hierarchy.
    EXPECT_EQ(static_cast<NestedScrollRect*>(list->ScrollRect.Get())->ParentRect(), outer);
    EXPECT_FLOAT_EQ(list->ScrollRect->ViewRect().SizeDelta().y, 120);

    row->Refresh();
    source.push_back(10);  // not seen until the next refresh
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->ActiveCount(), 3);
    auto* first = static_cast<NumberCell*>(list->ActiveItem(0));
    EXPECT_EQ(first->value, 7);
    EXPECT_TRUE(first->initialised);
    // The last of the three records is 9; the 10 added after the refresh must not appear.
    EXPECT_EQ(static_cast<NumberCell*>(list->ActiveItem(2))->value, 9);
    EXPECT_TRUE(row->GetGameObject().ActiveSelf());

    source.clear();
    row->Refresh();
    EXPECT_FALSE(row->GetGameObject().ActiveSelf()) << "AutoHide hides the empty row";
    // With AutoHide off a refresh must also bring back a row that was hidden before, even though
    // it is still empty.
    row->AutoHide = false;
    row->Refresh();
    EXPECT_TRUE(row->GetGameObject().ActiveSelf());
}

// A horizontal row inside a vertical page: a drag mostly along the row's
// cross axis moves the page, one along its own axis (or diagonal) the row.
TEST_F(VirtualScrollTest, NestedDragsGoToTheAreaOfTheirAxis) {
    struct Case {
        float dx, dy;
        bool pageMoves, rowMoves;
    };
    // The third case is the tie: equal movement on both axes belongs to the row.
    const Case cases[] = {{30, 100, true, false}, {100, 30, false, true}, {60, 60, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        auto* page = MakeList(true, 1600);
        auto pageRows = std::make_shared<CountingProvider>();
        pageRows->count = 100;
        page->SetDataProvider(pageRows);
        // Made after the page's rows, so it lies over them.
        auto* row = MakeList<NestedScrollRect>(false, 300, &ContentOf(*page).GetGameObject());
        auto& rowRect = *row->GetGameObject().GetTransformAs<Engine::RectTransform>();
        rowRect.SetAnchors({0.5f, 1}, {0.5f, 1});
        rowRect.SetPivot({0.5f, 1});
        // Anchored to the top centre of the page content and 300 below its upper edge, so the row
        // scrolls along with the page.
        rowRect.SetAnchoredPosition({0, -300});
        auto rowItems = std::make_shared<CountingProvider>();
        rowItems->count = 100;
        row->SetDataProvider(rowItems);
        // The parent area is given explicitly; drags that are not the row's own are passed on to
        // it.
        static_cast<NestedScrollRect*>(row->ScrollRect.Get())->SetParentRect(page->ScrollRect.Get());
        // Lets both areas come to rest, so that a later difference in position comes from the
        // drag.
        Frames(2);
        const Engine::Vector2 pageBefore = ContentOf(*page).AnchoredPosition();
        const Engine::Vector2 rowBefore = ContentOf(*row).AnchoredPosition();
        Engine::Canvas::ForceUpdateCanvases();
        const Engine::Vector2 at = rowRect.WorldRect().Center();
        // Against the content: page content moves up (+y) and row content left (-x).
        Engine::EventSystem::Drag(at, at + Engine::Vector2{-c.dx, c.dy});
        const Engine::Vector2 pageAfter = ContentOf(*page).AnchoredPosition();
        const Engine::Vector2 rowAfter = ContentOf(*row).AnchoredPosition();
        // Both areas are checked in each case, since a drag that moved the two at once would be
        // just as wrong as one that moved neither.
        EXPECT_EQ(pageAfter.y != pageBefore.y, c.pageMoves);
        EXPECT_EQ(rowAfter.x != rowBefore.x, c.rowMoves);
        // The row is a descendant of the page content, so this removes both lists.
        Engine::GameObject::DestroyImmediate(&page->GetGameObject());
    }
}

TEST_F(VirtualScrollTest, ANestedAreaWithoutParentBubblesToNothing) {
    auto* row = MakeList<NestedScrollRect>(false, 300);
    auto items = std::make_shared<CountingProvider>();
    items->count = 40;
    row->SetDataProvider(items);
    // Starts away from the front edge, so the position to be kept is not simply the initial one.
    ScrollTo(*row, 500);
    const Engine::Vector2 before = ContentOf(*row).AnchoredPosition();
    Engine::Canvas::ForceUpdateCanvases();
    const Engine::Vector2 at =
        row->GetGameObject().GetTransformAs<Engine::RectTransform>()->WorldRect().Center();
    // With 80 across and 5 along, the drag belongs to a parent area. There is none, so the row
    // must neither take it nor fail.
    Engine::EventSystem::Drag(at, at + Engine::Vector2{5, 80});
    EXPECT_EQ(ContentOf(*row).AnchoredPosition(), before);
}

// Three items 200 apart loop over 600: the last wraps to the front once it
// passes 400, the first to the back once it passes -300; a looper of one
// item does not loop.
TEST_F(VirtualScrollTest, ALooperWrapsItsEndsAndLeavesTooFewItemsAlone) {
    auto* area = Stretched("Ticker");
    auto* scroll = area->AddComponent<Engine::ScrollRect>();
    auto* content = Engine::GameObject::Create<Engine::RectTransform>("Content", area);
    auto& c = *content->GetTransformAs<Engine::RectTransform>();
    // Centred anchors make positions simple sums: an item's distance from the centre is its own x
    // plus the content's x.
    c.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    scroll->SetContent(&c);
    scroll->SetVertical(false);
    auto* looper = area->AddComponent<ScrollRectLooper>();
    looper->ScrollRect = scroll;
    // Items are made without a parent; SetItems places them under the content, as the child checks
    // below rely on.
    auto item = [&](float x) {
        auto* go = Engine::GameObject::Create<Engine::RectTransform>("Item");
        auto* r = go->GetTransformAs<Engine::RectTransform>();
        r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        r->SetAnchoredPosition({x, 0});
        r->SetSizeDelta({180, 100});
        return r;
    };
    looper->SetItems({item(0)});
    EXPECT_EQ(looper->NumItems(), 0) << "one item is left where it is";
    looper->OnScroll({});
    EXPECT_FALSE(looper->LayoutDisabled()) << "and nothing loops";

    auto* a = item(-200);
    auto* b = item(0);
    auto* d = item(200);
    looper->SetItems({a, b, d});
    ASSERT_EQ(looper->NumItems(), 3);
    // The last item is now at 200 + 150 = 350, still short of 400.
    c.SetAnchoredPosition({150, 0});
    looper->OnScroll({});
    // The offset is the distance between neighbours. The content size is half the loop, 3 * 200 /
    // 2 = 300, and 300 plus half an offset gives the mark of 400.
    EXPECT_FLOAT_EQ(looper->Offset(), 200);
    EXPECT_FLOAT_EQ(looper->ContentSize(), 300);
    EXPECT_EQ(c.GetGameObject().GetChild(0), &a->GetGameObject()) << "the last item did not pass 400 yet";
    // One unit past the mark: 200 + 201 = 401.
    c.SetAnchoredPosition({201, 0});
    looper->OnScroll({});
    EXPECT_EQ(c.GetGameObject().GetChild(0), &d->GetGameObject());
    // A wrap moves the item by a whole loop of 600 and also makes it the first child, so child
    // order keeps matching the order on screen.
    EXPECT_FLOAT_EQ(d->AnchoredPosition().x, 200 - 600) << "the last item wrapped to the front";
    // The wrapped item is now at -400 - 101 = -501, past -300, and goes to the back. Its neighbour
    // at -301 is past the mark too, but the check expects it not to follow in the same call.
    c.SetAnchoredPosition({-101, 0});
    looper->OnScroll({});
    EXPECT_EQ(c.GetGameObject().GetChild(2), &d->GetGameObject()) << "the first item wrapped to the back";
}

// Content scrolled a whole loop away shifts back by whole loops together with
// its items, so nothing moves on screen; under a drag, which places the
// content relative to where it began, it is left alone until the drag ends.
TEST_F(VirtualScrollTest, ALooperBringsItsContentBackWithinALoopOnceNoDragHoldsIt) {
    auto* area = Stretched("Ticker");
    auto* scroll = area->AddComponent<Engine::ScrollRect>();
    auto* content = Engine::GameObject::Create<Engine::RectTransform>("Content", area);
    auto& c = *content->GetTransformAs<Engine::RectTransform>();
    c.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    scroll->SetContent(&c);
    scroll->SetVertical(false);
    auto* looper = area->AddComponent<ScrollRectLooper>();
    looper->ScrollRect = scroll;
    std::vector<Engine::RectTransform*> items;
    for (float x : {-200.f, 0.f, 200.f}) {
        auto* r = Engine::GameObject::Create<Engine::RectTransform>("Item")
                      ->GetTransformAs<Engine::RectTransform>();
        r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        r->SetAnchoredPosition({x, 0});
        r->SetSizeDelta({180, 100});
        items.push_back(r);
    }
    looper->SetItems(items);
    looper->OnScroll({});
    // Measures world positions, which add up content and item, so a shift of both in opposite
    // directions cancels out.
    auto onScreen = [&] {
        std::vector<float> xs;
        for (auto* r : items) xs.push_back(r->Position().x);
        return xs;
    };

    // The drag is handed to the scroll area directly, so pointer positions may leave the screen:
    // the sixth step is at x = -500.
    Engine::PointerEventData drag;
    drag.pressPosition = drag.position = {400, 400};
    scroll->OnBeginDrag(drag);
    ASSERT_TRUE(scroll->IsDragging());
    // Steps of 150 leave at most one item to wrap per scroll.
    for (int step = 1; step <= 6; ++step) {
        drag.position = {400.f - 150.f * static_cast<float>(step), 400};
        scroll->OnDrag(drag);
        // Read before the looper runs, so the comparison shows what the looper itself did to the
        // content.
        const float dragged = c.AnchoredPosition().x;
        looper->OnScroll({});
        EXPECT_EQ(c.AnchoredPosition().x, dragged)
            << "the drag keeps the content where it put it, step " << step;
    }
    ASSERT_LT(c.AnchoredPosition().x, -600) << "the drag took the content past a loop";
    // Must happen while the drag still holds. A wrap during the measured call would move an item
    // by 600 and look like a jump.
    for (int settle = 0; settle < 3; ++settle) looper->OnScroll({});  // any wrap still due
    scroll->OnEndDrag(drag);
    const auto before = onScreen();
    // The first scroll without a drag has to do the shift. Content at -900, for instance, would
    // come back to -300 while each item moves 600 the other way.
    looper->OnScroll({});
    EXPECT_GT(c.AnchoredPosition().x, -600) << "back within a loop once the drag ended";
    const auto after = onScreen();
    // The tolerance allows for float rounding when a whole loop is added to one position and taken
    // from the other.
    for (size_t i = 0; i < items.size(); ++i) EXPECT_NEAR(after[i], before[i], 0.01f) << "item " << i;
}

}  // namespace
}  // namespace ViewsTest
