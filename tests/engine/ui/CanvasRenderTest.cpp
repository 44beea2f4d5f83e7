/*
 * Builds one canvas of varied graphics and compares pixels read back from the frame with expected
 * colours, first through the headless renderer and then in a real window. The scene's constructor
 * keeps pointers to the text, and one shared check reads the finished frame, so both render paths
 * face the same expectations. Positions are written in canvas units and turned into image pixels
 * at half size with y flipped. A frame must be drawn before pixels are read, since the check
 * itself draws nothing. A last test builds its own small scene for group fading and cull
 * notifications.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "UiFixture.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"

using namespace Engine;
using UiTest::UiFixture;

namespace {

// The test canvas: a plain image, a sliced image, a gradient, rich text with
// an inline sprite, and scroll content larger than its mask.
struct TestCanvas {
    Text* text = nullptr;
    RectTransform* textRect = nullptr;

    explicit TestCanvas(GameObject* canvas) {
        Renderer::SetClearColor(Color::Black());
        UiFixture::ImageBox(canvas, "plain", 100, 1800, 100, 100, Color::Red());

        auto sliced = SpriteAtlas::Load(UiFixture::Asset("Testing/Sliced9.png"));
        auto* s = UiFixture::ImageBox(canvas, "sliced", 400, 1700, 200, 200, Color::White());
        s->SetSprite(sliced->Get("Sliced9"));
        s->SetType(ImageType::Sliced);
        s->SetPixelsPerUnit(0.2f);  // 4-pixel borders become 20 units

        auto* g = UiFixture::ImageBox(canvas, "gradient", 800, 1700, 400, 100, Color::White());
        g->GetGameObject().AddComponent<UIGradient>()->SetColors(Color::Blue(), Color::Red());

        // The atlas holds a single sprite, which is what index 0 in the text's sprite tag refers
        // to.
        auto atlas = std::make_shared<SpriteAtlas>();
        atlas->Add(Sprite::Load(UiFixture::Asset("Testing/TestSprite.png")));
        textRect = UiFixture::Box(canvas, "text", 540, 1300, 1000, 200);
        text = textRect->GetGameObject().AddComponent<Text>();
        text->SetSprites(atlas);
        text->SetFontSize(80);
        text->SetColor(Color::Green());
        text->SetText("<b>Go</b> <sprite=0> <color=#FFFF00>yes</color>");

        auto* view = UiFixture::ImageBox(canvas, "view", 540, 600, 400, 400, Color(0.2f, 0.2f, 0.2f));
        view->GetGameObject().AddComponent<RectMask>();
        auto* scroll = view->GetGameObject().AddComponent<ScrollRect>();
        // Placed by its centre from the view's lower-left corner, so in canvas units it spans x
        // 140..940 and y 450..750, while the view spans 340..740 and 400..800. It is wider than
        // the view but not as tall, which leaves grey strips above and below it.
        auto* content =
            UiFixture::ImageBox(&view->GetGameObject(), "content", 200, 200, 800, 300, Color::Blue());
        scroll->SetContent(&content->GetRectTransform());
    }

    // Where the inline sprite's top-left quadrant is, in image pixels.
    SDL_Point SpritePixel() {
        // Searches the laid-out items for the first one carrying a sprite, so the result follows
        // the text layout instead of a fixed position.
        for (auto& it : text->Layout().items) {
            if (!it.sprite) continue;
            Rect r = textRect->WorldRect();
            // Item positions count from the text rectangle's top-left corner with y down, while
            // the world rectangle has y up, hence the flip through its top edge. A quarter of the
            // size lands in the middle of the top-left quadrant.
            int x = static_cast<int>(r.x + it.position.x + it.size.x * 0.25f);
            int y = static_cast<int>(Renderer::Height() - r.YMax() + it.position.y + it.size.y * 0.25f);
            return {x, y};
        }
        // Without a sprite item the point lies outside the image, so it cannot pass for a real
        // position.
        return {-1, -1};
    }
};

// Canvas units (y up) to image pixels (y down) on the 540 x 960 target.
SDL_Point Px(float x, float y) {
    // For example (100, 1800) becomes (50, 960 - 900) = (50, 60). The cast drops fractions.
    return {static_cast<int>(x * 0.5f), static_cast<int>(960 - y * 0.5f)};
}

// The tolerance applies to each channel separately, alpha included.
bool Near(Color32 c, Color32 want, int tolerance = 8) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance && std::abs(c.a - want.a) <= tolerance;
}

::testing::AssertionResult PixelIs(SDL_Point p, Color32 want, int tolerance = 8) {
    // Returning an AssertionResult instead of a bool puts the position and the actual colour into
    // the failure message.
    Color32 c = Renderer::ReadPixel(p.x, p.y);
    if (Near(c, want, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << p.x << ", " << p.y << ") is " << int(c.r) << "," << int(c.g) << "," << int(c.b)
           << "," << int(c.a) << ", want " << int(want.r) << "," << int(want.g) << "," << int(want.b);
}

void CheckCanvas(TestCanvas& tc) {
    const Color32 red{255, 0, 0, 255}, black{0, 0, 0, 255}, yellow{255, 255, 0, 255},
        magenta{255, 0, 255, 255};
    // The view's grey of 0.2 is 0.2 * 255 = 51 per channel.
    const Color32 blue{0, 0, 255, 255}, grey{51, 51, 51, 255};
    EXPECT_TRUE(PixelIs(Px(100, 1800), red));
    // The plain image spans x 50..150, so x = 30 shows the clear colour.
    EXPECT_TRUE(PixelIs(Px(30, 1800), black));
    // Sliced: the border stays 20 units wide, the centre stretches.
    EXPECT_TRUE(PixelIs(Px(310, 1700), yellow));
    // The sliced image spans x 300..500 and y 1600..1800, so this point is 15 units below the top
    // edge, still within the 20-unit border.
    EXPECT_TRUE(PixelIs(Px(400, 1785), yellow));
    // 30 units in from the left edge, which is 10 past the border and so already centre.
    EXPECT_TRUE(PixelIs(Px(330, 1700), magenta));
    EXPECT_TRUE(PixelIs(Px(400, 1700), magenta));
    // Gradient: blue on the left edge, red on the right, a blend between.
    EXPECT_TRUE(PixelIs(Px(606, 1700), Color32{240, 0, 15, 255}, 24) ||
                PixelIs(Px(606, 1700), Color32{0, 0, 255, 255}, 24));
    // The gradient spans x 600..1000. Sampling 6 units in from either end leaves about 1.5% of the
    // other colour, well inside the limits of 40 and 200, and the middle has about 128 of both red
    // and blue.
    Color32 left = Renderer::ReadPixel(Px(606, 1700).x, Px(606, 1700).y);
    Color32 right = Renderer::ReadPixel(Px(994, 1700).x, Px(994, 1700).y);
    Color32 mid = Renderer::ReadPixel(Px(800, 1700).x, Px(800, 1700).y);
    EXPECT_GT(left.b, 200);
    EXPECT_LT(left.r, 40);
    EXPECT_GT(right.r, 200);
    EXPECT_LT(right.b, 40);
    EXPECT_GT(mid.r, 80);
    EXPECT_GT(mid.b, 80);
    // The inline sprite shows its red top-left quadrant.
    EXPECT_TRUE(PixelIs(tc.SpritePixel(), red, 40));
    // Some green and some yellow glyph pixels on the text's line.
    int green = 0, yellowish = 0;
    auto pixels = Renderer::ReadPixels();
    Rect tr = tc.textRect->WorldRect();
    // The text box of 1000 x 200 units covers columns 20..520 and image rows 260..360. The pixel
    // array runs row by row from the top, 540 to a row.
    for (int y = static_cast<int>(960 - tr.YMax()); y < static_cast<int>(960 - tr.y); ++y) {
        for (int x = static_cast<int>(tr.x); x < static_cast<int>(tr.XMax()); ++x) {
            Color32 c = pixels[y * 540 + x];
            // The two tests differ in red, below 60 or above 200, so no pixel counts twice, and
            // blended glyph edges in between count for neither.
            if (c.g > 200 && c.r < 60 && c.b < 60) ++green;
            if (c.g > 200 && c.r > 200 && c.b < 60) ++yellowish;
        }
    }
    EXPECT_GT(green, 20);
    EXPECT_GT(yellowish, 20);
    // The scroll content is clipped by the mask of the view.
    EXPECT_TRUE(PixelIs(Px(540, 600), blue));
    EXPECT_TRUE(PixelIs(Px(720, 700), blue));   // inside the view
    EXPECT_TRUE(PixelIs(Px(760, 700), black));  // content continues, but outside the mask
    EXPECT_TRUE(PixelIs(Px(540, 780), grey));   // view above the content
}

}  // namespace

TEST_F(UiFixture, HeadlessFrameSavesAsPngWithTheCanvasPixels) {
    TestCanvas tc(canvasObject);
    host.RunFrames(2);
    Renderer::DrawFrame();
    CheckCanvas(tc);

    std::string file = (std::filesystem::path(host.DataDir()) / "frame.png").string();
    ASSERT_TRUE(Screenshot::Save(file));
    // When the variable is set, its value is the path that receives a copy of the frame, replacing
    // an existing file. This copy_file overload throws if copying fails.
    if (const char* keep = std::getenv("QUORVEL_KEEP_FRAME"))
        std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
    SDL_Surface* png = IMG_Load(file.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
    // RGBA32 puts the bytes in memory as red, green, blue, alpha on either byte order, so they can
    // be indexed directly.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    // Rows are stepped by the pitch, which is in bytes and may include padding. The pixel is (50,
    // 60), so the offset is 60 * pitch + 200.
    auto* p = static_cast<Uint8*>(rgba->pixels) + Px(100, 1800).y * rgba->pitch + Px(100, 1800).x * 4;
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
    // The conversion made a second surface, so both need freeing.
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
}

TEST(CanvasWindow, TheSameCanvasInARealWindowReadsBackTheSamePixels) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the CI runs the tests under xvfb-run)";
    TestHost host;
    // Copied into a string because unsetting the variable may invalidate the pointer from getenv.
    // An empty value is treated like an unset one and not put back.
    std::string savedDriver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    ::unsetenv("SDL_VIDEODRIVER");
    bool ok = Renderer::Init({.headless = false, .width = 540, .height = 960, .title = "canvas test"});
    // Restored before the first assertion, which could leave the test early and pass the changed
    // environment on to later tests.
    if (!savedDriver.empty()) ::setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    ASSERT_TRUE(ok);
    ASSERT_FALSE(Renderer::IsHeadless());
    // The pixel positions assume 540 x 960. Shutdown comes first because the skip returns from the
    // test.
    if (Renderer::Width() != 540 || Renderer::Height() != 960) {
        Renderer::Shutdown();
        GTEST_SKIP() << "the window manager gave the window another size";
    }
    auto* canvasObject = GameObject::Create<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();
    TestCanvas tc(canvasObject);
    host.RunFrames(2);
    Renderer::DrawFrame();  // read before presenting
    CheckCanvas(tc);
    Renderer::Shutdown();
}

TEST_F(UiFixture, CanvasGroupAlphaFadesAndMaskedGraphicsReportCulling) {
    Renderer::SetClearColor(Color::Black());
    auto* img = ImageBox(canvasObject, "faded", 540, 960, 200, 200, Color::Red());
    auto* group = img->GetGameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    Renderer::DrawFrame();
    Color32 c = Renderer::ReadPixel(270, 480);
    // Half of red over black is 255 * 0.5 = 127.5, hence 128 with a little slack.
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_EQ(c.g, 0);

    auto* view = ImageBox(canvasObject, "view", 300, 300, 200, 200, Color::White());
    view->GetGameObject().AddComponent<RectMask>();
    auto* item = ImageBox(&view->GetGameObject(), "item", 100, 100, 100, 100, Color::Green());
    std::vector<bool> culled;
    auto sub = item->OnCullStateChanged().Add([&](bool v) { culled.push_back(v); });
    Renderer::DrawFrame();
    EXPECT_FALSE(item->IsCulled());
    // The item now spans x 550..650 in a view 200 wide, entirely outside the mask.
    item->GetRectTransform().SetAnchoredPosition({600, 100});  // scrolled out of the view
    Renderer::DrawFrame();
    EXPECT_TRUE(item->IsCulled());
    item->GetRectTransform().SetAnchoredPosition({150, 100});
    Renderer::DrawFrame();
    // Two entries for three draws: the first draw left the item visible and reported nothing, so
    // just the changes to culled and back are recorded.
    EXPECT_EQ(culled, (std::vector<bool>{true, false}));
}
