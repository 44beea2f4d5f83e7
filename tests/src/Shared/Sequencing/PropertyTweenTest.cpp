/*
 * Tests tweens, which read a starting value from their owner and write an interpolated value back
 * on each frame. The first tests use a plain float owner to check when the start is captured and
 * what retargeting, reversing and overshooting do to it. The TransformTweenTest ones drive a child
 * object under a moved parent, including one destroyed in mid-tween. Expected values follow from
 * elapsed frames, so the frame counts and the numbers belong together.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "tests/src/Shared/Sequencing/SequencingTestSupport.h"

using namespace Quorvel::Common::Sequencing;
using Engine::Vector3;
using Quorvel::Common::Utils::EaseType;
using SequencingTests::kFps;
using SequencingTests::kFrame;
using SequencingTests::SequencingTest;

namespace {

// A plain owner of a float property.
struct Gauge {
    float value = 0;
};

// The tween keeps the address of the gauge, so the gauge must outlive it. The first lambda reads
// the starting value and the second writes the result; Unclamped lets an ease go past the target.
FutureRef<PropertyTween<Gauge*, float>> TweenGauge(Gauge& g, float target, float duration) {
    return Tasks::Tween<Gauge*, float>(
        &g, target, duration, [](Gauge*& o) { return o->value; },
        [](ITweenProps<Gauge*, float>& p, float t) {
            p.Owner->value = TweenMethods::Unclamped(p.StartingValue, p.TargetValue, t);
        });
}

}  // namespace

TEST_F(SequencingTest, StartingValueIsReadWhenTheTweenBegins) {
    Gauge g;
    TweenGauge(g, 10, 1);
    g.value = 5;  // changed after the tween was made, before it began
    Frames(kFps / 2);
    // Halfway from 5 to 10. Had the start been read when the tween was made, this would be 5.
    EXPECT_FLOAT_EQ(g.value, 7.5f);
    Frames(kFps / 2);
    EXPECT_FLOAT_EQ(g.value, 10);
}

// With restart the tween sets out from the current value with its full duration ahead; without it,
// start and elapsed time stay, so the value jumps onto the new line. After half a second that line
// is at 9 * 0.5 = 4.5, and one more frame adds 9 * kFrame.
TEST_F(SequencingTest, ChangeTargetValueRestartsFromTheCurrentValueOrJumps) {
    struct Row {
        bool restart, snap;
        float afterOneFrame;
    } rows[] = {
        // From 5 towards 9 over the whole second again.
        {true, true, 5 + 4 * kFrame},
        // Elapsed time and old start kept: halfway between 0 and 9, then on.
        {false, false, 4.5f + 9 * kFrame},
    };
    for (const auto& row : rows) {
        Gauge g;
        auto tween = TweenGauge(g, 10, 1);
        Frames(kFps / 2);
        ASSERT_FLOAT_EQ(g.value, 5);
        tween->ChangeTargetValue(9, row.restart, row.snap);
        Frames(1);
        EXPECT_NEAR(g.value, row.afterOneFrame, 1e-5) << row.restart;
        tween->Cancel();
    }
}

TEST_F(SequencingTest, ChangeTargetValueAfterCompletionIsIgnored) {
    Gauge g;
    auto tween = TweenGauge(g, 10, kFrame);
    // Keeps the finished tween valid, so that ChangeTargetValue reaches a completed task and not a
    // recycled one. Recycle at the end gives it back.
    tween->Forget();
    Frames(1);
    ASSERT_FLOAT_EQ(g.value, 10);
    tween->ChangeTargetValue(3);
    Frames(2);
    EXPECT_FLOAT_EQ(g.value, 10);
    EXPECT_TRUE(tween->IsComplete());
    Tasks::Recycle(tween);
}

TEST_F(SequencingTest, ReversingATweenThatNeverBeganCapturesTheStartFirst) {
    Gauge g;
    g.value = 2;
    auto tween = TweenGauge(g, 10, 4 * kFrame);
    tween->Reverse();  // captured now: 2; moving back from the target
    g.value = 7;       // not read again
    Frames(1);
    // Reversed, it runs from 10 to 2 in four frames; after the first, three quarters of the way is
    // left: 2 + 8 * 0.75 = 8.
    EXPECT_FLOAT_EQ(g.value, 2 + 8 * 0.75f);
    Frames(3);
    EXPECT_FLOAT_EQ(g.value, 2);
}

TEST_F(SequencingTest, OvershootingEaseOvershootsUnclampedProperties) {
    Gauge g;
    TweenGauge(g, 10, 1)->SetEase(EaseType::BackEaseOut);
    float peak = 0;
    // Steps frame by frame, since the overshoot lies in mid-tween and the final value no longer
    // shows it.
    for (int i = 0; i < kFps; ++i) {
        Frames(1);
        peak = std::max(peak, g.value);
    }
    EXPECT_GT(peak, 10);
    EXPECT_FLOAT_EQ(g.value, 10);
}

class TransformTweenTest : public SequencingTest {
protected:
    TransformTweenTest() {
        parent = Engine::GameObject::Create("parent");
        // The offset keeps world and local positions apart: world x = 110 is local x = 10, so a
        // tween that mixes up the two misses its target.
        parent->GetTransform().SetLocalPosition({100, 0, 0});
        child = Engine::GameObject::Create("child", parent);
    }
    // Names the parent alone, as a test may already have destroyed the child.
    ~TransformTweenTest() override { Engine::GameObject::DestroyImmediate(parent); }
    Engine::Transform& T() { return child->GetTransform(); }
    Engine::GameObject* parent;
    Engine::GameObject* child;
};

TEST_F(TransformTweenTest, TransformPropertiesReachTheirTargets) {
    struct Row {
        const char* name;
        std::function<FutureRef<>(Engine::Transform&)> make;
        std::function<Vector3(Engine::Transform&)> read;
        Vector3 expected;
    } rows[] = {
        {"world position",
         [](auto& t) {
             return Tasks::MoveTo(t, {110, 20, 0}, 0.5f);
         },
         [](auto& t) { return t.Position(); },
         {110, 20, 0}},
        {"local position",
         [](auto& t) {
             return Tasks::MoveToLocal(t, {3, 4, 0}, 0.5f);
         },
         [](auto& t) { return t.LocalPosition(); },
         {3, 4, 0}},
        {"local scale",
         [](auto& t) {
             return Tasks::Scale(t, {2, 2, 1}, 0.5f);
         },
         [](auto& t) { return t.LocalScale(); },
         {2, 2, 1}},
    };
    for (const auto& row : rows) {
        row.make(T());
        Frames(kFps / 2);
        Vector3 v = row.read(T());
        EXPECT_NEAR(v.x, row.expected.x, 1e-4) << row.name;
        EXPECT_NEAR(v.y, row.expected.y, 1e-4) << row.name;
        EXPECT_NEAR(v.z, row.expected.z, 1e-4) << row.name;
    }
}

// The end angle is the start plus the shorter turn and is not wrapped into 0..360: 350 to 10 turns
// by +20 and ends at 370, 10 to 350 turns by -20 and ends at -10. A half turn goes the positive
// way for both 180 and -180. The x and y angles of 45 play no part in the result.
TEST_F(TransformTweenTest, RotateTurnsZTheShortWay) {
    struct Row {
        float from, to, end;
    } rows[] = {{350, 10, 370}, {10, 350, -10}, {0, 180, 180}, {0, -180, 180}, {90, 90, 90}};
    for (const auto& row : rows) {
        T().SetLocalRotation(row.from);
        Tasks::Rotate(T(), {45, 45, row.to}, 0.25f);
        Frames(kFps / 4);
        EXPECT_NEAR(T().LocalRotation(), row.end, 1e-3) << row.from << "->" << row.to;
    }
}

TEST_F(TransformTweenTest, TweenOfADestroyedTargetStopsInsteadOfWritingIntoIt) {
    bool cancelled = false, completed = false;
    auto tween = Tasks::MoveToLocal(T(), {5, 5, 0}, 1);
    tween->OnCanceled([&](bool) { cancelled = true; });
    tween->Then([&] { completed = true; });
    Frames(2);
    // The tween is two frames into its second when the target goes. It must end as cancelled, not
    // completed, and log the reason once.
    Engine::GameObject::DestroyImmediate(child);
    Frames(2);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(completed);
    EXPECT_EQ(CountLines("The tween's target has been destroyed."), 1);
}

TEST_F(SequencingTest, ATweensRecordStaysPutWhileManyMoreTweensAreMade) {
    Gauge g;
    auto tween = TweenGauge(g, 10, 4 * kFrame);
    // Holds a reference into the tween's own record, so storage that moved its records while
    // growing would leave it dangling.
    ITweenProps<Gauge*, float>& props = tween->Props();
    // Sized up front, because each tween keeps the address of its gauge and a growing vector would
    // move them.
    std::vector<Gauge> others(600);
    for (auto& o : others) TweenGauge(o, 1, kFrame);
    EXPECT_EQ(props.Owner, &g);
    props.TargetValue = 2;  // through the record taken before the others were made
    Frames(4);
    // The start was 0 and the target changed from 10 to 2 before the first frame, so the tween
    // ends on 2.
    EXPECT_FLOAT_EQ(g.value, 2);
    EXPECT_FLOAT_EQ(others.back().value, 1);
}

TEST_F(TransformTweenTest, TickCallbacksOfATransformTweenRunOnlyForTheirOwnUse) {
    int ticks = 0;
    Tasks::MoveToLocal(T(), {4, 0, 0}, 2 * kFrame)->OnTick([&] { ++ticks; });
    Frames(3);
    // Two frames of duration give two ticks; the third frame adds none.
    EXPECT_EQ(ticks, 2);
    // The pooled object handed out again carries no tick callback of the last use.
    Tasks::MoveToLocal(T(), {0, 0, 0}, 2 * kFrame);
    Frames(3);
    EXPECT_EQ(ticks, 2);
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 0);
}
