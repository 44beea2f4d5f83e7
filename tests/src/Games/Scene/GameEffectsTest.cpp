// The sun rays and the flourish on the virtual clock: where they stand at
// the start, the middle and the end of their animations, the direction and
// speed of the spin, the snap back after a reconnection, and what is let go
// when the effect goes away in the middle of an animation.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Templates.h"
#include "src/Games/Scene/FlourishCreator.h"
#include "src/Games/Scene/GameEffectsArt.h"
#include "src/Games/Scene/GameSceneArt.h"
#include "src/Games/Scene/Sunrays.h"
#include "tests/src/Games/Scene/SceneTestSupport.h"

using namespace Quorvel::Games::Common;
using Quorvel::Common::Sequencing::Tasks;
using SceneTests::SceneTest;

namespace {

// A power of two, exact in binary, so adding whole frames to a wait brings in no rounding.
constexpr double kFrame = 1.0 / 64;

class EffectsTest : public SceneTest {
protected:
    // The art is registered before the container is instantiated by its template key.
    EffectsTest() {
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        GameSceneArt::Register();
        GameEffectsArt::Register();
        container = Engine::Templates::Instantiate("Games/GameComponentContainer");
    }
    ~EffectsTest() override {
        // The container is null when a test has destroyed it itself. Otherwise it goes before the
        // renderer is shut down.
        if (container) Engine::GameObject::DestroyImmediate(container);
        Engine::Renderer::Shutdown();
    }
    template <typename T>
    T* Make(const char* key) {
        // Each effect becomes a child of the container, so destroying the container takes the
        // effects with it.
        return Engine::Templates::Instantiate(key, container)->GetComponent<T>();
    }
    static float Scale(const Engine::Component* c) {
        return c->GetGameObject().GetTransform().LocalScale().x;
    }
    static float Mover(const FlourishCreator* f) {
        // The burst scales the object that holds the animation controller, so that one is read and
        // not the flourish's own object.
        return f->myAnimController->GetGameObject().GetTransform().LocalScale().x;
    }

    Engine::GameObject* container;
};

}  // namespace

TEST_F(EffectsTest, SunRaysSpinAtTheirSpeedClockwiseBeingNegative) {
    // Clockwise negates the speed: 30 clockwise turns by -30 degrees a second, and -45 clockwise
    // by +45.
    struct Row {
        float speed;
        bool clockwise;
        float perSecond;
    } rows[] = {{30, true, -30}, {30, false, 30}, {-45, true, 45}, {0, true, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.speed << (r.clockwise ? " clockwise" : ""));
        auto* rays = Make<Sunrays>("Games/SunRays");
        rays->moveSpeed = r.speed;
        rays->spinClockwise = r.clockwise;
        // Switched on before Init, so that the zero rotation half a second later shows Init
        // turning it off.
        rays->ToggleSpinning(true);
        rays->Init();
        Seconds(0.5);
        EXPECT_FLOAT_EQ(rays->GetGameObject().GetTransform().LocalRotation(), 0) << "Init stops the spin";
        rays->ToggleSpinning(true);
        Seconds(1);
        // At 45 degrees a second one frame of kFrame is about 0.7 degrees, so the tolerance of 1
        // forgives a single frame.
        EXPECT_NEAR(rays->GetGameObject().GetTransform().LocalRotation(), r.perSecond, 1);
        Seconds(1);
        EXPECT_NEAR(rays->GetGameObject().GetTransform().LocalRotation(), 2 * r.perSecond, 2);
        Engine::GameObject::DestroyImmediate(&rays->GetGameObject());
    }
}

