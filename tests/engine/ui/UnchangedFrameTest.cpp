// Frames whose canvases and cameras are unchanged draw nothing new: the
// renderer keeps the last picture (here the headless surface) and counts no
// draw, and each kind of change that shows draws the next frame once, with
// its pixels on the surface. Counted in draws, never in time.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

using namespace Engine;
using UiTest::UiFixture;

namespace {

// A screen with one graphic of each kind, already drawn and at rest when a test body starts, so
// that a test counts only the draws it causes.
struct UnchangedFrames : UiFixture {
    Image* box = nullptr;
    Text* label = nullptr;
    RawImage* picture = nullptr;
    std::shared_ptr<Texture> texture = Texture::Create(4, 4, {0, 0, 255, 255});

    UnchangedFrames() {
        box = ImageBox(canvasObject, "box", 540, 960, 200, 200, Color(1, 0, 0));
        label = Box(canvasObject, "label", 540, 1400, 800, 200)->GetGameObject().AddComponent<Text>();
        label->SetFontSize(60);
        label->SetText("Idle");
        picture = Box(canvasObject, "picture", 200, 200, 100, 100)->GetGameObject().AddComponent<RawImage>();
        picture->SetTexture(texture);
        // The first draws of the new objects happen here, outside the counts.
        host.RunFrames(3);
    }

    // Draws counted over `frames` frames.
    std::uint64_t DrawsOver(int frames) {
        // The renderer's count is a running total, so only the difference between two readings
        // tells about these frames.
        auto before = Renderer::DrawnFrames();
        host.RunFrames(frames);
        return Renderer::DrawnFrames() - before;
    }
    // The box's centre pixel and the picture's, as the surface holds them.
    static Color32 BoxPixel() { return Renderer::ReadPixel(270, 480); }
    // Rows are read from the top: the picture's centre at (200, 200) units is 100 pixels from the
    // left and 100 up, which is row 960 - 100 = 860.
    static Color32 PicturePixel() { return Renderer::ReadPixel(100, 860); }
};

}  // namespace

TEST_F(UnchangedFrames, AnUnchangedScreenDrawsNothingAndKeepsItsPicture) {
    EXPECT_EQ(DrawsOver(120), 0u) << "two seconds of an unchanged screen draw nothing";
    EXPECT_EQ(BoxPixel(), (Color32{255, 0, 0, 255})) << "the surface keeps the last picture";
    // Settings set again to what they are show nothing new.
    box->SetColor(Color(1, 0, 0));
    label->SetText("Idle");
    box->GetRectTransform().SetAnchoredPosition({540, 960});
    EXPECT_EQ(DrawsOver(10), 0u);
}

