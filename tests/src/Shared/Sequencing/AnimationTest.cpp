#include <gtest/gtest.h>

#include <map>

#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"
#include "src/Shared/Sequencing/Components/SimpleAnimationBehaviors.h"
#include "src/Shared/Sequencing/Components/SimpleStateBehavior.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "tests/src/Shared/Sequencing/SequencingTestSupport.h"
#define ALLOCATION_COUNTER_USE_ONLY
#include "support/AllocationCounter.h"

using namespace Quorvel::Common;
using namespace Quorvel::Common::Sequencing;
using namespace Quorvel::Common::Components;
using SequencingTests::kFps;
using SequencingTests::SequencingTest;

namespace {

int Hash(std::string_view name) {
    return Engine::Animator::StringToHash(name);
}

// Idle (default, no clip: a cycle lasts 1 s); "Open" leads to Opening (1 s),
// "AnimateIn" to Shown, "Pressed" to Pressed (a 0.5 s clip carrying the
// bridge's state behaviour), which goes back to Idle after one cycle.
constexpr const char* kController = R"({
  "parameters": [ {"name": "Open", "type": "trigger"}, {"name": "Pressed", "type": "trigger"},
                  {"name": "AnimateIn", "type": "trigger"}, {"name": "AnimateOut", "type": "trigger"},
                  {"name": "Reconnect", "type": "trigger"},
                  {"name": "Flying", "type": "bool"}, {"name": "WaitingForOpponent", "type": "bool"},
                  {"name": "Speed", "type": "float"}, {"name": "Count", "type": "int"} ],
  "clips": { "Press": {"length": 0.5, "loop": false} },
  "states": [ {"name": "Idle"}, {"name": "Opening"}, {"name": "Shown"},
              {"name": "Pressed", "clip": "Press",
               "behaviours": [ {"type": "SimpleStateBehavior", "animationTrigger": "Pressed"} ]} ],
  "transitions": [
    {"from": "Idle", "to": "Opening", "conditions": [ {"parameter": "Open", "mode": "if"} ]},
    {"from": "Idle", "to": "Shown", "conditions": [ {"parameter": "AnimateIn", "mode": "if"} ]},
    {"from": "Idle", "to": "Pressed", "conditions": [ {"parameter": "Pressed", "mode": "if"} ]},
    {"from": "Pressed", "to": "Idle", "hasExitTime": true, "exitTime": 1} ]
})";

class AnimationTest : public SequencingTest {
protected:
    AnimationTest() {
        SimpleStateBehavior::RegisterType();
        root = Engine::GameObject::Create("Button");
        mover = Engine::GameObject::Create("AnimMover", root);
        animator = mover->AddComponent<Engine::Animator>();
        animator->SetController(std::make_shared<const Engine::AnimatorController>(
            Engine::AnimatorController::FromJson(kController)));
        controller = mover->AddComponent<SimpleAnimController>();
        controller->myAnimator = animator;
        behavior.animationTrigger = AnimationTriggers::Pressed;
    }
    ~AnimationTest() override { Engine::GameObject::DestroyImmediate(root); }

    bool InState(const char* name) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(name); }
    // The behaviour's callbacks, as the animation layer makes them.
    Engine::AnimatorStateInfo Info(float t) const {
        Engine::AnimatorStateInfo info;
        info.shortNameHash = Hash("Pressed");
        info.normalizedTime = t;
        return info;
    }
    void Enter(float t = 0) { behavior.OnStateEnter(*animator, Info(t), 0); }
    void Update(float t) { behavior.OnStateUpdate(*animator, Info(t), 0); }
    void Exit(float t) { behavior.OnStateExit(*animator, Info(t), 0); }

    Engine::GameObject* root;
    Engine::GameObject* mover;
    Engine::Animator* animator;
    SimpleAnimController* controller;
    SimpleStateBehavior behavior;
};

}  // namespace

