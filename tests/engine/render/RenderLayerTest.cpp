/*
 * Exercises the rendering layer through a headless 64 by 32 renderer and checks it from the
 * outside. The drawing tests subscribe a callback to Renderer::OnDraw, call DrawFrame, then read
 * single pixels back. The input tests push SDL events into the queue and run a frame, or hand
 * events to WindowEvents::Dispatch directly, then compare what their subscribers recorded.
 * Subscription handles are kept in locals declared after the data their callbacks capture by
 * reference, so they are destroyed before that data.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/TestHost.h"
#include "engine/render/AssetLocator.h"
#include "engine/render/DrawList.h"
#include "engine/render/Painter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/WindowEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

using namespace Engine;

namespace {

// The host is a member, so it exists before the constructor body starts the renderer. The height
// of 32 matters to the tests: a y that counts down from the top becomes 32 - y in the engine's
// space, which counts up.
struct RenderFixture : ::testing::Test {
    TestHost host;
    RenderFixture() { Renderer::Init({.headless = true, .width = 64, .height = 32}); }
};

// Records pause notifications in a vector that the test owns. The pointer is followed without a
// check, so it has to be set before a pause can arrive.
class PauseProbe : public Component {
public:
    std::vector<bool>* seen = nullptr;

protected:
    void OnApplicationPause(bool paused) override { seen->push_back(paused); }
};

}  // namespace

TEST_F(RenderFixture, WrittenPixelsReachTheScreenWithoutANewTexture) {
    auto tex = Texture::Create(4, 4, {0, 0, 0, 255});
    ASSERT_TRUE(tex);
    Mesh quad;
    // White vertex colours leave the texture's own colours unchanged. The rectangle spans y 0 to
    // 16 counted up from the bottom, which is rows 16 to 31 of the screen, so the pixel read at
    // (2, 30) lies inside it.
    quad.AddRect({0, 0}, {16, 16}, {255, 255, 255, 255});
    auto draw = Renderer::OnDraw().Add([&] { Painter::DrawMesh(quad, Affine2D::Identity(), tex.get()); });
    Renderer::DrawFrame();
    EXPECT_EQ(Renderer::ReadPixel(2, 30), (Color32{0, 0, 0, 255}));
    // Counted after the first frame, so that anything created for that frame is already included
    // and a later difference could come only from the pixel update.
    auto made = Texture::CreatedCount();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, {0, 200, 0, 255});
    }
    // The sixteen writes are handed over together, after the last of them. The next frame has to
    // show them through the same texture object.
    tex->Apply();
    Renderer::DrawFrame();
    EXPECT_EQ(Renderer::ReadPixel(2, 30), (Color32{0, 200, 0, 255}));
    EXPECT_EQ(Texture::CreatedCount(), made);

    // A texture outlives the renderer it was drawn with.
    Renderer::Init({.headless = true, .width = 64, .height = 32});
    // Neither the draw subscription nor the texture is made again after the second Init. This
    // frame runs the same callback with the same pointer, so the green has to come from what the
    // texture kept.
    Renderer::DrawFrame();
    EXPECT_EQ(Renderer::ReadPixel(2, 30), (Color32{0, 200, 0, 255}));
}

// A draw list's fills and copies, one batch each (Mesh puts y up, the
// screen 32 high), over a cleared black screen; what the pixel at (2, 30)
// (inside the first quad) shows afterwards. An opaque fill is written
// without blending and the fills after it still blend; a batch that is
// wholly transparent draws nothing, unless its texture copies without
// blending (its transparent pixels then replace what was there).
TEST_F(RenderFixture, OpaqueAndTransparentBatchesDrawAsTheyBlend) {
    auto opaqueTexture = Texture::Create(4, 4, {0, 0, 200, 255});
    ASSERT_TRUE(opaqueTexture && opaqueTexture->Native());
    // Set on the SDL texture itself. With this mode a copy overwrites the destination, alpha
    // included, where blending at alpha 0 would leave it as it was.
    SDL_SetTextureBlendMode(opaqueTexture->Native(), SDL_BLENDMODE_NONE);
    struct Layer {
        Color32 color;
        Texture* texture;
    };
    struct Case {
        const char* what;
        std::vector<Layer> layers;
        Color32 expected;
    };
    // In the half fill, alpha 128 gives the blue 128/255 of the result and leaves the red 127/255:
    // 200 * 127/255 is about 99.6 and 200 * 128/255 about 100.4, hence 99 and 100. In the last
    // case the white vertex colour with alpha 0 multiplies the texture's (0, 0, 200, 255) into (0,
    // 0, 200, 0), and the copy writes exactly that, so the expected alpha is 0.
    const std::vector<Case> cases{
        {"an opaque fill", {{{10, 200, 30, 255}, nullptr}}, {10, 200, 30, 255}},
        {"a half fill over an opaque one still blends",
         {{{200, 0, 0, 255}, nullptr}, {{0, 0, 200, 128}, nullptr}},
         {99, 0, 100, 255}},
        {"a transparent fill leaves the opaque one",
         {{{200, 0, 0, 255}, nullptr}, {{0, 200, 0, 0}, nullptr}},
         {200, 0, 0, 255}},
        {"a transparent copy of a texture that does not blend replaces it",
         {{{200, 0, 0, 255}, nullptr}, {{255, 255, 255, 0}, opaqueTexture.get()}},
         {0, 0, 200, 0}},
    };
    for (const auto& c : cases) {
        // One list for each layer keeps the layers in separate batches, and the order of the
        // vector is the order in which they are drawn.
        std::vector<DrawList> lists(c.layers.size());
        for (std::size_t i = 0; i < c.layers.size(); ++i) {
            Mesh quad;
            quad.AddRect({0, 0}, {16, 16}, c.layers[i].color);
            lists[i].AddMesh(quad, Affine2D::Identity(), c.layers[i].texture, Color::White());
            lists[i].Finish();
        }
        auto draw = Renderer::OnDraw().Add([&] {
            for (const auto& list : lists) list.Draw();
        });
        Renderer::DrawFrame();
        const Color32 seen = Renderer::ReadPixel(2, 30);
        // Blending rounds, so a channel may be off by one. The pixel outside the quads is compared
        // exactly, because nothing but the clear touches it.
        EXPECT_NEAR(seen.r, c.expected.r, 1) << c.what;
        EXPECT_NEAR(seen.g, c.expected.g, 1) << c.what;
        EXPECT_NEAR(seen.b, c.expected.b, 1) << c.what;
        EXPECT_NEAR(seen.a, c.expected.a, 1) << c.what;
        EXPECT_EQ(Renderer::ReadPixel(40, 30), (Color32{0, 0, 0, 255})) << c.what << ": outside the quads";
    }
}

TEST_F(RenderFixture, SpritesLoadFromFilesAndFromBytes) {
    std::string path = AssetLocator::Resolve("Testing/TestSprite.png");
    ASSERT_FALSE(path.empty());
    auto sprite = Sprite::Load(path);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Size(), Vector2(16, 16));
    EXPECT_EQ(sprite->GetTexture()->GetPixel(0, 0), (Color32{255, 0, 0, 255}));  // top-left red

    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    ASSERT_NE(rw, nullptr);
    // The buffer takes its size from the open file, so the whole picture is in memory and half of
    // it can be passed on further down as a truncated one.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(SDL_RWsize(rw)));
    SDL_RWread(rw, bytes.data(), 1, bytes.size());
    SDL_RWclose(rw);
    auto downloaded = Sprite::FromBytes(bytes, "avatar");
    ASSERT_TRUE(downloaded);
    EXPECT_EQ(downloaded->GetTexture()->GetPixel(15, 15), (Color32{255, 255, 255, 255}));
    EXPECT_FALSE(Sprite::FromBytes(std::vector<std::uint8_t>{1, 2, 3}));
    // A PNG cut short is no image.
    EXPECT_FALSE(Sprite::FromBytes(std::span<const std::uint8_t>(bytes.data(), bytes.size() / 2)));

    // A picture that is not a PNG (a bitmap here) is read too.
    SDL_Surface* blue = SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    // Width and height differ, so a reader that swapped them would fail the size check below.
    ASSERT_NE(blue, nullptr);
    SDL_FillRect(blue, nullptr, SDL_MapRGBA(blue->format, 0, 0, 255, 255));
    // More than the picture needs: 4 * 3 pixels of 4 bytes are 48 bytes, plus the bitmap headers.
    std::vector<std::uint8_t> bitmap(4096);
    SDL_RWops* out = SDL_RWFromMem(bitmap.data(), static_cast<int>(bitmap.size()));
    // The last argument of 0 leaves the stream open after saving. Its position is then the length
    // of the file, which is why it is asked for before the stream is closed.
    ASSERT_EQ(SDL_SaveBMP_RW(blue, out, 0), 0);
    bitmap.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(blue);
    auto fromBitmap = Sprite::FromBytes(bitmap, "bitmap");
    ASSERT_TRUE(fromBitmap);
    EXPECT_EQ(fromBitmap->Size(), Vector2(4, 3));
    EXPECT_EQ(fromBitmap->GetTexture()->GetPixel(3, 2), (Color32{0, 0, 255, 255}));

    // Asset keys never leave the assets folder.
    EXPECT_EQ(AssetLocator::Resolve("../CMakeLists.txt"), "");
    EXPECT_EQ(AssetLocator::Resolve("/etc/hostname"), "");
}

TEST_F(RenderFixture, WindowEventsBecomeEngineEvents) {
    int backs = 0;
    std::vector<PointerInput> pointers;
    std::vector<std::string> typed;
    auto s1 = WindowEvents::OnBackKey().Add([&] { ++backs; });
    auto s2 = WindowEvents::OnPointer().Add([&](const PointerInput& p) { pointers.push_back(p); });
    auto s3 = WindowEvents::OnTextInput().Add([&](const std::string& t) { typed.push_back(t); });
    std::vector<bool> paused;
    auto* probe = GameObject::Create("probe")->AddComponent<PauseProbe>();
    probe->seen = &paused;

    // SDL_PushEvent copies the event, so one variable serves for all of them. SDL_Event is a
    // union, and clearing it between uses keeps the fields of one kind from being read as those of
    // the next.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 2;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", "hi");
    SDL_PushEvent(&e);
    host.RunFrames(1);  // pumped in the Input phase

    EXPECT_EQ(backs, 1);
    ASSERT_EQ(pointers.size(), 1u);
    EXPECT_EQ(pointers[0].action, PointerAction::Down);
    EXPECT_EQ(pointers[0].position, Vector2(10, 30));  // y up from the bottom
    EXPECT_EQ(typed, std::vector<std::string>{"hi"});

    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Dispatched directly, with no frame run before the check, so the component has to be told
    // within the call itself. Losing the focus arrives as true and gaining it as false.
    WindowEvents::Dispatch(e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    WindowEvents::Dispatch(e);
    EXPECT_EQ(paused, (std::vector<bool>{true, false}));
}

// Wheel notches turned within one frame, with the pointer moving between
// them: each reaches the UI as a scroll of its own, at the place it was
// turned, in order.
TEST_F(RenderFixture, EveryWheelNotchOfAFrameArrivesAtThePlaceItWasTurned) {
    std::vector<PointerInput> pointers;
    auto sub = WindowEvents::OnPointer().Add([&](const PointerInput& p) { pointers.push_back(p); });
    struct Notch {
        int x, y;
        float turn;
    };
    // The first two notches are identical, so merging them would show as one scroll of -2. The
    // last one turns back at the same place as the third, where a sum would cancel to nothing.
    const Notch notches[] = {{10, 2, -1}, {10, 2, -1}, {40, 20, -1}, {40, 20, 1}};
    for (const auto& n : notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = n.x;
        e.motion.y = n.y;
        SDL_PushEvent(&e);
        e = {};
        e.type = SDL_MOUSEWHEEL;
        // SDL carries the turn twice, as a whole number and as a float. Both are filled in so that
        // they agree.
        e.wheel.y = static_cast<Sint32>(n.turn);
        e.wheel.preciseY = n.turn;
        e.wheel.mouseX = n.x;
        e.wheel.mouseY = n.y;
        SDL_PushEvent(&e);
    }
    // The pointer ends the frame somewhere else. If scrolls took their place from the final
    // pointer position, they would all land at (60, 2) instead of where they were turned.
    SDL_Event away{};
    away.type = SDL_MOUSEMOTION;
    away.motion.x = 60;
    away.motion.y = 30;
    SDL_PushEvent(&away);
    host.RunFrames(1);

    std::vector<PointerInput> scrolls;
    for (const auto& p : pointers)
        if (p.action == PointerAction::Scroll) scrolls.push_back(p);
    // Stops the test on a mismatch, because the loop below uses the index of a scroll to look up
    // its notch.
    ASSERT_EQ(scrolls.size(), std::size(notches)) << "no notch lost or merged";
    for (std::size_t i = 0; i < scrolls.size(); ++i) {
        SCOPED_TRACE("notch " + std::to_string(i));
        // The y is flipped against the height: a notch at (10, 2) is expected at (10, 30), and one
        // at (40, 20) at (40, 12).
        EXPECT_EQ(scrolls[i].position, Vector2(static_cast<float>(notches[i].x), 32.0f - notches[i].y));
        EXPECT_EQ(scrolls[i].scrollDelta, Vector2(0, notches[i].turn));
    }
}
