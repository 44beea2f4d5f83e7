// The cut-out image, drawn headless on a 100 x 100 target at scale 1
// (canvas units are pixels, y up): it shows only outside the mask it sits
// in, follows the mask when it changes, and is not drawn again while
// nothing changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask.h"
#include "src/Shared/Components/Effects/CutoutMaskImage.h"
#include "tests/src/Shared/Components/WidgetsTestSupport.h"

using Quorvel::Common::Components::CutoutMaskImage;

namespace {

// Counts how often the canvas asks it for what it draws.
class CountingCutout : public CutoutMaskImage {
public:
    int asked = 0;
    void AddToDrawList(const Engine::UIDrawArgs& args, Engine::DrawList& out) override {
        ++asked;
        CutoutMaskImage::AddToDrawList(args, out);
    }
};

const Engine::Color32 RED{255, 0, 0, 255}, BLACK{0, 0, 0, 255};

struct CutoutTest : WidgetsTests::WidgetsTest {
    Engine::RectTransform* window = nullptr;  // the mask: x 30..70, y 40..60
    CountingCutout* cutout = nullptr;         // x 10..90, y 10..90

    CutoutTest() {
        Engine::Renderer::Init({.headless = true, .width = 100, .height = 100});
        Engine::Renderer::SetClearColor(Engine::Color::Black());
        canvas->AddComponent<Engine::GraphicRaycaster>();
        window = Box(canvas, "Window", {50, 50}, {40, 20});
        window->GetGameObject().AddComponent<Engine::RectMask>();
        auto* image = Box(&window->GetGameObject(), "Cutout", {0, 0}, {80, 80});
        image->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});  // stays put when the mask changes size
        cutout = image->GetGameObject().AddComponent<CountingCutout>();
        cutout->SetColor(Engine::Color::Red());
    }

    static Engine::RectTransform* Box(Engine::GameObject* parent, const std::string& name, Engine::Vector2 at,
                                      Engine::Vector2 size) {
        auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
        auto* rt = go->GetTransformAs<Engine::RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition(at);
        rt->SetSizeDelta(size);
        return rt;
    }

    // The colour of the pixel whose lower-left corner is (x, y), y up.
    static Engine::Color32 At(int x, int y) { return Engine::Renderer::ReadPixel(x, 99 - y); }
    void Draw() {
        Frames(1);
        Engine::Renderer::DrawFrame();
    }
    bool Touched(float x, float y) {
        std::vector<Engine::GraphicHit> hits;
        canvas->GetComponent<Engine::Canvas>()->Raycast({x, y}, hits);
        for (auto& h : hits) {
            if (h.graphic == cutout) return true;
        }
        return false;
    }
};

struct Probe {
    const char* where;
    int x, y;
    bool shows;
};

void ExpectPixels(const std::vector<Probe>& probes) {
    for (const auto& p : probes) {
        Engine::Color32 c = CutoutTest::At(p.x, p.y);
        Engine::Color32 want = p.shows ? RED : BLACK;
        EXPECT_TRUE(c == want) << p.where << " (" << p.x << ", " << p.y << ") is " << int(c.r) << ","
                               << int(c.g) << "," << int(c.b);
    }
}

}  // namespace

TEST_F(CutoutTest, ShowsOnlyOutsideTheMaskAndIsTouchedOnlyThere) {
    Draw();
    ExpectPixels({
        {"inside the mask", 50, 50, false},
        {"mask's lower-left pixel", 30, 40, false},
        {"mask's upper-right pixel", 69, 59, false},
        {"left of the mask's edge", 29, 50, true},
        {"right of the mask's edge", 70, 50, true},
        {"below the mask's edge", 50, 39, true},
        {"above the mask's edge", 50, 60, true},
        {"image corner beside the mask", 10, 10, true},
        {"image's upper-right pixel", 89, 89, true},
        {"outside the image", 5, 50, false},
        {"outside the image, above", 50, 95, false},
    });
    EXPECT_FALSE(Touched(50, 50));
    EXPECT_TRUE(Touched(20, 50));
    EXPECT_FALSE(Touched(5, 5));
}

TEST_F(CutoutTest, OuterMasksStillClipItAndWithoutAMaskItShowsWhole) {
    // An outer mask (x 20..80) around the window clips the image's outside.
    auto* outer = Box(canvas, "Outer", {50, 50}, {60, 100});
    outer->GetGameObject().AddComponent<Engine::RectMask>();
    window->GetGameObject().SetParent(&outer->GetGameObject());
    window->SetAnchoredPosition({30, 50});
    Draw();
    ExpectPixels({{"inside the window", 50, 50, false},
                  {"between the masks", 25, 50, true},
                  {"outside the outer mask", 15, 50, false}});
    EXPECT_FALSE(Touched(15, 50));

    window->GetGameObject().GetComponent<Engine::RectMask>()->SetEnabled(false);
    outer->GetGameObject().GetComponent<Engine::RectMask>()->SetEnabled(false);
    Draw();
    ExpectPixels({{"where the window was", 50, 50, true}, {"beyond both masks", 15, 50, true}});
}

TEST_F(CutoutTest, FollowsTheMaskAndIsNotAskedAgainWhileNothingChanges) {
    Draw();
    Draw();
    const int asked = cutout->asked;
    const auto rebuilds = canvas->GetComponent<Engine::Canvas>()->RebuildCount();
    for (int i = 0; i < 5; ++i) Draw();
    EXPECT_EQ(cutout->asked, asked);
    EXPECT_EQ(canvas->GetComponent<Engine::Canvas>()->RebuildCount(), rebuilds);
    ExpectPixels({{"inside the mask", 50, 50, false}, {"left of the mask", 25, 50, true}});

    window->SetSizeDelta({60, 20});  // now x 20..80
    Draw();
    EXPECT_GT(cutout->asked, asked);
    ExpectPixels({{"inside the grown mask", 25, 50, false},
                  {"left of the grown mask", 19, 50, true},
                  {"above the mask", 50, 60, true}});

    window->SetAnchoredPosition({50, 70});  // the image moves with it, the hole now x 20..80, y 60..80
    Draw();
    ExpectPixels({{"inside the moved mask", 50, 70, false},
                  {"where the mask was", 50, 50, true},
                  {"left of the moved mask", 19, 70, true}});

    cutout->SetColor(Engine::Color::Green());  // rewritten in place, still around the hole
    Draw();
    EXPECT_TRUE(At(50, 50) == (Engine::Color32{0, 255, 0, 255}));
    EXPECT_TRUE(At(50, 70) == BLACK);

    window->SetSizeDelta({200, 200});  // covers the whole image
    Draw();
    EXPECT_TRUE(cutout->IsCulled());
    EXPECT_TRUE(At(50, 50) == BLACK);
}