TEST_F(AnimationTest, SimpleAnimationTaskSetsItsParameterAndCompletesAfterAWholeCycleOfAnotherState) {
    bool done = false;
    Tasks::SimpleAnimation(*animator, Hash("Open"))->Then([&] { done = true; });
    Tasks::SimpleAnimation(*animator, Hash("Speed"), 2.5f);
    Tasks::SimpleAnimation(*animator, Hash("Count"), 3);
    Frames(1);  // the parameters are set in the late update
    EXPECT_EQ(animator->GetFloat("Speed"), 2.5f);
    EXPECT_EQ(animator->GetInteger("Count"), 3);
    Frames(1);
    EXPECT_TRUE(InState("Opening"));
    Frames(SequencingTests::kFps - 2);
    EXPECT_FALSE(done);  // Opening has not played a whole cycle yet
    EXPECT_TRUE(host.RunUntil([&] { return done; }, 0.1));
    Tasks::KillActiveTasks();
}

TEST_F(AnimationTest, SimpleAnimationBoolThatChangesNoStateRunsUntilCancelledWithOneWarning) {
    auto task = Tasks::SimpleAnimation(*animator, Hash("Flying"), true);
    Frames(7 * kFps);
    EXPECT_TRUE(animator->GetBool("Flying"));
    EXPECT_TRUE(FutureRef<>(task));
    EXPECT_EQ(CountLines("Task exceeding time limit 5."), 1);
    task->Cancel();
}

TEST_F(AnimationTest, PausedTriggerTaskFiresOnlyAtTheLateUpdatePassAfterItsResume) {
    auto task = Tasks::Animation(*animator, AnimationTriggers::AnimateIn, true);
    Frames(3);
    EXPECT_TRUE(InState("Idle"));
    EXPECT_EQ(task->Status(), AnimationTriggerTask::TaskStatus::NOT_STARTED);
    task->Resume();
    Frames(1);
    EXPECT_EQ(task->Status(), AnimationTriggerTask::TaskStatus::TRIGGERED);
    Frames(1);
    EXPECT_TRUE(InState("Shown"));
    task->Cancel();
}

TEST_F(AnimationTest, TasksFiredBeforeTheStateRunsStartAndCompleteTogether) {
    int started = 0, completed = 0;
    for (int i = 0; i < 2; ++i) {
        controller->WaitForAnimationComplete(AnimationTriggers::Pressed)
            ->OnStarted([&] { ++started; })
            ->Then([&] { ++completed; });
    }
    Frames(1);  // both fire their trigger in the late update
    EXPECT_EQ(started, 0);
    Frames(1);  // the animator enters Pressed
    EXPECT_TRUE(InState("Pressed"));
    EXPECT_EQ(started, 2);
    Frames(SequencingTests::kFps / 2 - 1);
    EXPECT_EQ(completed, 0);
    Frames(1);  // the end of the 0.5 s clip's first cycle
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(controller->RunningCount(AnimationTriggers::Pressed), 0u);
}

TEST_F(AnimationTest, LoopingStateReportsItsEndOncePerEntry) {
    int completed = 0;
    controller->WaitForAnimationComplete(AnimationTriggers::Pressed)->Then([&] { ++completed; });
    Frames(1);
    Enter();
    Update(0.99995f);
    EXPECT_EQ(completed, 1);
    // A task fired while the animation runs waits for the next entry.
    controller->WaitForAnimationComplete(AnimationTriggers::Pressed)->Then([&] { ++completed; });
    Frames(1);
    Update(1.99995f);
    Update(2.5f);
    EXPECT_EQ(completed, 1);
    Exit(2.6f);
    EXPECT_EQ(completed, 1);
    Enter();
    Exit(0.4f);  // left before its end: still completes
    EXPECT_EQ(completed, 2);
}

