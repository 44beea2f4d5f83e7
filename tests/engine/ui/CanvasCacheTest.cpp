// The canvas's retained draw list and text caches: what an unchanged or a
// fading canvas costs (allocations, layouts, tree walks), that changes to the
// tree still show, batching, coalesced pointer motion, and the byte bounds
// of the text texture and font caches.

#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "UiFixture.h"
#include "engine/render/Font.h"
#include "engine/render/TextTextureCache.h"
#include "engine/render/WindowEvents.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/AllocationCounter.h"

using namespace Engine;
using UiTest::UiFixture;

namespace {

// 200 rows in a vertical layout group: an image and a text each.
struct Rows {
    std::vector<Text*> texts;
    std::vector<Image*> images;
    RectTransform* list = nullptr;

    explicit Rows(GameObject* canvas, int count = 200) {
        list = UiFixture::Box(canvas, "list", 540, 960, 1000, 1800);
        auto* group = list->GetGameObject().AddComponent<VerticalLayoutGroup>();
        group->SetChildControlHeight(true);
        group->SetChildControlWidth(true);
        for (int i = 0; i < count; ++i) {
            auto* row = GameObject::Create<RectTransform>("row", &list->GetGameObject());
            auto* img = row->AddComponent<Image>();
            img->SetColor(Color(0.1f, 0.2f, 0.3f));
            images.push_back(img);
            auto* label = GameObject::Create<RectTransform>("label", row);
            label->GetTransformAs<RectTransform>()->Stretch();
            auto* t = label->AddComponent<Text>();
            t->SetFontSize(6);
            t->SetText(fmt::format("row {}", i));
            texts.push_back(t);
        }
    }
};

}  // namespace

TEST_F(UiFixture, AnIdleCanvasReplaysItsDrawListWithoutAllocatingOrWalking) {
    Rows rows(canvasObject);
    host.RunFrames(3);
    auto rebuilds = canvas->RebuildCount();
    auto layouts = TextLayout::BuildCount();
    auto relayouts = LayoutRebuilder::RebuildCount();

    AllocationCounter::Start();
    for (int i = 0; i < 10; ++i) Renderer::DrawFrame();
    EXPECT_EQ(AllocationCounter::Stop(), 0);
    // Whole frames of the loop with this canvas, input and layout passes
    // included.
    AllocationCounter::Start();
    host.RunFrames(10);
    EXPECT_EQ(AllocationCounter::Stop(), 0);

    EXPECT_EQ(canvas->RebuildCount(), rebuilds);
    EXPECT_EQ(TextLayout::BuildCount(), layouts);
    EXPECT_EQ(LayoutRebuilder::RebuildCount(), relayouts);
    EXPECT_GT(canvas->GetDrawList().VertexCount(), 0u);
}

// Labels that change to texts already drawn once (a recycled list row)
// parse, lay out and draw again in warm buffers: short and long texts,
// wrapped ones, tags and links, none allocates once each was seen.
TEST_F(UiFixture, LabelsChangingToTextsSeenBeforeAllocateNothing) {
    Rows rows(canvasObject, 20);
    const std::vector<std::string> labels = {
        "#1",
        "#22",
        "a label longer than a string's own buffer",
        "<b>bold</b> and <color=#ff8800>orange</color> words",
        "<link=\"id7\">a link</link> <size=8>big</size>",
        "a text long enough to wrap over more than one line of the row, and then some more words"};
    for (auto* t : rows.texts) t->SetWrapping(true);
    auto cycle = [&](int shift) {
        for (std::size_t k = 0; k < labels.size(); ++k) {
            for (std::size_t r = 0; r < rows.texts.size(); ++r)
                rows.texts[r]->SetText(labels[(r + k + static_cast<std::size_t>(shift)) % labels.size()]);
            host.RunFrames(1);
        }
    };
    cycle(0);
    cycle(1);
    AllocationCounter::Start();
    cycle(2);
    EXPECT_EQ(AllocationCounter::Stop(), 0);
    EXPECT_GT(canvas->GetDrawList().VertexCount(), 0u);
}