TEST_F(EffectsTest, SunRaysShrinkFromInitGrowBackAndSnapShrunkOnReconnect) {
    auto* rays = Make<Sunrays>("Games/SunRays");
    rays->minScale = {0.2f, 0.2f, 1};
    rays->GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
    rays->Init();
    EXPECT_FLOAT_EQ(rays->startingScale.x, 1);
    Frames(1);
    EXPECT_NEAR(Scale(rays), 1, 0.05f) << "the shrink starts from the scale at Init";
    Seconds(0.5);
    // Halfway through a shrink of one second from 1 to 0.2 the scale is 0.6.
    EXPECT_NEAR(Scale(rays), 0.6f, 0.05f);
    Seconds(0.5 + 2 * kFrame);
    EXPECT_NEAR(Scale(rays), 0.2f, 1e-4f);

    rays->AnimateIn();
    Seconds(0.5 + kFrame);
    EXPECT_NEAR(Scale(rays), 0.6f, 0.05f);
    Seconds(0.5 + kFrame);
    EXPECT_NEAR(Scale(rays), 1, 1e-4f);

    rays->ToggleSpinning(true);
    Seconds(0.25);
    rays->Reconnect();
    // Read right after the reconnection, so an equal angle half a second later proves that the
    // spin has stopped.
    const float turned = rays->GetGameObject().GetTransform().LocalRotation();
    EXPECT_FLOAT_EQ(Scale(rays), 0.2f);
    Seconds(0.5);
    EXPECT_FALSE(rays->isSpinning);
    EXPECT_FLOAT_EQ(rays->GetGameObject().GetTransform().LocalRotation(), turned);
}

TEST_F(EffectsTest, AFlourishBurstsOnceAndItsTaskCompletesWhenTheBurstEnds) {
    auto* flourish = Make<FlourishCreator>("Games/RayBurst");
    EXPECT_FLOAT_EQ(Mover(flourish), 0) << "nothing shows before the flourish";
    auto burst = flourish->Flourish();
    Frames(2);
    EXPECT_FALSE(burst.IsCompleted());
    Seconds(GameEffectsArt::BURST_TIME / 2);
    EXPECT_GT(Mover(flourish), 0.8f) << "at its middle the burst is at its fullest";
    EXPECT_FALSE(burst.IsCompleted());
    // The extra frames let the animation reach its end and the task notice it.
    Seconds(GameEffectsArt::BURST_TIME / 2 + 3 * kFrame);
    EXPECT_TRUE(burst.IsCompleted());
    EXPECT_NEAR(Mover(flourish), 0, 1e-3f) << "and it ends gone again";

    flourish->Flourish();
    Seconds(GameEffectsArt::BURST_TIME / 2);
    // Cut off at its fullest, where the scale is far from 0; the near zero after 0.1 seconds
    // therefore comes from the snap and not from the burst running out.
    flourish->Reconnect();
    Seconds(0.1);
    EXPECT_NEAR(Mover(flourish), 0, 1e-3f) << "a reconnection snaps the burst away";
}

// The effect's object goes (its game's scene ends) in the middle of its
// animations: the sun rays' tween stops, and a flourish someone waits on
// completes instead of waiting for an animation that can no longer end.
TEST_F(EffectsTest, AnEffectDestroyedMidAnimationLetsGoOfItsTasks) {
    Frames(2);
    // The baseline is taken before the effects exist; the count has to return to it once they are
    // gone.
    const std::size_t before = Tasks::ActiveTaskCount();
    auto* rays = Make<Sunrays>("Games/SunRays");
    auto* flourish = Make<FlourishCreator>("Games/RayBurst");
    rays->minScale = {0.1f, 0.1f, 1};
    rays->Init();
    // Longer than the shrink's one second, so it has ended before the growth starts.
    Seconds(1.1);
    auto grow = rays->AnimateIn();
    auto burst = flourish->Flourish();
    Seconds(0.2);
    ASSERT_TRUE(grow.IsAlive());
    ASSERT_TRUE(burst.IsAlive());
    ASSERT_FALSE(burst.IsCompleted());
    Engine::GameObject::Destroy(container);
    // Cleared so that the fixture's destructor does not destroy it a second time.
    container = nullptr;
    Frames(3);
    EXPECT_FALSE(grow.IsAlive());
    EXPECT_FALSE(burst.IsAlive());
    // The burst must count as completed and not merely be gone; of the growth only its end is
    // asked.
    EXPECT_TRUE(burst.IsCompleted()) << "the flourish's waiters go on";
    EXPECT_EQ(Tasks::ActiveTaskCount(), before);
}