// The cases run in order on one screen, and each starts from what the former ones left: the box
// stays hidden once hidden, and the resize comes last because the fixed pixel positions hold for a
// height of 960.
TEST_F(UnchangedFrames, EachChangeThatShowsDrawsTheNextFrameOnce) {
    auto other = GameObject::Create<RectTransform>("other canvas");
    auto* second = other->AddComponent<Canvas>();
    other->AddComponent<CanvasScaler>();
    ImageBox(other, "cover", 540, 960, 100, 100, Color(0, 1, 0));
    // The second canvas is built complete but disabled, and two frames run, so that creating it is
    // not counted in the first case.
    second->SetEnabled(false);
    host.RunFrames(2);

    struct Case {
        std::string what;
        std::function<void()> change;
        // Left null where a case checks only the number of draws.
        std::function<bool()> shows;  // on the surface after the frame
    };
    const Case cases[] = {
        {"a colour", [&] { box->SetColor(Color(0, 0, 1)); },
         [] {
             return BoxPixel() == Color32{0, 0, 255, 255};
         }},
        {"a move",
         [&] {
             // The box is 200 units wide, so at x = 740 it covers pixels 320 to 420 and leaves the
             // pixel at 270 that is read.
             box->GetRectTransform().SetAnchoredPosition({740, 960});
         },
         [] {
             return BoxPixel() != Color32{0, 0, 255, 255};
         }},
        {"an object shown again",
         [&] {
             // Back over the pixel that is read, so that the next case can see the box vanish from
             // it.
             box->GetRectTransform().SetAnchoredPosition({540, 960});
         },
         nullptr},
        {"an object hidden", [&] { box->GetGameObject().SetActive(false); },
         [] {
             return BoxPixel() == Color32{0, 0, 0, 255};
         }},
        {"a text", [&] { label->SetText("Changed"); }, nullptr},
        {"texture pixels",
         [&] {
             // The pixels change inside the texture the picture already holds; nothing is set on
             // the picture itself, yet the frame must draw.
             texture->Fill({255, 255, 0, 255});
             texture->Apply();
         },
         [] {
             return PicturePixel() == Color32{255, 255, 0, 255};
         }},
        {"a canvas enabled", [&] { second->SetEnabled(true); },
         [] {
             // The box is still hidden here, so the green cover is what shows at the centre.
             return BoxPixel() == Color32{0, 255, 0, 255};
         }},
        {"the canvases' order",
         [&] {
             // Two canvases change before one frame, which still counts as a single draw.
             second->SetSortingOrder(-1);
             canvas->SetSortingOrder(1);
         },
         nullptr},
        {"the clear colour", [] { Renderer::SetClearColor(Color(0, 0, 0.5f)); },
         [] {
             // Pixel (5, 5) lies outside every graphic, so it shows the bare clear colour; half of
             // 255 is 127.5, stored as 128.
             return Renderer::ReadPixel(5, 5) == Color32{0, 0, 128, 255};
         }},
        {"a lost window picture", [] { Renderer::Invalidate(); }, nullptr},
        {"the target's size", [] { Renderer::Resize(540, 900); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(DrawsOver(1), 1u) << "the frame after the change draws";
        // Calling an empty std::function throws, so it is tested first.
        if (c.shows) EXPECT_TRUE(c.shows()) << "and its pixels are on the surface";
        EXPECT_EQ(DrawsOver(5), 0u) << "the frames after it draw nothing new";
    }
    // The clear colour belongs to the renderer and not to the fixture, so it is put back for later
    // tests.
    Renderer::SetClearColor(Color::Black());
}

TEST_F(UnchangedFrames, ACameraThatDrawsAndAnUnsummedPassDrawEveryFrame) {
    {
        auto* go = GameObject::Create("camera");
        auto* camera = go->AddComponent<Camera>();
        EXPECT_EQ(DrawsOver(1), 1u) << "a camera coming draws";
        EXPECT_EQ(DrawsOver(5), 0u) << "a camera that only clears counts as unchanged";
        // The same rectangle is drawn each time, yet all five frames count: a handler's output is
        // not compared. The returned handle keeps the handler attached until it is reset.
        auto drawing = camera->OnRender().Add([] { Painter::FillRect(Rect(0, 0, 10, 10), Color(1, 1, 1)); });
        EXPECT_EQ(DrawsOver(5), 5u) << "what its handlers draw is theirs to know";
        drawing.Reset();
        GameObject::Destroy(go);
        // Frames left uncounted, so that a draw caused by the camera's removal does not reach the
        // next check.
        host.RunFrames(2);
    }
    EXPECT_EQ(DrawsOver(5), 0u);
    auto pass = Renderer::OnDraw().Add([] { Painter::FillRect(Rect(0, 0, 10, 10), Color(1, 1, 1)); });
    EXPECT_EQ(DrawsOver(5), 5u) << "a pass that does not say what it draws draws every frame";
    pass.Reset();
    // One uncounted frame for the screen to be drawn again without the pass.
    host.RunFrames(1);
    EXPECT_EQ(DrawsOver(5), 0u);
}

TEST_F(UnchangedFrames, AnAnimatedGraphicDrawsEveryFrameItChanges) {
    // Starts at 1 because the box already has a blue of 0: a step with i = 0 would set the same
    // colour and draw nothing.
    for (int i = 1; i <= 10; ++i) {
        box->SetColor(Color(1, 0, i / 10.0f));
        EXPECT_EQ(DrawsOver(1), 1u) << "frame " << i;
    }
}