TEST_F(UiFixture, AFadeRecoloursVerticesAndLaysNothingOut) {
    Renderer::SetClearColor(Color::Black());
    Rows rows(canvasObject, 100);
    auto* probe = ImageBox(canvasObject, "probe", 100, 25, 40, 40, Color::White());  // below the list
    auto* group = probe->GetGameObject().AddComponent<CanvasGroup>();
    host.RunFrames(3);
    auto layouts = TextLayout::BuildCount();
    auto relayouts = LayoutRebuilder::RebuildCount();
    auto rebuilds = canvas->RebuildCount();
    auto renders = TextTextureCache::RenderCount();

    // Fading the texts' own colours: each rewrites its vertices in place.
    for (int f = 1; f <= 30; ++f) {
        for (auto* t : rows.texts) t->SetColor(Color(1, 1, 1, 1.0f - f / 30.0f));
        probe->SetColor(Color(1, 1, 1, 1.0f - f / 60.0f));
        host.RunFrames(1);
    }
    EXPECT_EQ(TextLayout::BuildCount(), layouts);
    EXPECT_EQ(LayoutRebuilder::RebuildCount(), relayouts);
    EXPECT_EQ(canvas->RebuildCount(), rebuilds);
    EXPECT_EQ(TextTextureCache::RenderCount(), renders);
    // What was drawn follows the colour.
    Renderer::DrawFrame();
    EXPECT_NEAR(Renderer::ReadPixel(50, 948).r, 128, 3);

    // A canvas group's fade walks the tree again, still without layout.
    group->SetAlpha(0.2f);
    host.RunFrames(1);
    Renderer::DrawFrame();
    EXPECT_NEAR(Renderer::ReadPixel(50, 948).r, 26, 3);
    EXPECT_EQ(TextLayout::BuildCount(), layouts);
    EXPECT_EQ(LayoutRebuilder::RebuildCount(), relayouts);
}

TEST_F(UiFixture, ChangesToTheTreeShowThroughTheRetainedList) {
    Renderer::SetClearColor(Color::Black());
    auto* back = ImageBox(canvasObject, "back", 540, 960, 200, 200, Color::Red());
    auto* front = ImageBox(canvasObject, "front", 540, 960, 200, 200, Color::Green());
    auto pixel = [] {
        Renderer::DrawFrame();
        return Renderer::ReadPixel(270, 480);
    };
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
    EXPECT_EQ(pixel(), green);

    struct Case {
        const char* what;
        std::function<void()> change;
        Color32 want;
    };
    std::vector<Case> cases = {
        {"a sibling moved to the front", [&] { back->GetGameObject().SetSiblingIndex(1); }, red},
        {"the front object switched off", [&] { back->GetGameObject().SetActive(false); }, green},
        {"switched on again", [&] { back->GetGameObject().SetActive(true); }, red},
        {"a graphic disabled", [&] { back->SetEnabled(false); }, green},
        {"a colour changed", [&] { front->SetColor(Color::Blue()); }, blue},
        {"scaled to nothing",
         [&] {
             front->GetTransform().SetLocalScale({0, 0, 1});
         },
         black},
        {"scaled back",
         [&] {
             front->GetTransform().SetLocalScale({1, 1, 1});
         },
         blue},
        {"moved away",
         [&] {
             front->GetRectTransform().SetAnchoredPosition({100, 100});
         },
         black},
        {"a tint",
         [&] {
             back->SetEnabled(true);
             back->SetTintColor(Color(0.5f, 1, 1, 1));
         },
         Color32{128, 0, 0, 255}},
        {"reparented under a hidden group",
         [&] {
             back->SetTintColor(Color::White());
             auto* holder = Box(canvasObject, "holder", 540, 960, 10, 10);
             holder->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0);
             back->GetGameObject().SetParent(&holder->GetGameObject());
         },
         black},
    };
    for (auto& c : cases) {
        c.change();
        EXPECT_EQ(pixel(), c.want) << c.what;
    }
}

