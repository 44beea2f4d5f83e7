#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/TestHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "src/Shared/Views/Effects/CameraTransitionEffect.h"

namespace ViewsTest {
namespace {

using Engine::Camera;
using Engine::Color;
using Engine::Color32;
using Engine::Renderer;
using Engine::RenderTexture;
using Quorvel::Common::Views::CameraTransitionEffect;

Engine::TestHostOptions At64Fps() {
    Engine::TestHostOptions o;
    o.targetFrameRate = 64;  // frame times exact in single precision
    return o;
}

// Two cameras on a 64 x 32 screen: "Other" paints the left half of the
// screen red over black, "Effect" (drawn above it) paints all of it blue and
// carries the transition with the crossfade shader.
class CameraTransitionTest : public ::testing::Test {
protected:
    CameraTransitionTest() : host(At64Fps()) {
        Renderer::Init({.headless = true, .width = 64, .height = 32});
        other = MakeCamera("Other", Color::Black(), Color(1, 0, 0, 1), 0);
        effectCamera = MakeCamera("Effect", Color(0, 0, 1, 1), Color(0, 0, 1, 1), 1);
        effect = effectCamera->GetGameObject().AddComponent<CameraTransitionEffect>();
        effect->transitionShader = Engine::Shader::Find(Engine::Shader::CROSSFADE);
        effect->materialPropertyName = Engine::Shader::PROGRESS;
        inUse = RenderTexture::TemporariesInUse();
    }

    static Camera* MakeCamera(const char* name, Color background, Color fill, float depth) {
        auto* camera = Engine::GameObject::Create(name)->AddComponent<Camera>();
        camera->BackgroundColor = background;
        camera->Depth = depth;
        camera->OnRender()
            .Add([fill] {
                Engine::Painter::FillRect(
                    {0, 0, Renderer::Width() / 2.0f, static_cast<float>(Renderer::Height())}, fill);
            })
            .Release();
        return camera;
    }

    // The other camera's colour `from` under blue at the effect's progress.
    void ExpectBlend(int x, int y, Color32 from) {
        const float p = effect->Progress;
        const Color32 got = Renderer::ReadPixel(x, y);
        auto mix = [p](int a, int b) { return a + (b - a) * p; };
        SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y << " at progress " << p);
        EXPECT_NEAR(got.r, mix(from.r, 0), 2.5);
        EXPECT_NEAR(got.g, mix(from.g, 0), 2.5);
        EXPECT_NEAR(got.b, mix(from.b, 255), 2.5);
    }
    std::size_t TargetsTaken() const { return RenderTexture::TemporariesInUse() - inUse; }

    Engine::TestHost host;
    Camera* other = nullptr;
    Camera* effectCamera = nullptr;
    CameraTransitionEffect* effect = nullptr;
    std::size_t inUse = 0;
};

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

// From the other camera to the effect camera's own picture (0 to 1), and
// back (1 to 0): the screen shows the two mixed by the progress at the
// start, the middle and the end; afterwards the target is given back and
// the other camera draws to the screen again, or is disabled when asked.
TEST_F(CameraTransitionTest, TheScreenShowsBothPicturesMixedByTheProgress) {
    struct Case {
        bool toCamera;
        bool autoDisable;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.toCamera ? "to the other camera" : "from the other camera");
        other->SetEnabled(false);
        auto tween = c.toCamera ? effect->TransitionToCamera(*other, 1.0f, c.autoDisable)
                                : effect->TransitionFromCamera(*other, 1.0f, c.autoDisable);
        EXPECT_EQ(effect->Progress, c.toCamera ? 1.0f : 0.0f);
        EXPECT_TRUE(other->Enabled());
        EXPECT_TRUE(effect->Enabled());
        EXPECT_EQ(TargetsTaken(), 1u);

        host.RunFrames(1);
        EXPECT_NEAR(effect->Progress, c.toCamera ? 1.0f : 0.0f, 0.05f);
        ExpectBlend(5, 5, kRed);
        ExpectBlend(50, 5, kBlack);

        host.RunFor(0.5);
        EXPECT_NEAR(effect->Progress, 0.5f, 0.05f);
        ExpectBlend(5, 5, kRed);
        ExpectBlend(50, 20, kBlack);

        host.RunFor(0.6);
        EXPECT_TRUE(tween.IsCompleted());
        EXPECT_EQ(effect->Progress, c.toCamera ? 0.0f : 1.0f);
        EXPECT_FALSE(effect->Enabled());
        EXPECT_EQ(TargetsTaken(), 0u) << "the target is given back when the blend ends";
        EXPECT_EQ(other->TargetTexture(), nullptr);
        EXPECT_EQ(other->Enabled(), !c.autoDisable);
        EXPECT_EQ(Renderer::ReadPixel(5, 5), (Color32{0, 0, 255, 255}));
    }
}

TEST_F(CameraTransitionTest, ASecondBlendCompletesTheFirstAndDisablesItsCamera) {
    Camera* third = MakeCamera("Third", Color::Black(), Color(0, 1, 0, 1), -1);
    auto first = effect->TransitionFromCamera(*other, 1.0f, true);
    host.RunFor(0.25);
    RenderTexture* firstTarget = other->TargetTexture();
    ASSERT_NE(firstTarget, nullptr);
    effect->TransitionFromCamera(*third, 1.0f, false);
    EXPECT_FALSE(first.IsAlive());
    EXPECT_FALSE(other->Enabled()) << "the first blend asked for its camera to be disabled";
    EXPECT_EQ(other->TargetTexture(), nullptr);
    EXPECT_EQ(TargetsTaken(), 1u) << "only the second blend's target is held";
    EXPECT_EQ(effect->Progress, 0.0f);
    host.RunFor(0.5);
    ExpectBlend(5, 5, Color32{0, 255, 0, 255});
    host.RunFor(0.6);
    EXPECT_TRUE(third->Enabled());
    EXPECT_EQ(TargetsTaken(), 0u);
}

TEST_F(CameraTransitionTest, DestroyingTheEffectMidBlendGivesTheTargetBack) {
    effect->TransitionFromCamera(*other, 1.0f, false);
    host.RunFor(0.3);
    ASSERT_EQ(TargetsTaken(), 1u);
    Engine::GameObject::Destroy(&effectCamera->GetGameObject());
    host.RunFrames(2);
    EXPECT_EQ(TargetsTaken(), 0u);
    EXPECT_EQ(other->TargetTexture(), nullptr) << "the other camera draws to the screen again";
    EXPECT_EQ(Renderer::ReadPixel(5, 5), kRed);
}

// A changed output size mid-blend takes a target of the new size before
// drawing: the other camera's half of the screen is the new screen's half,
// not the old picture stretched.
TEST_F(CameraTransitionTest, AResizedScreenGetsATargetOfItsNewSize) {
    effect->TransitionFromCamera(*other, 1.0f, false);
    host.RunFor(0.4);
    Renderer::Resize(96, 48);
    host.RunFrames(1);
    ASSERT_TRUE(effect->fromCameraTexture);
    EXPECT_EQ(effect->fromCameraTexture->Width(), 96);
    EXPECT_EQ(effect->fromCameraTexture->Height(), 48);
    ExpectBlend(10, 40, kRed);
    ExpectBlend(70, 10, kBlack);
    host.RunFor(1.0);
    EXPECT_EQ(TargetsTaken(), 0u);
}

}  // namespace
}  // namespace ViewsTest