TEST_F(AnimationTest, ReportsThatMatchNoTaskWarn) {
    Enter();
    EXPECT_EQ(
        CountLines("Button Animation began with trigger (Pressed) that did not have an associated animation"),
        1);
    Exit(0.5f);
    EXPECT_EQ(
        CountLines(
            "Button Animation finished with trigger (Pressed) that did not have an associated animation"),
        1);
    controller->WaitForAnimationComplete(AnimationTriggers::Pressed);
    Frames(1);
    Enter();
    Exit(0.5f);
    Exit(0.5f);
    behavior.CompleteAnimation(*animator, Info(0.5f), 0);
    EXPECT_EQ(
        CountLines("Animation finished but no currently running animation with passed in trigger (Pressed)"),
        1);
}

TEST_F(AnimationTest, ForceCancelledTriggerTaskIsDroppedAndItsObjectNeverMarkedForThisController) {
    auto task = controller->WaitForAnimationComplete(AnimationTriggers::Pressed);
    Frames(1);
    Tasks::KillActiveTasks();
    // The pooled object now serves another use, triggered elsewhere.
    auto other = Tasks::Animation(*animator, AnimationTriggers::AnimateOut);
    ASSERT_EQ(other.SlotIndex(), task.SlotIndex());  // the same object
    Frames(1);
    Enter();
    EXPECT_EQ(other->Status(), AnimationTriggerTask::TaskStatus::TRIGGERED);
    other->Cancel();
}