TEST_F(UiFixture, QuadsSharingATextureDrawInOneBatch) {
    auto tex = Texture::Create(8, 8, {255, 255, 255, 255});
    auto sprite = std::make_shared<Sprite>(tex);
    for (int i = 0; i < 50; ++i) {
        auto* img = ImageBox(canvasObject, "cell", 20.0f + i * 20, 500, 16, 16, Color(i / 50.0f, 0, 0));
        img->SetSprite(sprite);
    }
    host.RunFrames(2);
    EXPECT_EQ(canvas->GetDrawList().PieceCount(), 50u);
    EXPECT_EQ(canvas->GetDrawList().BatchCount(), 1u);
    // A plain image between them splits the run.
    auto* plain = ImageBox(canvasObject, "plain", 540, 800, 16, 16, Color::White());
    plain->GetGameObject().SetSiblingIndex(10);
    host.RunFrames(1);
    EXPECT_EQ(canvas->GetDrawList().BatchCount(), 3u);
    // The same image switching to the shared texture joins the runs again,
    // and leaving it splits them (its vertices rewritten in place).
    plain->SetSprite(sprite);
    host.RunFrames(1);
    EXPECT_EQ(canvas->GetDrawList().BatchCount(), 1u);
    auto other = std::make_shared<Sprite>(Texture::Create(8, 8, {0, 255, 0, 255}));
    plain->SetSprite(other);
    host.RunFrames(1);
    EXPECT_EQ(canvas->GetDrawList().BatchCount(), 3u);
    Renderer::DrawFrame();
    EXPECT_EQ(Renderer::ReadPixel(270, 560), (Color32{0, 255, 0, 255}));
}

namespace {

// Counts the raycasts that reach it and the moves it sees.
class CountingImage : public Image, public IPointerEnterHandler {
public:
    mutable int raycasts = 0;
    int enters = 0;
    bool IsRaycastLocationValid(Vector2) const override {
        ++raycasts;
        return true;
    }
    void OnPointerEnter(PointerEventData&) override { ++enters; }
};

void PushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void PushButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

}  // namespace

TEST_F(UiFixture, PointerMotionIsCoalescedToOneRaycastAFrame) {
    auto* rt = Box(canvasObject, "target", 540, 960, 400, 400);
    auto* target = rt->GetGameObject().AddComponent<CountingImage>();
    host.RunFrames(1);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < 40; ++i) PushMotion(250 + i % 5, 470 + i % 3);
    WindowEvents::Pump();
    EXPECT_EQ(target->raycasts, 1);
    EXPECT_EQ(target->enters, 1);
    const PointerEventData* mouse = EventSystem::Pointer(-1);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->position, Vector2(254, 960 - 470.0f));  // the last of them

    // A press between moves keeps its place: move, down, move, up.
    target->raycasts = 0;
    PushMotion(260, 480);
    PushMotion(261, 480);
    PushButton(true, 262, 480);
    PushMotion(263, 480);
    PushMotion(264, 480);
    PushButton(false, 265, 480);
    WindowEvents::Pump();
    EXPECT_EQ(target->raycasts, 4);
    EXPECT_FALSE(EventSystem::IsPointerDown(-1));
}

