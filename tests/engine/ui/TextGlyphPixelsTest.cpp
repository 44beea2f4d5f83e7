// Text drawn through the canvas keeps every glyph column of the font's own
// rendering at the size it is drawn: nothing dropped, doubled or dimmed by
// resampling, whatever the canvas scale and however the rectangle falls on
// the screen's pixels. A text texture that has to be drawn at another size
// is filtered, so no column of it vanishes.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using UiTest::UiFixture;

// Grey levels of a region, one byte a pixel, row by row.
struct Grey {
    int width = 0, height = 0;
    std::vector<int> v;
    int At(int x, int y) const { return v[static_cast<std::size_t>(y) * width + x]; }
};

struct Extent {
    int x0, y0, x1, y1;  // inclusive; x1 < x0 when empty
};

Extent Bounds(const Grey& g, int threshold) {
    Extent b{g.width, g.height, -1, -1};
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.At(x, y) > threshold) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

// The red channel of the screen's pixels within `w` x `h` from (x0, y0), y
// down (white text on black reads as its coverage).
Grey ScreenGrey(int x0, int y0, int w, int h) {
    auto px = Engine::Renderer::ReadPixels();
    const int W = Engine::Renderer::Width(), H = Engine::Renderer::Height();
    x0 = std::clamp(x0, 0, W), y0 = std::clamp(y0, 0, H);
    w = std::min(w, W - x0), h = std::min(h, H - y0);
    Grey g{w, h, {}};
    g.v.reserve(static_cast<std::size_t>(w) * h);
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) g.v.push_back(px[static_cast<std::size_t>(y) * W + x].r);
    return g;
}

// The font's own rendering of `text`: its coverage over black.
Grey FontGrey(const Engine::Font& font, const std::string& text) {
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font.Native(), text.c_str(), SDL_Color{255, 255, 255, 255});
    EXPECT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    Grey g{s->w, s->h, {}};
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) g.v.push_back(row[x * 4 + 3]);
    }
    SDL_FreeSurface(s);
    return g;
}

struct ScaleCase {
    float scale;  // canvas scale factor (screen pixels a unit)
    float x, y;   // the text rectangle's centre, in canvas units
    const char* text;
};

