/*
 * Emits particles under a frame-stepped host and checks how many exist, where they lie and how
 * they change with age. The fixture hands out an emitter that stays silent until told otherwise,
 * with still and long-lived particles, so a test changes just the settings it measures. Play
 * starts emission over time, while Emit adds particles at once without it. Counts and positions
 * follow from sixty frames to the second.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleEmitter.h"
#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"

using namespace Engine;

namespace {

struct ParticleFixture : ::testing::Test {
    TestHost host;
    // An emitter that starts only when the test says so.
    ParticleEmitter* Make(Vector2 at = {}) {
        auto* go = GameObject::Create("Sparks");
        go->GetTransform().SetLocalPosition(at);
        // Switched off before the component is added, so playOnAwake can be cleared before the
        // emitter first becomes active.
        go->SetActive(false);
        auto* e = go->AddComponent<ParticleEmitter>();
        e->playOnAwake = false;
        go->SetActive(true);
        // A hundred seconds outlasts these tests and zero speed keeps particles where they were
        // born, unless a test sets its own values.
        e->startLifetime = 100;
        e->startSpeed = 0;
        return e;
    }
};

}  // namespace

TEST_F(ParticleFixture, RateEmitsItsCountEachSecond) {
    auto* e = Make();
    e->rateOverTime = 30;
    e->Play();
    host.RunFrames(1);  // the frame the emitter was made on has gone by
    int before = e->ParticleCount();
    host.RunFrames(60);
    // At 30 a second, 60 frames add 30 and the next 120 add 60 more, which makes 90.
    EXPECT_EQ(e->ParticleCount() - before, 30);
    host.RunFrames(120);
    EXPECT_EQ(e->ParticleCount() - before, 90);
}

TEST_F(ParticleFixture, BurstsGoOutAtTheirCycleTimeEveryLoop) {
    auto* e = Make();
    e->rateOverTime = 0;
    e->duration = 1;
    e->bursts = {{0, 5}, {0.5f, 10}};
    e->Play();
    EXPECT_EQ(e->ParticleCount(), 5);  // the burst at time 0, at Play
    // 29 frames are about 0.483 s, just short of the burst at 0.5; the next frame reaches it.
    host.RunFrames(29);
    EXPECT_EQ(e->ParticleCount(), 5);
    host.RunFrames(1);
    EXPECT_EQ(e->ParticleCount(), 15);
    host.RunFrames(30);  // the cycle repeats
    EXPECT_EQ(e->ParticleCount(), 20);
    // The running cycle still finishes: its burst at 0.5 brings 20 to 30, and no new cycle adds
    // another 5. Playing then ends although the particles live on.
    e->looping = false;
    host.RunFrames(120);
    EXPECT_EQ(e->ParticleCount(), 30);
    EXPECT_FALSE(e->IsPlaying());
}

TEST_F(ParticleFixture, AllAreDeadAfterTheirLifetime) {
    auto* e = Make();
    e->rateOverTime = 100;
    e->SetStartLifetime(0.5f);
    e->Play();
    host.RunFor(1.0);
    // About 100 * 0.5 = 50 particles are alive at once when births and deaths balance.
    EXPECT_GT(e->ParticleCount(), 40);
    e->Stop();
    EXPECT_TRUE(e->IsAlive());
    host.RunFor(0.5);
    EXPECT_EQ(e->ParticleCount(), 0);
    EXPECT_FALSE(e->IsAlive());
    e->Play();
    host.RunFor(0.25);
    EXPECT_GT(e->ParticleCount(), 0);
    e->Clear();
    EXPECT_EQ(e->ParticleCount(), 0);
}

TEST_F(ParticleFixture, PositionsLieInsideTheEmissionShape) {
    struct Case {
        ParticleShape shape;
        std::function<bool(Vector2)> inside;
    };
    const Vector2 centre{10, 5};
    const Case cases[] = {
        {ParticleShape::Point, [&](Vector2 p) { return Vector2::Distance(p, centre) < 1e-4f; }},
        {ParticleShape::Circle, [&](Vector2 p) { return Vector2::Distance(p, centre) <= 2.0f + 1e-4f; }},
        {ParticleShape::Rect, [&](Vector2 p) { return Rect(centre.x - 2, centre.y - 1, 4, 2).Contains(p); }},
    };
    for (auto& c : cases) {
        auto* e = Make(centre);
        e->shape = c.shape;
        e->radius = 2;
        e->size = {4, 2};
        e->Emit(500);
        ASSERT_EQ(e->ParticleCount(), 500);
        float spreadX = 0;
        for (auto& p : e->Particles()) {
            ASSERT_TRUE(c.inside(p.position))
                << static_cast<int>(c.shape) << ": " << p.position.x << ", " << p.position.y;
            spreadX = std::max(spreadX, std::abs(p.position.x - centre.x));
        }
        // Circle and Rect both reach 2 to either side of the centre in x, so one bound serves for
        // both.
        if (c.shape != ParticleShape::Point) {
            EXPECT_GT(spreadX, 1.5f);  // the shape is used, not only its centre
        }
    }
}

TEST_F(ParticleFixture, SpeedAimGravityMoveAndColourOverLife) {
    auto* e = Make();
    e->startSpeed = 2;
    e->SetStartLifetime(1);
    e->Aim({3, 0});
    e->colorOverLifetime = {{0, Color::White()}, {1, Color::White().WithAlpha(0)}};
    e->startSize = 2;
    e->endSizeScale = 0;
    e->Emit(1);
    host.RunFrames(30);
    // Half of the one-second life has passed: x is 2 * 0.5 = 1, and alpha and size are halved. Aim
    // takes the direction of (3, 0) and not its length, or x would be 3.
    auto p = e->Particles().at(0);
    EXPECT_NEAR(p.position.x, 1.0f, 1e-3);
    EXPECT_NEAR(p.position.y, 0.0f, 1e-4);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3);
    EXPECT_NEAR(p.size, 1.0f, 1e-3);

    e->Clear();
    e->gravity = {0, -10};
    e->Move({5, 5});
    e->Emit(1);
    EXPECT_EQ(e->Particles().at(0).position, Vector2(5, 5));
    host.RunFrames(30);
    // p is a copy, so the comparison after the last Move is with the earlier position.
    p = e->Particles().at(0);
    EXPECT_NEAR(p.position.x, 6.0f, 1e-3);
    EXPECT_LT(p.position.y, 5.0f - 1.0f);  // fallen about 0.5 * 10 * 0.5^2
    EXPECT_GT(p.position.y, 5.0f - 1.5f);
    e->Move({0, 0});  // particles already out stay where they are
    EXPECT_NEAR(e->Particles().at(0).position.x, p.position.x, 1e-3);
}