TEST(TextTextureCacheBound, AChangingCounterStaysUnderTheByteBound) {
    TestHost host;
    Renderer::Init({.headless = true, .width = 160, .height = 80});
    auto* canvasGo = GameObject::Create<RectTransform>("Canvas");
    canvasGo->AddComponent<Canvas>();
    auto* label = GameObject::Create<RectTransform>("counter", canvasGo);
    label->GetTransformAs<RectTransform>()->Stretch();
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(20);
    TextTextureCache::Clear();
    std::size_t bound = TextTextureCache::CapacityBytes();
    TextTextureCache::SetCapacityBytes(64 * 1024);
    std::size_t most = 0;
    for (int frame = 0; frame < 10000; ++frame) {
        text->SetText(fmt::format("{} points", frame));
        host.RunFrames(1);
        most = std::max(most, TextTextureCache::Bytes());
    }
    // The counter's old values are drawn by no text: they stay within the
    // quarter of the bound kept for texts that come back.
    EXPECT_LE(most, 64u * 1024);
    EXPECT_LE(TextTextureCache::SpareBytes(), 16u * 1024);
    EXPECT_GT(most, 12u * 1024);  // it did fill up, and was trimmed
    // The texture on screen keeps no CPU copy of its pixels.
    auto tex = TextTextureCache::Get(*Font::Get(Font::DefaultFamily, 20), "9999 points");
    ASSERT_TRUE(tex);
    EXPECT_FALSE(tex->HasPixels());

    // A new renderer: the text is rendered again and still shows.
    auto renders = TextTextureCache::RenderCount();
    Renderer::Init({.headless = true, .width = 160, .height = 80});
    Renderer::SetClearColor(Color::Black());
    host.RunFrames(1);
    EXPECT_EQ(TextTextureCache::RenderCount(), renders + 1);
    int lit = 0;
    for (auto& p : Renderer::ReadPixels()) lit += p.r > 128;
    EXPECT_GT(lit, 20);
    TextTextureCache::SetCapacityBytes(bound);
}

// A counter that shows a value never seen before every frame: while the
// cache grows each new text takes an entry made with the cache, and once it
// is full a dropped entry's node, key and texture object, so neither kind of
// frame allocates, and the bound holds.
TEST(TextTextureCacheBound, ANewTextEveryFrameAllocatesNothingOnceTheCacheIsWarm) {
    TestHost host;
    Renderer::Init({.headless = true, .width = 160, .height = 80});
    auto* canvasGo = GameObject::Create<RectTransform>("Canvas");
    canvasGo->AddComponent<Canvas>();
    auto* label = GameObject::Create<RectTransform>("counter", canvasGo);
    label->GetTransformAs<RectTransform>()->Stretch();
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(20);
    TextTextureCache::Clear();
    const std::size_t bound = TextTextureCache::CapacityBytes();
    std::string value;
    auto show = [&](int frame) {
        value.clear();
        // Three digits from the start, so the text's own buffers are warm.
        fmt::format_to(std::back_inserter(value), "{} pts", 100 + frame);
        text->SetText(value);
        host.RunFrames(1);
    };
    int frame = 0;
    for (; frame < 20; ++frame) show(frame);
    auto renders = TextTextureCache::RenderCount();
    AllocationCounter::Start();
    for (int i = 0; i < 150; ++i, ++frame) show(frame);
    EXPECT_EQ(AllocationCounter::Stop(), 0) << "while the cache grows";
    EXPECT_EQ(TextTextureCache::RenderCount(), renders + 150) << "every value was new";
    EXPECT_EQ(TextTextureCache::Size(), 170u) << "nothing was dropped yet";

    TextTextureCache::SetCapacityBytes(64 * 1024);
    for (; frame < 2000; ++frame) show(frame);
    renders = TextTextureCache::RenderCount();
    AllocationCounter::Start();
    for (int i = 0; i < 300; ++i, ++frame) show(frame);
    EXPECT_EQ(AllocationCounter::Stop(), 0) << "once the cache is full";
    EXPECT_EQ(TextTextureCache::RenderCount(), renders + 300);
    EXPECT_LE(TextTextureCache::Bytes(), 64u * 1024);
    // The last value shows, from its reused texture.
    Renderer::SetClearColor(Color::Black());
    host.RunFrames(1);
    int lit = 0;
    for (auto& p : Renderer::ReadPixels()) lit += p.r > 128;
    EXPECT_GT(lit, 20);
    TextTextureCache::Clear();
    TextTextureCache::SetCapacityBytes(bound);
}