TEST_F(UiFixture, TextAtAnyCanvasScaleHasEveryGlyphColumnOfTheFontAtThatSize) {
    const ScaleCase cases[] = {
        {0.5f, 500.0f, 900.0f, "$0.00"},       {1.0f / 3.0f, 701.0f, 1501.0f, "CASH OUT NOW"},
        {0.45f, 611.3f, 1203.7f, "TRAINING"},  {0.6f, 433.3f, 811.1f, "playing now"},
        {0.7f, 397.9f, 655.5f, "$0.00"},       {1.25f, 211.1f, 333.3f, "TRAINING"},
        {0.55f, 490.9f, 1100.3f, "$1,234.56"},
    };
    const Engine::Vector2 kBox{700, 120};
    auto* scaler = canvasObject->GetComponent<Engine::CanvasScaler>();
    scaler->SetScaleMode(Engine::ScaleMode::ConstantPixelSize);
    Engine::Renderer::SetClearColor(Engine::Color::Black());
    // Each case also a few fractions of a pixel further on, across and down.
    std::vector<ScaleCase> placed;
    for (const auto& c : cases)
        for (int step = 0; step < 8; ++step)
            placed.push_back({c.scale, c.x + step * 0.37f / c.scale, c.y + step * 0.61f / c.scale, c.text});
    for (const auto& c : placed) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << c.scale << " at " << c.x << "," << c.y << ": " << c.text);
        scaler->SetScaleFactor(c.scale);
        auto* rt = Box(canvasObject, "Label", c.x, c.y, kBox.x, kBox.y);
        auto* text = rt->GetGameObject().AddComponent<Engine::Text>();
        text->SetText(c.text);
        text->SetFontSize(40);
        text->SetWrapping(false);
        text->SetRichTextEnabled(false);
        text->SetColor(Engine::Color::White());
        text->SetAlignment(Engine::TextAnchor::MiddleCenter);
        Engine::Canvas::ForceUpdateCanvases();
        Engine::Renderer::DrawFrame();

        auto font =
            Engine::Font::Get(Engine::Font::DefaultFamily, static_cast<int>(std::lround(40 * c.scale)));
        ASSERT_NE(font, nullptr);
        Grey want = FontGrey(*font, c.text);
        // The text's rectangle on the screen, with a margin.
        const int cx = static_cast<int>(c.x * c.scale),
                  cy = Engine::Renderer::Height() - static_cast<int>(c.y * c.scale);
        const int hw = static_cast<int>(kBox.x / 2 * c.scale) + 4,
                  hh = static_cast<int>(kBox.y / 2 * c.scale) + 4;
        Grey got = ScreenGrey(cx - hw, cy - hh, 2 * hw, 2 * hh);
        // Lined up by the first lit pixel of each: copied pixel for pixel,
        // everything past it matches within the blend's rounding.
        Extent wb = Bounds(want, 0), gb = Bounds(got, 0);
        ASSERT_GE(wb.x1, wb.x0);
        ASSERT_GE(gb.x1, gb.x0) << "nothing drawn";
        EXPECT_EQ(gb.x1 - gb.x0, wb.x1 - wb.x0) << "the drawn text is not as wide as the font's";
        EXPECT_EQ(gb.y1 - gb.y0, wb.y1 - wb.y0) << "the drawn text is not as tall as the font's";
        int worst = 0, worstColumn = -1;
        for (int y = wb.y0; y <= wb.y1; ++y) {
            for (int x = wb.x0; x <= wb.x1; ++x) {
                int sx = gb.x0 + (x - wb.x0), sy = gb.y0 + (y - wb.y0);
                int g = (sx < got.width && sy < got.height) ? got.At(sx, sy) : 0;
                int d = std::abs(g - want.At(x, y));
                if (d > worst) worst = d, worstColumn = x - wb.x0;
            }
        }
        EXPECT_LE(worst, 2) << "glyph column " << worstColumn << " is off by " << worst;
        Engine::GameObject::DestroyImmediate(&rt->GetGameObject());
    }
}

TEST_F(UiFixture, ASmoothTextureDrawnSmallerThanItsOwnSizeKeepsTheLightOfEveryColumn) {
    // Lit columns one in three, at 1, 4, 7, ...: drawn at two thirds of its
    // width, nearest sampling reads only the columns beside them and shows
    // nothing at all; filtered, each lit column still lights the screen.
    constexpr int kW = 60, kH = 20;
    auto tex = Engine::Texture::Create(kW, kH, {0, 0, 0, 255});
    for (int x = 1; x < kW; x += 3)
        for (int y = 0; y < kH; ++y) tex->SetPixel(x, y, {255, 255, 255, 255});
    tex->SetSmoothScaling(true);  // as the text cache's textures are
    tex->Apply();
    Engine::Renderer::SetClearColor(Engine::Color::Black());
    auto* scaler = canvasObject->GetComponent<Engine::CanvasScaler>();
    scaler->SetScaleMode(Engine::ScaleMode::ConstantPixelSize);
    scaler->SetScaleFactor(1);
    auto* img = ImageBox(canvasObject, "Stripes", 100, 100, kW * 2 / 3.0f, kH, Engine::Color::White());
    img->SetSprite(std::make_shared<Engine::Sprite>(tex));
    Engine::Canvas::ForceUpdateCanvases();
    Engine::Renderer::DrawFrame();
    Grey got = ScreenGrey(0, 0, Engine::Renderer::Width(), Engine::Renderer::Height());
    long light = 0;
    for (int v : got.v) light += v;
    // 20 lit columns of 20 rows at full white, shrunk to two thirds.
    const long full = 20L * kH * 255 * 2 / 3;
    EXPECT_GT(light, full / 2) << "the lit columns vanished";
    EXPECT_LT(light, full * 3 / 2);
}

}  // namespace
