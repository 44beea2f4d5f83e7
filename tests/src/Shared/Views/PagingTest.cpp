#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/io/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "src/Shared/Views/Carousel/Carousel.h"
#include "src/Shared/Views/Carousel/CarouselTemplates.h"
#include "src/Shared/Views/Lists/CarouselVirtualScroll.h"
#include "tests/src/Shared/Views/ListsFixture.h"

namespace ViewsTest {
namespace {

using PagingTest = ListsFixture;

// Five pages rest at 0, 0.25, 0.5, 0.75 and 1. From page 1 a release turns
// the page once it lies more than a tenth of a page step (0.025) past it;
// otherwise the nearest page wins, the later one on a tie.
TEST_F(PagingTest, AReleaseSnapsWithTheTenPercentThreshold) {
    struct Case {
        float release;
        int page;
    };
    const Case cases[] = {{0.28f, 2}, {0.27f, 1}, {0.40f, 2}, {0.375f, 2}, {0.22f, 0}, {0.23f, 1}};
    auto* pages = MakePages(5);
    std::vector<int> heading;
    auto sub = pages->OnIndexChange().Add([&](int i) { heading.push_back(i); });
    Seconds(0.5);
    ASSERT_EQ(pages->PageCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(pages->ChildPositions()[static_cast<std::size_t>(i)], 0.25f * i, 1e-4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        pages->GoTo(1);
        Seconds(0.5);
        ASSERT_EQ(pages->Index(), 1);
        pages->SetHorizontalNormalizedPosition(c.release);
        heading.clear();
        pages->SnapToClosestElement();
        ASSERT_FALSE(heading.empty());
        EXPECT_EQ(heading.back(), c.page);
        Seconds(0.5);
        EXPECT_EQ(pages->Index(), c.page);
        EXPECT_NEAR(pages->HorizontalNormalizedPosition(), 0.25f * c.page, 1e-3);
    }
}

// A real drag of a little more than a tenth of a page turns it; with
// Interactable off drags do nothing while Next still turns pages.
TEST_F(PagingTest, DragsTurnPagesOnlyWhileInteractable) {
    auto* pages = MakePages(3);
    Seconds(0.5);
    ASSERT_EQ(pages->Index(), 0);
    // 200 layout units (less the drag threshold) of 2160: past a tenth of
    // the 0.5 page step, though far nearer page 0 than page 1.
    Engine::EventSystem::Drag({300, 480}, {200, 480});
    Seconds(0.5);
    EXPECT_EQ(pages->Index(), 1);
    pages->Interactable = false;
    Engine::EventSystem::Drag({300, 480}, {100, 480});
    Seconds(0.5);
    EXPECT_EQ(pages->Index(), 1);
    EXPECT_NEAR(pages->HorizontalNormalizedPosition(), 0.5f, 1e-3);
    pages->Next();
    Seconds(0.5);
    EXPECT_EQ(pages->Index(), 2);
    pages->Next();
    EXPECT_EQ(pages->Index(), 2) << "no page after the last";
}

TEST_F(PagingTest, AGoToDuringATurnRetargetsItAndOnePageSpringsBack) {
    auto* pages = MakePages(5);
    Seconds(0.5);
    pages->GoTo(2);
    Frames(3);
    ASSERT_TRUE(pages->IsTurning());
    pages->GoTo(3);
    Seconds(0.5);
    EXPECT_EQ(pages->Index(), 3);
    EXPECT_NEAR(pages->HorizontalNormalizedPosition(), 0.75f, 1e-3);
    std::vector<int> heading;
    auto sub = pages->OnIndexChange().Add([&](int i) { heading.push_back(i); });
    pages->GoTo(3);
    EXPECT_EQ(heading, std::vector<int>{3}) << "a GoTo to the resting page raises and does not animate";
    EXPECT_FALSE(pages->IsTurning());
}

// A drag under way when a page turn starts (Next from a button) still ends
// on release: for the area itself (a drag along its axis) and for the
// enclosing area it passed a cross-axis drag to. Neither is left dragging,
// and the turn lands on its page.
TEST_F(PagingTest, ADragInterruptedByAPageTurnStillEndsHereAndInTheParent) {
    for (bool crossAxis : {false, true}) {
        SCOPED_TRACE(crossAxis ? "passed to the parent" : "along the pages");
        auto* parentObject = Stretched("Parent");
        auto* parentContent =
            Engine::GameObject::Create<Engine::RectTransform>("ParentContent", parentObject);
        parentContent->GetTransformAs<Engine::RectTransform>()->Stretch();
        auto* parent = parentObject->AddComponent<Engine::ScrollRect>();
        parent->SetContent(parentContent->GetTransformAs<Engine::RectTransform>());
        parent->SetViewport(parentObject->GetTransformAs<Engine::RectTransform>());
        parent->SetHorizontal(false);
        auto* pages = MakePages(3);
        pages->SetParentRect(parent);
        Seconds(0.5);
        const Engine::Vector2 to = crossAxis ? Engine::Vector2{300, 380} : Engine::Vector2{200, 480};
        Engine::EventSystem::PointerDown({300, 480});
        for (int i = 1; i <= 4; ++i) {
            const Engine::Vector2 from{300, 480};
            Engine::EventSystem::PointerMove(from + (to - from) * (static_cast<float>(i) / 4.0f));
            Frames(1);
        }
        ASSERT_TRUE(crossAxis ? parent->IsDragging() : pages->IsDragging());
        pages->Next();
        ASSERT_TRUE(pages->IsTurning());
        Engine::EventSystem::PointerUp(to);
        Frames(1);
        EXPECT_FALSE(pages->IsDragging());
        EXPECT_FALSE(parent->IsDragging());
        Seconds(0.5);
        EXPECT_EQ(pages->Index(), 1);
        EXPECT_NEAR(pages->HorizontalNormalizedPosition(), 0.5f, 1e-3);
        // The next drag is taken as usual.
        Engine::EventSystem::Drag({300, 480}, {200, 480});
        Seconds(0.5);
        EXPECT_EQ(pages->Index(), 2);
        Engine::GameObject::DestroyImmediate(&pages->GetGameObject());
        Engine::GameObject::DestroyImmediate(&parent->GetGameObject());
    }
}

// One page as wide as the viewport has one resting place, 0, also when the
// pages are measured while it is dragged off it (where the scroll position
// reads 1): a page recorded at 1 would never read as the resting page.
TEST_F(PagingTest, ASinglePageRestsAtZeroWhileDraggedOffIt) {
    auto* pages = MakePages(1);
    Seconds(0.5);
    auto* content = pages->Content();
    content->SetAnchoredPosition(content->AnchoredPosition() + Engine::Vector2{-200, 0});
    ASSERT_EQ(pages->HorizontalNormalizedPosition(), 1.0f);
    pages->Refresh();
    ASSERT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(pages->ChildPositions()[0], 0.0f);
    pages->GoTo(0);
    Seconds(0.5);
    EXPECT_EQ(pages->Index(), 0);
}

// The card carousel end to end through the dialog stack: three cards
// without labels page with the buttons and close with X; a card's own
// button pages forward and the last one's closes.
class CarouselTest : public ListsFixture {
protected:
    CarouselTest() {
        dialogs->CarouselDialogTemplate = assets->GetTemplate<Carousel>(CarouselTemplates::CAROUSEL_DIALOG);
    }
    static CarouselData Cards(std::vector<std::string> labels) {
        CarouselData data;
        data.ContentSize = {500, 300};
        int i = 0;
        for (auto& label : labels) {
            CardData card;
            card.Title = "Card " + std::to_string(++i);
            card.Body = "How to play, step " + std::to_string(i);
            card.ButtonLabel = label;
            data.Cards.push_back(card);
        }
        return data;
    }
    static bool Shown(const Engine::Ref<Engine::Button>& b) { return b && b->GetGameObject().ActiveSelf(); }
};

TEST_F(CarouselTest, ShowCardsPagesThroughTheCardsAndClosesOnX) {
    int closed = 0;
    auto* carousel = dialogs->ShowCards(Cards({"", "", ""}), [&] { ++closed; });
    ASSERT_NE(carousel, nullptr);
    Seconds(0.6);
    ASSERT_EQ(carousel->CardDialogs().size(), 3u);
    EXPECT_EQ(carousel->CardDialogs()[1]->titleField->GetText(), "Card 2");
    EXPECT_EQ(carousel->CurrentCard()->Title, "Card 1");
    EXPECT_FALSE(Shown(carousel->previousButton));
    EXPECT_TRUE(Shown(carousel->nextButton));

    Tap(carousel->nextButton->GetGameObject());
    Seconds(0.5);
    EXPECT_EQ(carousel->CurrentCard()->Title, "Card 2");
    EXPECT_TRUE(Shown(carousel->previousButton));
    EXPECT_TRUE(Shown(carousel->nextButton));

    Tap(carousel->nextButton->GetGameObject());
    Seconds(0.5);
    EXPECT_EQ(carousel->CurrentCard()->Title, "Card 3");
    EXPECT_TRUE(Shown(carousel->previousButton));
    EXPECT_FALSE(Shown(carousel->nextButton));

    // A look by eye (QUORVEL_CAROUSEL_PNG, else the temporary folder).
    Engine::Canvas::ForceUpdateCanvases();
    const char* env = std::getenv("QUORVEL_CAROUSEL_PNG");
    const std::string path =
        env ? env : (std::filesystem::temp_directory_path() / "quorvel_carousel.png").string();
    ASSERT_TRUE(Engine::Renderer::SavePng(path));
    std::cout << "carousel frame: " << path << "\n";

    auto lifetime = carousel->LifetimeTask();
    Tap(carousel->dismissButton->GetGameObject());
    Seconds(0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(lifetime.IsCompleted());
}

TEST_F(CarouselTest, ACardsOwnButtonPagesForwardAndTheLastOneCloses) {
    int closed = 0;
    auto* carousel = dialogs->ShowCards(Cards({"Next", "Got it"}), [&] { ++closed; });
    Seconds(0.6);
    EXPECT_FALSE(Shown(carousel->nextButton)) << "the first card has a button of its own";
    Tap(carousel->CardDialogs()[0]->Buttons()[0]->GetGameObject());
    Seconds(0.6);
    EXPECT_EQ(carousel->CurrentCard()->Title, "Card 2");
    EXPECT_EQ(closed, 0);
    Tap(carousel->CardDialogs()[1]->Buttons()[0]->GetGameObject());
    Seconds(0.6);
    EXPECT_EQ(closed, 1);
}

TEST_F(CarouselTest, OneLabelledCardShowsNoPageButtonsAndTheBackKeyCloses) {
    int closed = 0;
    auto* carousel = dialogs->ShowCards(Cards({"OK"}), [&] { ++closed; });
    Seconds(0.6);
    EXPECT_FALSE(Shown(carousel->previousButton));
    EXPECT_FALSE(Shown(carousel->nextButton));
    backKeyDown = true;
    Seconds(0.3);
    EXPECT_EQ(closed, 1);
}

TEST_F(CarouselTest, ACardsPictureLoadsFromItsDesignerKeyAndGoesBackWithTheCarousel) {
    const std::string key = "Sprites/Objectives/Star";
    auto data = Cards({"Got it"});
    data.Cards[0].SpriteKey = key;
    auto* carousel = dialogs->ShowCards(data, {});
    Seconds(0.6);
    ASSERT_NE(carousel->CurrentCard()->SpriteRef, nullptr) << "the picture behind the key";
    EXPECT_EQ(carousel->CurrentCard()->SpriteRef->Size().x,
              Engine::Sprite::Load(Engine::Resources::Resolve(key)->string())->Size().x);
    EXPECT_EQ(assets->ReferenceCount(key, ""), 1);
    Tap(carousel->CardDialogs()[0]->Buttons()[0]->GetGameObject());
    Seconds(0.6);
    EXPECT_EQ(assets->ReferenceCount(key, ""), 0) << "given back when the carousel goes";
}

TEST_F(CarouselTest, AnEmptyCardListIsRefused) {
    EXPECT_THROW(dialogs->ShowCards(CarouselData{}, {}), std::out_of_range);
}

// A paged carousel list of equal items: with no overlap a page is the whole
// width; dots follow the data's length and the current page.
TEST_F(CarouselTest, ThePagedCarouselListPlacesPagesAndKeepsOneDotAPage) {
    Engine::Templates::Register("Dot", [](Engine::GameObject* parent) {
        auto* go = Engine::GameObject::Create<Engine::RectTransform>("Dot", parent);
        go->GetTransformAs<Engine::RectTransform>()->SetSizeDelta({30, 30});
        auto* image = go->AddComponent<Engine::Image>();
        go->AddComponent<Engine::Button>()->SetTargetGraphic(image);
        return go;
    });
    auto dotTemplate = Services::TemplateAsset::Load("Dot");
    auto* list = MakeList<Engine::ScrollRect, CarouselVirtualScroll>(false, 400);
    auto* dots = Engine::GameObject::Create<Engine::RectTransform>("Dots", canvasObject);
    dots->AddComponent<Engine::HorizontalLayoutGroup>();
    list->buttonContainer = dots;
    list->dotTemplate = dotTemplate->Component<Engine::Button>();
    list->scrollTime = 0.2f;
    auto provider = std::make_shared<CountingProvider>();
    provider->count = 3;
    list->SetDataProvider(provider);
    Seconds(0.3);
    ASSERT_EQ(list->Buttons().size(), 3u);
    // w = 1080, s = 600: half = 240, W = 1080.
    EXPECT_FLOAT_EQ(list->GetStartOfWindowAtIndex(2), 2160);
    EXPECT_FLOAT_EQ(list->ActiveItem(1)->Rect().AnchoredPosition().x, 1080 + 240);
    EXPECT_EQ(list->ActiveIndex(), 0);
    list->Goto(2);
    list->Goto(1);  // ignored: a page change runs
    Seconds(0.4);
    EXPECT_FLOAT_EQ(ContentOf(*list).AnchoredPosition().x, -2160);
    EXPECT_EQ(list->ActiveIndex(), 2);
    EXPECT_EQ(list->Buttons()[2]->TargetGraphic()->GetColor(), list->selectedColor);
    EXPECT_EQ(list->Buttons()[0]->TargetGraphic()->GetColor(), list->nonselectedColor);

    provider->count = 5;
    list->FullRebuild();
    EXPECT_EQ(list->Buttons().size(), 5u);
    provider->count = 2;
    list->FullRebuild();
    EXPECT_EQ(list->Buttons().size(), 2u);
}

}  // namespace
}  // namespace ViewsTest