// A screen's worth of texts on screen stays in the cache as long as they
// are drawn; the textures of a closed screen go before any drawn one, and
// only a quarter of the bound is kept for them.
TEST(TextTextureCacheBound, TexturesNoTextDrawsGoFirstAndWithinAQuarterOfTheBound) {
    TestHost host;
    Renderer::Init({.headless = true, .width = 160, .height = 80});
    TextTextureCache::Clear();
    const std::size_t bound = TextTextureCache::CapacityBytes();
    TextTextureCache::SetCapacityBytes(256 * 1024);
    auto font = Font::Get(Font::DefaultFamily, 20);
    ASSERT_TRUE(font);
    // The screen on show: its textures are held, as texts hold theirs.
    std::vector<std::shared_ptr<Texture>> shown;
    for (int i = 0; i < 20; ++i) shown.push_back(TextTextureCache::Get(*font, fmt::format("row {}", i)));
    const std::size_t shownBytes = TextTextureCache::Bytes();
    ASSERT_GT(shownBytes, 16u * 1024);
    ASSERT_LT(shownBytes, 192u * 1024);
    // Screens that open and close: thousands of texts nobody draws after.
    for (int i = 0; i < 3000; ++i) {
        auto gone = TextTextureCache::Get(*font, fmt::format("closed screen's text {}", i));
        EXPECT_LE(TextTextureCache::Bytes(), 256u * 1024);
        EXPECT_LE(TextTextureCache::SpareBytes(), 64u * 1024);
    }
    // What is on show was never dropped: asking again renders nothing.
    const auto renders = TextTextureCache::RenderCount();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(TextTextureCache::Get(*font, fmt::format("row {}", i)), shown[static_cast<std::size_t>(i)]);
    EXPECT_EQ(TextTextureCache::RenderCount(), renders);
    // The screen closes: its textures are spare now and the next texts
    // push them out to within the spare bound.
    shown.clear();
    for (int i = 0; i < 200; ++i) TextTextureCache::Get(*font, fmt::format("next screen {}", i));
    EXPECT_LE(TextTextureCache::SpareBytes(), 64u * 1024);
    TextTextureCache::Clear();
    TextTextureCache::SetCapacityBytes(bound);
}

TEST_F(UiFixture, AutoSizeTriesSizesOnOneFaceAndTheFontCacheEvicts) {
    Font::ClearCache();
    auto* text = Box(canvasObject, "fit", 540, 960, 300, 80)->GetGameObject().AddComponent<Text>();
    text->SetText("Fits the box");
    text->SetAutoSize(true);
    text->SetFontSizeRange(8, 300);
    auto opened = Font::OpenedCount();
    float size = text->RenderedFontSize();
    EXPECT_GT(size, 8);
    EXPECT_LT(size, 300);
    // The measuring face and the face of the size chosen.
    EXPECT_LE(Font::OpenedCount() - opened, 2u);

    std::size_t capacity = Font::CacheCapacityBytes();
    Font::SetCacheCapacityBytes(3u << 20);
    auto descriptors = [] {
        std::size_t n = 0;
        for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
        return n;
    };
    auto open = descriptors();
    std::vector<std::shared_ptr<Font>> sizes;
    for (int px = 10; px < 20; ++px) sizes.push_back(Font::Get(Font::DefaultFamily, px));
    EXPECT_EQ(descriptors(), open) << "faces of one file hold no descriptor each";
    sizes.clear();
    for (int px = 10; px < 60; ++px) ASSERT_TRUE(Font::Get(Font::DefaultFamily, px));
    EXPECT_LE(Font::CacheBytes(), 3u << 20);
    EXPECT_LT(Font::CachedCount(), 50u);
    // A font still held is never closed under its holder.
    auto held = Font::Get(Font::DefaultFamily, 77);
    for (int px = 80; px < 120; ++px) Font::Get(Font::DefaultFamily, px);
    EXPECT_EQ(Font::Get(Font::DefaultFamily, 77), held);
    Font::SetCacheCapacityBytes(capacity);
}