// A task cancelled while its animation plays (a match's tasks cancelled as
// it recovers) leaves the animation to end by itself: its reports are
// expected, and only a later entry with no task warns.
TEST_F(AnimationTest, AnAnimationWhoseTaskWasCancelledEndsWithoutAWarning) {
    const struct {
        const char* name;
        bool enteredBeforeTheCancel;
    } cases[] = {{"cancelled while playing", true}, {"cancelled before the state ran", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        controller->WaitForAnimationComplete(AnimationTriggers::Pressed);
        Frames(1);  // fired
        if (c.enteredBeforeTheCancel) Enter();
        Tasks::KillActiveTasks();
        Frames(1);
        if (!c.enteredBeforeTheCancel) Enter();
        Update(0.5f);
        Exit(1.0f);
        EXPECT_EQ(CountLines("Animation began") + CountLines("Animation finished"), 0);
        Enter();
        Exit(1.0f);
        EXPECT_EQ(CountLines("Animation began but no currently running animation with passed in trigger"), 1);
        EXPECT_EQ(CountLines("Animation finished but no currently running animation with passed in trigger"),
                  1);
    }
}

TEST_F(AnimationTest, ReconnectResetsParametersAndLeavesRegisteredTasks) {
    animator->SetBool("Flying", true);
    animator->SetFloat("Speed", 3);
    int completed = 0;
    controller->WaitForAnimationComplete(AnimationTriggers::Pressed)->Then([&] { ++completed; });
    Frames(1);
    Enter();
    animator->SetTrigger("Open");
    controller->Reconnect();
    EXPECT_FALSE(animator->GetBool("Flying"));
    EXPECT_EQ(animator->GetFloat("Speed"), 3);
    EXPECT_EQ(controller->RunningCount(AnimationTriggers::Reconnect), 1u);
    Exit(0.2f);
    EXPECT_EQ(completed, 1);
    Frames(2);
    EXPECT_FALSE(InState("Opening"));  // the trigger was reset
    Tasks::KillActiveTasks();
}

TEST_F(AnimationTest, LoopingBoolsAndObjectNames) {
    controller->PlayLoopingAnim(AnimationBooleans::WaitingForOpponent);
    EXPECT_TRUE(animator->GetBool("WaitingForOpponent"));
    controller->StopLoopAnim(AnimationBooleans::WaitingForOpponent);
    EXPECT_FALSE(animator->GetBool("WaitingForOpponent"));
    EXPECT_EQ(controller->GetUsefulObjectName(), "Button");
    auto* plain = Engine::GameObject::Create("Plain", root)->AddComponent<SimpleAnimController>();
    EXPECT_EQ(plain->GetUsefulObjectName(), "Plain");
}

TEST_F(AnimationTest, OnOffBehavioursFireTheirTriggers) {
    auto* behaviours = mover->AddComponent<SimpleAnimationBehaviors>();
    behaviours->myAnimCtrler = controller;
    auto on = behaviours->AnimateOn();
    Frames(2);
    EXPECT_TRUE(InState("Shown"));
    EXPECT_EQ(on->TriggerHash(), Hash("AnimateIn"));
    EXPECT_EQ(behaviours->AnimateOff()->TriggerHash(), Hash("AnimateOut"));
    behaviours->SetEnabled(false);
    EXPECT_FALSE(mover->ActiveSelf());
    Tasks::KillActiveTasks();
}

namespace {
class StartProbe final : public QuorvelComponent {
public:
    void OnStart() override { ++starts; }
    int starts = 0;
};
}  // namespace

TEST_F(AnimationTest, QuorvelComponentStartCallsOnStartOnce) {
    auto* probe = root->AddComponent<StartProbe>();
    Frames(3);
    EXPECT_EQ(probe->starts, 1);
}

// The game session force-cancels every task on pause and on leaving a match;
// with more triggers than the pool keeps, their objects are deleted while the
// controller still holds references to them.
TEST_F(AnimationTest, ReportsAfterForceCancellingMoreTriggersThanThePoolKeepsReadNoDeletedTask) {
    const int count = static_cast<int>(Tasks::POOL_SIZE_PER_CLASS) + 5;
    std::vector<FutureRef<AnimationTriggerTask>> fired;
    for (int i = 0; i < count; ++i) {
        fired.push_back(controller->WaitForAnimationComplete(AnimationTriggers::Pressed));
    }
    Tasks::KillActiveTasks();  // before they fire: the controller still lists them all
    Frames(3);                 // the objects beyond the pool are deleted
    for (const auto& ref : fired) EXPECT_FALSE(ref.IsAlive());
    // The first entry is the cancelled tasks' animation: no warning. A
    // second one has no task at all.
    for (int entry = 0; entry < 2; ++entry) {
        Enter();
        Exit(1);
    }
    EXPECT_EQ(
        CountLines("Animation began but no currently running animation with passed in trigger (Pressed)"), 1);
    EXPECT_EQ(
        CountLines("Animation finished but no currently running animation with passed in trigger (Pressed)"),
        1);
    // The controller goes on working with new triggers.
    bool done = false;
    controller->WaitForAnimationComplete(AnimationTriggers::Pressed)->Then([&] { done = true; });
    EXPECT_TRUE(host.RunUntil([&] { return done; }, 2.0));
}

// Once the pool has trigger tasks idle, waiting on the controller allocates
// nothing, even for triggers it has never fired before and with more
// waiting at once than a trigger had before.
TEST_F(AnimationTest, AWarmWaitForAnimationCompleteAllocatesNothing) {
    int completed = 0;
    for (int i = 0; i < 4; ++i) controller->WaitForAnimationComplete(AnimationTriggers::Pressed);
    Frames(2);  // the state runs: each wait has started
    Frames(SequencingTests::kFps / 2);
    ASSERT_EQ(controller->RunningCount(AnimationTriggers::Pressed), 0u) << "the warm-up waits completed";
    Frames(1);

    AllocationCounter::Start();
    for (auto trigger : {AnimationTriggers::AnimateIn, AnimationTriggers::AnimateOut, AnimationTriggers::Reconnect,
                         AnimationTriggers::Pressed}) {
        controller->WaitForAnimationComplete(trigger)->Then([&completed] { ++completed; });
    }
    const long made = AllocationCounter::Stop();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(controller->RunningCount(AnimationTriggers::AnimateIn), 1u);
    EXPECT_EQ(controller->RunningCount(AnimationTriggers::Pressed), 1u);
    EXPECT_EQ(controller->RunningCount(AnimationTriggers::Activate), 0u);
    Tasks::KillActiveTasks();
    EXPECT_EQ(completed, 0);
}
