/*
 * Compares the engine's drawing, pixel for pixel, with the same scene drawn by SDL's software
 * renderer alone. A case lists a clear colour and layers of quads; Reference draws it with plain
 * SDL calls and Drawn sends it through draw lists and a frame. Both return the screen as rows of
 * packed 32-bit words, top row first. The test also reads a running counter before and after a
 * case, to tell whether the fills took the unblended path, which the pixels alone cannot show.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "engine/core/TestHost.h"
#include "engine/render/DrawList.h"
#include "engine/render/Painter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SolidTarget.h"

using namespace Engine;

namespace {

constexpr int W = 64, H = 32;

// A quad in screen pixels (y down), as the screen's SDL rectangle.
struct Quad {
    float x0, y0, x1, y1;
    Color32 color;
};

// One draw list: its quads in one untextured batch, under an optional clip.
struct Layer {
    std::vector<Quad> quads;
    std::optional<Rect> clip;  // in the engine's space (y up)
};

struct Case {
    const char* what;
    Color clear;
    std::vector<Layer> layers;
    // Counts fills over the whole screen. The dot is translucent too but covers only a small part,
    // so it does not add to the number.
    int unblended;  // translucent fills the screen wrote without blending
};

const Quad kScreen{0, 0, W, H, {}};
Quad Whole(Color32 c) {
    Quad q = kScreen;
    q.color = c;
    return q;
}
// Small and translucent, so its result depends on the pixels beneath it and it has to blend even
// when the fill before it in the same batch does not.
const Quad kDot{4, 4, 10, 9, {250, 240, 10, 200}};

// What SDL's software renderer draws without the engine: the clear, then
// each layer's quads in one geometry call, blending.
std::vector<std::uint32_t> Reference(const Case& c) {
    // This format packs a pixel as alpha, red, green, blue from the highest byte down, the layout
    // that Drawn builds by shifting.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    // Geometry without a texture takes its blend mode from the renderer's draw setting. The clear
    // ignores that setting and writes its colour as it is, alpha included.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    const Color32 k = Color32::From(c.clear);
    SDL_SetRenderDrawColor(r, k.r, k.g, k.b, k.a);
    SDL_RenderClear(r);
    for (const auto& layer : c.layers) {
        if (layer.clip) {
            const Rect& s = *layer.clip;
            // SDL measures the clip from the top, so its upper edge is the height minus the
            // engine's YMax. A clip from y 0 to 32 starts at 32 - 32 = 0.
            SDL_Rect rect{static_cast<int>(s.x), H - static_cast<int>(s.YMax()), static_cast<int>(s.width),
                          static_cast<int>(s.height)};
            SDL_RenderSetClipRect(r, &rect);
        } else {
            SDL_RenderSetClipRect(r, nullptr);
        }
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        for (const auto& q : layer.quads) {
            const int i = static_cast<int>(v.size());
            const SDL_Color col{q.color.r, q.color.g, q.color.b, q.color.a};
            // The corners go bottom left, top left, top right, bottom right. The two triangles
            // below, 0 1 3 and 1 2 3, share the diagonal from top left to bottom right, and the
            // offset moves the indices past the quads already added.
            v.push_back({{q.x0, q.y1}, col, {0, 0}});
            v.push_back({{q.x0, q.y0}, col, {0, 0}});
            v.push_back({{q.x1, q.y0}, col, {0, 0}});
            v.push_back({{q.x1, q.y1}, col, {0, 0}});
            for (int k : {0, 1, 3, 1, 2, 3}) idx.push_back(i + k);
        }
        SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
    }
    // SDL may hold drawing commands back in a batch. The pixels are read straight from the
    // surface, so the commands have to be carried out first.
    SDL_RenderFlush(r);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(W) * H);
    // Copied row by row, because the surface's pitch may be larger than the 256 bytes of pixels in
    // a row.
    for (int y = 0; y < H; ++y)
        std::memcpy(out.data() + y * W, static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch, W * 4);
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return out;
}

std::vector<std::uint32_t> Drawn(const Case& c) {
    std::vector<DrawList> lists(c.layers.size());
    for (std::size_t i = 0; i < c.layers.size(); ++i) {
        lists[i].SetClip(c.layers[i].clip);
        for (const auto& q : c.layers[i].quads) {
            Mesh quad;
            // Turns the quad over from y down to y up: the dot's rows 4 to 9 become 23 to 28. The
            // two edges swap roles, so y1 gives the lower corner.
            quad.AddRect({q.x0, H - q.y1}, {q.x1, H - q.y0}, q.color);
            lists[i].AddMesh(quad, Affine2D::Identity(), nullptr, Color::White());
        }
        lists[i].Finish();
    }
    // The clear colour stays set after this function, which is why the test puts black back at the
    // end.
    Renderer::SetClearColor(c.clear);
    auto draw = Renderer::OnDraw().Add([&] {
        for (const auto& list : lists) list.Draw();
    });
    Renderer::DrawFrame();
    std::vector<std::uint32_t> out;
    for (const Color32& p : Renderer::ReadPixels())
        out.push_back(static_cast<std::uint32_t>(p.a) << 24 | static_cast<std::uint32_t>(p.r) << 16 |
                      static_cast<std::uint32_t>(p.g) << 8 | p.b);
    return out;
}

}  // namespace

// Translucent fills over all of a one-colour screen are written without
// blending; every pixel must come out as SDL's own blend draws it, and a
// screen that is not one colour (or a clipped fill) blends as before.
TEST(SolidTarget, FillsOverAOneColourScreenDrawTheSamePixelsAsTheBlend) {
    TestHost host;
    ASSERT_TRUE(Renderer::Init({.headless = true, .width = W, .height = H}));
    const Color dark = Color::FromRgba32(24, 28, 48);
    // The first case blends red 20 at alpha 97 over red 24, about 22.5, so rounding alone decides
    // between two values. That is why the comparison is exact and made against SDL itself. The
    // opaque fill of the second case is not translucent and does not count, which leaves 1 there.
    const std::vector<Case> cases{
        {"a fading screen over the cleared one, its dot in the same batch",
         dark, {{{Whole({20, 22, 38, 97}), kDot}, {}}}, 1},
        {"over an opaque fill of another list",
         Color::Black(), {{{Whole({24, 28, 48, 255})}, {}}, {{Whole({20, 22, 38, 13}), kDot}, {}}}, 1},
        {"two fades one over the other, then a dot",
         dark, {{{Whole({200, 10, 90, 1})}, {}}, {{Whole({5, 250, 128, 254}), kDot}, {}}}, 2},
        {"over a half-transparent clear",
         Color(0.5f, 0.25f, 1, 0.5f), {{{Whole({90, 30, 200, 128}), kDot}, {}}}, 1},
        {"a dot drawn first: the screen is not one colour",
         dark, {{{kDot}, {}}, {{Whole({20, 22, 38, 97}), kDot}, {}}}, 0},
        {"after a fill that covers part of the screen",
         dark, {{{Quad{0, 0, W, H / 2.0f, {255, 0, 0, 255}}}, {}}, {{Whole({0, 0, 255, 128}), kDot}, {}}}, 0},
        {"a clipped fill, then another over all of it",
         dark, {{{Whole({255, 255, 0, 128})}, Rect(0, 0, W / 2.0f, H)}, {{Whole({0, 0, 255, 128}), kDot}, {}}}, 0},
    };
    for (const auto& c : cases) {
        // The counter keeps running across cases, so a case is judged by how much it grew.
        const std::uint64_t before = SolidTarget::Unblended();
        const auto expected = Reference(c);
        const auto seen = Drawn(c);
        ASSERT_EQ(seen.size(), expected.size()) << c.what;
        int wrong = 0;
        // Counts the differences rather than expecting each pixel, so that a bad case gives one
        // message and not up to 2048.
        for (std::size_t i = 0; i < seen.size(); ++i) wrong += seen[i] != expected[i];
        EXPECT_EQ(wrong, 0) << c.what << ": first pixel " << std::hex << seen[0] << " against " << expected[0];
        EXPECT_EQ(SolidTarget::Unblended() - before, static_cast<std::uint64_t>(c.unblended)) << c.what;
    }
    Renderer::SetClearColor(Color::Black());
    Renderer::Shutdown();
}