TEST_F(UiFixture, ATextChangeQueuesLayoutOnlyWhenALayoutReadsASizeThatChanged) {
    auto* list = Box(canvasObject, "list", 540, 960, 600, 1800);
    auto* group = list->GetGameObject().AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    auto* row = GameObject::Create<RectTransform>("row", &list->GetGameObject());
    auto* text = row->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetText("12 points");
    auto* below = GameObject::Create<RectTransform>("below", &list->GetGameObject());
    below->AddComponent<Image>();

    auto* gridGo = Box(canvasObject, "grid", 540, 200, 600, 200);
    auto* grid = gridGo->GetGameObject().AddComponent<GridLayoutGroup>();
    grid->SetCellSize({200, 100});
    auto* cell = GameObject::Create<RectTransform>("cell", &gridGo->GetGameObject())->AddComponent<Text>();
    cell->SetText("1");
    host.RunFrames(2);
    auto* belowRt = below->GetTransformAs<RectTransform>();

    struct Case {
        const char* what;
        std::function<void()> change;
        bool relayout;
    };
    std::vector<Case> cases = {
        {"the same size in the list", [&] { text->SetText("34 points"); }, false},
        {"a colour", [&] { text->SetColor(Color::Red()); }, false},
        {"the alignment", [&] { text->SetAlignment(TextAnchor::MiddleCenter); }, false},
        {"a grid cell, whose size the grid sets", [&] { cell->SetText("a much longer cell text"); }, false},
        {"wrapped to two lines",
         [&] { text->SetText("a text that is far too long for one line of the list"); }, true},
        {"a larger font", [&] { text->SetFontSize(60); }, true},
    };
    for (auto& c : cases) {
        float y = belowRt->AnchoredPosition().y;
        float height = row->GetTransformAs<RectTransform>()->Size().y;
        auto relayouts = LayoutRebuilder::RebuildCount();
        c.change();
        host.RunFrames(1);
        EXPECT_EQ(LayoutRebuilder::RebuildCount() != relayouts, c.relayout) << c.what;
        // What the layout shows follows the text either way.
        EXPECT_NEAR(row->GetTransformAs<RectTransform>()->Size().y, text->PreferredHeight(), 0.01f) << c.what;
        if (!c.relayout) {
            EXPECT_EQ(belowRt->AnchoredPosition().y, y) << c.what;
            EXPECT_EQ(row->GetTransformAs<RectTransform>()->Size().y, height) << c.what;
        } else {
            EXPECT_LT(belowRt->AnchoredPosition().y, y) << c.what;  // pushed down
        }
    }
}

TEST_F(UiFixture, MovingAnObjectRewalksItsSubtreeOnly) {
    Renderer::SetClearColor(Color::Black());
    auto* holder = Box(canvasObject, "holder", 300, 300, 200, 200);
    auto* child = ImageBox(&holder->GetGameObject(), "child", 0, 0, 0, 0, Color::Red());
    child->GetRectTransform().Stretch();
    auto* other = ImageBox(canvasObject, "other", 900, 1500, 100, 100, Color::Blue());
    (void)other;
    host.RunFrames(2);
    auto rebuilds = canvas->RebuildCount();
    auto at = [&](float x, float y) {
        Renderer::DrawFrame();
        SDL_Point p{static_cast<int>(x * 0.5f), static_cast<int>(960 - y * 0.5f)};
        return Renderer::ReadPixel(p.x, p.y);
    };
    const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
    EXPECT_EQ(at(300, 300), red);

    holder->SetAnchoredPosition({700, 300});
    EXPECT_EQ(at(700, 300), red);
    EXPECT_EQ(at(300, 300), black);
    holder->SetSizeDelta({400, 400});  // the stretched child follows its parent's size
    EXPECT_EQ(at(880, 300), red);
    holder->SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(at(880, 300), black);
    EXPECT_EQ(at(750, 300), red);
    EXPECT_EQ(at(900, 1500), blue);  // the rest of the list stands
    EXPECT_EQ(canvas->RebuildCount(), rebuilds);

    // A new object changes the tree's shape: the whole tree is walked.
    ImageBox(canvasObject, "new", 100, 100, 50, 50, Color::Green());
    EXPECT_EQ(at(100, 100), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(canvas->RebuildCount(), rebuilds + 1);
}
