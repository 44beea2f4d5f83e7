/*
 * Drives one builder that animates the scale and the local position of a single object, and reads
 * both the transform and a shared event list to see what happened. The fixture's start and
 * complete callbacks append to that list, so its order and length show how many runs began and how
 * many finished. Runs advance only while frames are stepped, except for the immediate form, which
 * finishes inside the call. Restart, forced cancellation, looping and a failing sub-tween are each
 * tried on a fresh builder.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Components/LocalPositionSubTween.h"
#include "src/Shared/Sequencing/Components/ScaleSubTween.h"
#include "src/Shared/Sequencing/Components/SubTween.h"
#include "src/Shared/Sequencing/Components/TweenBuilder.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "tests/src/Shared/Sequencing/SequencingTestSupport.h"

using namespace Quorvel::Common::Components;
using Engine::Vector3;
using Quorvel::Common::Sequencing::Tasks;
using SequencingTests::kFps;
using SequencingTests::SequencingTest;

namespace {
class TweenBuilderTest : public SequencingTest {
protected:
    TweenBuilderTest() {
        go = Engine::GameObject::Create("badge");
        // The end values 2 and 8 make the halfway point easy to read: 32 of 64 frames give a scale
        // of 1 and a height of 4.
        builder.tweenedProperties.push_back(
            std::make_shared<ScaleSubTween>(&go->GetTransform(), Vector3{0, 0, 0}, Vector3{2, 2, 2}));
        builder.tweenedProperties.push_back(
            std::make_shared<LocalPositionSubTween>(&go->GetTransform(), Vector3{0, 0, 0}, Vector3{0, 8, 0}));
        builder.onStart.push_back([this] { events.push_back("start"); });
        builder.onComplete.push_back([this] { events.push_back("complete"); });
    }
    ~TweenBuilderTest() override { Engine::GameObject::DestroyImmediate(go); }
    Vector3 Scale() const { return go->GetTransform().LocalScale(); }

    Engine::GameObject* go;
    TweenBuilder builder;
    std::vector<std::string> events;
};
}  // namespace

TEST_F(TweenBuilderTest, RunsEverySubTweenWithTheSameProgress) {
    builder.Run();
    Frames(kFps / 2);
    EXPECT_FLOAT_EQ(Scale().x, 1);
    EXPECT_FLOAT_EQ(go->GetTransform().LocalPosition().y, 4);
    Frames(kFps / 2);
    EXPECT_FLOAT_EQ(Scale().x, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(builder.RunningTween(), nullptr);
}

// No frame is stepped here, so the end scale and both events have to come from the call itself.
TEST_F(TweenBuilderTest, ImmediateJumpsToTheEnd) {
    builder.Immediate();
    EXPECT_FLOAT_EQ(Scale().x, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
}

// The second Run comes at frame 32 and the tween then needs its full 64 frames again, so it ends
// at frame 96. After 1 + 62 of them nothing has completed; the next frame reports complete twice,
// once for each Run, although only one tween was running.
TEST_F(TweenBuilderTest, RunDuringARunRestartsTheSameTween) {
    builder.Run();
    Frames(kFps / 2);
    builder.Run();
    EXPECT_EQ(CountLines("Run called while TweenBuilder was already running. Restarting..."), 1);
    Frames(1);
    EXPECT_FLOAT_EQ(Scale().x, 2.0f / kFps);  // from the start again
    Frames(kFps - 2);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "start"}));
    Frames(1);  // 1.5 s
    EXPECT_EQ(events, (std::vector<std::string>{"start", "start", "complete", "complete"}));
}

// The killed run leaves a start without a complete, and the builder must let go of that tween or
// the next Run would have nothing live to drive.
TEST_F(TweenBuilderTest, ALaterRunAnimatesAfterTheTweenWasForceCancelled) {
    builder.Run();
    Frames(2);
    Tasks::KillActiveTasks();
    Frames(2);
    EXPECT_EQ(builder.RunningTween(), nullptr);
    builder.Run();
    Frames(kFps);
    EXPECT_FLOAT_EQ(Scale().x, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "start", "complete"}));
}

// One ping-pong loop makes two passes of 0.5 s, 32 frames each: the scale reaches 2 at the turn
// and is back at 0 when the tween completes.
TEST_F(TweenBuilderTest, LoopsAndEaseComeFromTheSettings) {
    builder.duration = 0.5f;
    builder.loops = 1;
    builder.loopType = Quorvel::Common::Sequencing::LoopType::PingPong;
    builder.Run();
    Frames(kFps / 2);
    EXPECT_FLOAT_EQ(Scale().x, 2);
    Frames(kFps / 2);
    EXPECT_FLOAT_EQ(Scale().x, 0);
    EXPECT_EQ(events.back(), "complete");
}

// Two frames but one logged exception show that the tween is not ticked again after its first
// failure.
TEST_F(TweenBuilderTest, BaseSubTweenFailsTheTick) {
    builder.tweenedProperties.push_back(std::make_shared<SubTween<int, int>>());
    builder.Run();
    Frames(2);
    EXPECT_EQ(CountLines("Task Exception: SubTween::Update is not implemented"), 1);
    EXPECT_EQ(events, std::vector<std::string>{"start"});
}
