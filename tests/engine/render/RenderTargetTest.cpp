/*
 * Checks render targets from two sides: how temporary targets are handed out, returned and pooled,
 * and how cameras draw into a target or onto the screen. Pool tests compare raw pointers and
 * counters around GetTemporary and Release. Camera tests build cameras with two-coloured pictures,
 * run whole frames and read one pixel from each half. The pool is shared state, so the fixture
 * empties it before a test and restores its capacity afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

using namespace Engine;

namespace {

struct RenderTargetFixture : ::testing::Test {
    TestHost host;
    RenderTargetFixture() {
        Renderer::Init({.headless = true, .width = 64, .height = 32});
        RenderTexture::ClearPool();
    }
    // One test lowers the capacity for the whole process, so it is set back to 32 MiB here for the
    // tests that follow.
    ~RenderTargetFixture() override { RenderTexture::SetPoolCapacityBytes(32u << 20); }
};

// A camera that clears to `background` and fills its left half with `fill`.
Camera* MakeCamera(const char* name, Color background, Color fill, float depth) {
    auto* go = GameObject::Create(name);
    auto* camera = go->AddComponent<Camera>();
    camera->BackgroundColor = background;
    camera->Depth = depth;
    // The callback runs long after this function has returned, so it holds the colour by value.
    // Releasing the handle keeps the subscription from ending with the temporary. On a 64 wide
    // picture the fill covers x 0 to 32: a pixel at x 5 shows the fill and one at x 50 the
    // background.
    camera->OnRender()
        .Add([fill] {
            Painter::FillRect({0, 0, Renderer::Width() / 2.0f, static_cast<float>(Renderer::Height())}, fill);
        })
        .Release();
    return camera;
}

}  // namespace

TEST_F(RenderTargetFixture, ReleasedTargetsAreReusedAndThePoolStaysWithinItsBytes) {
    const RenderTextureDescriptor d{.width = 64, .height = 32};
    TemporaryRenderTexture a = RenderTexture::GetTemporary(d);
    TemporaryRenderTexture b = RenderTexture::GetTemporary(d);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_EQ(RenderTexture::TemporariesInUse(), 2u);
    // Kept for comparing addresses after the handle has let go of the target.
    RenderTexture* first = a.Get();
    a.Release();
    EXPECT_EQ(RenderTexture::TemporariesInUse(), 1u);
    EXPECT_EQ(RenderTexture::PooledCount(), 1u);
    // The new handle is a temporary that ends with this statement, so the target goes straight
    // back to the pool and is not counted as in use at the end.
    EXPECT_EQ(RenderTexture::GetTemporary(d).Get(), first) << "a released target of the same kind is reused";
    TemporaryRenderTexture other = RenderTexture::GetTemporary({.width = 32, .height = 32});
    EXPECT_NE(other.Get(), first) << "another size is another target";

    // Room for one 64 by 32 target at four bytes a pixel, 8192 bytes. With both releases below,
    // the targets together would take 8192 + 8192 + 4096 bytes, so the pool has to let some go.
    RenderTexture::SetPoolCapacityBytes(64 * 32 * 4);
    b.Release();
    other.Release();
    EXPECT_LE(RenderTexture::PooledBytes(), 64u * 32 * 4);
    EXPECT_EQ(RenderTexture::TemporariesInUse(), 0u);
}

// Cameras with a target draw before those on the screen, and a camera on
// the screen draws over a lower one; a target drawn again after the
// renderer changed (a headless resize) shows the new picture.
TEST_F(RenderTargetFixture, CamerasDrawIntoTargetsAndOntoTheScreenByDepth) {
    Camera* back = MakeCamera("Back", Color(0, 0, 0, 1), Color(1, 0, 0, 1), 0);
    Camera* off = MakeCamera("Off", Color(0, 0, 1, 1), Color(0, 1, 0, 1), 5);
    // Without a clear of its own, this camera leaves the right half of the screen as it found it.
    // Had the other camera drawn there, its blue would show at x 50.
    back->ClearsBackground = false;
    TemporaryRenderTexture target = RenderTexture::GetTemporary({.width = 64, .height = 32});
    off->SetTargetTexture(target.Get());
    host.RunFrames(1);
    EXPECT_EQ(target->ReadPixel(5, 5), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(target->ReadPixel(50, 5), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(Renderer::ReadPixel(5, 5), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(Renderer::ReadPixel(50, 5), (Color32{0, 0, 0, 255}))
        << "the target camera stays off the screen";
    EXPECT_EQ(off->RenderedFrames(), 1u);

    Camera* front = MakeCamera("Front", Color(1, 1, 1, 1), Color(1, 1, 1, 1), 1);
    host.RunFrames(1);
    EXPECT_EQ(Renderer::ReadPixel(5, 5), (Color32{255, 255, 255, 255})) << "the higher camera draws on top";
    front->SetEnabled(false);
    host.RunFrames(1);
    EXPECT_EQ(Renderer::ReadPixel(5, 5), (Color32{255, 0, 0, 255}));

    Renderer::Resize(64, 32);
    host.RunFrames(1);
    EXPECT_EQ(target->ReadPixel(5, 5), (Color32{0, 255, 0, 255}));
    // The target's handle ends with this scope while the camera lives on in the host, so the
    // camera drops its pointer first.
    off->SetTargetTexture(nullptr);
}
