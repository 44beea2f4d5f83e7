#include <gtest/gtest.h>

#include <map>

#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"
#include "src/Shared/Sequencing/Components/SimpleAnimationBehaviors.h"
#include "src/Shared/Sequencing/Components/SimpleStateBehavior.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "tests/src/Shared/Sequencing/SequencingTestSupport.h"

using namespace Quorvel::Common;
using namespace Quorvel::Common::Sequencing;
using namespace Quorvel::Common::Components;
using SequencingTests::kFps;
using SequencingTests::SequencingTest;

namespace {

int Hash(std::string_view name) {
    return IAnimator::StringToHash(name);
}

// An animator whose layer-0 state the test sets by hand.
class FakeAnimator final : public IAnimator {
public:
    void SetFloat(int h, float v) override { floats[h] = v; }
    void SetInteger(int h, int v) override { ints[h] = v; }
    void SetBool(int h, bool v) override { bools[h] = v; }
    void SetTrigger(int h) override { fired.push_back(h); }
    void ResetTrigger(int h) override { reset.push_back(h); }
    std::vector<AnimatorControllerParameter> Parameters() const override { return parameters; }
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int) const override { return state; }

    std::map<int, float> floats;
    std::map<int, int> ints;
    std::map<int, bool> bools;
    std::vector<int> fired, reset;
    std::vector<AnimatorControllerParameter> parameters;
    AnimatorStateInfo state{Hash("Idle"), 0.3f};
};

class AnimationTest : public SequencingTest {
protected:
    AnimationTest() {
        root = Engine::GameObject::Create("Button");
        mover = Engine::GameObject::Create("AnimMover", root);
        animator = mover->AddComponent<FakeAnimator>();
        controller = mover->AddComponent<SimpleAnimController>();
        controller->myAnimator = animator;
        behavior.animationTrigger = AnimationTriggers::Pressed;
    }
    ~AnimationTest() override { Engine::GameObject::DestroyImmediate(root); }

    void Enter(float t = 0) { behavior.OnStateEnter(*animator, {Hash("Pressed"), t}, 0); }
    void Update(float t) { behavior.OnStateUpdate(*animator, {Hash("Pressed"), t}, 0); }
    void Exit(float t) { behavior.OnStateExit(*animator, {Hash("Pressed"), t}, 0); }

    Engine::GameObject* root;
    Engine::GameObject* mover;
    FakeAnimator* animator;
    SimpleAnimController* controller;
    SimpleStateBehavior behavior;
};

}  // namespace

TEST_F(AnimationTest, SimpleAnimationTaskSetsItsParameterAndCompletesAfterAWholeCycleOfAnotherState) {
    bool done = false;
    Tasks::SimpleAnimation(*animator, Hash("Open"))->Then([&] { done = true; });
    Tasks::SimpleAnimation(*animator, Hash("Speed"), 2.5f);
    Tasks::SimpleAnimation(*animator, Hash("Count"), 3);
    EXPECT_TRUE(animator->fired.empty());
    Frames(1);
    EXPECT_EQ(animator->fired, std::vector<int>{Hash("Open")});
    EXPECT_EQ(animator->floats[Hash("Speed")], 2.5f);
    EXPECT_EQ(animator->ints[Hash("Count")], 3);
    animator->state = {Hash("Opening"), 0.5f};
    Frames(1);
    EXPECT_FALSE(done);
    animator->state = {Hash("Opening"), 1.0f};
    Frames(1);
    EXPECT_TRUE(done);
    Tasks::KillActiveTasks();
}

TEST_F(AnimationTest, SimpleAnimationBoolThatChangesNoStateRunsUntilCancelledWithOneWarning) {
    auto* task = Tasks::SimpleAnimation(*animator, Hash("Flying"), true);
    Frames(7 * kFps);
    EXPECT_TRUE(animator->bools[Hash("Flying")]);
    EXPECT_TRUE(FutureRef<>(task));
    EXPECT_EQ(CountLines("Task exceeding time limit 5."), 1);
    task->Cancel();
}

TEST_F(AnimationTest, PausedTriggerTaskFiresOnlyAtTheLateUpdatePassAfterItsResume) {
    auto* task = Tasks::Animation(*animator, AnimationTriggers::AnimateIn, true);
    Frames(3);
    EXPECT_TRUE(animator->fired.empty());
    EXPECT_EQ(task->Status(), AnimationTriggerTask::TaskStatus::NOT_STARTED);
    task->Resume();
    Frames(1);
    EXPECT_EQ(animator->fired, std::vector<int>{Hash("AnimateIn")});
    EXPECT_EQ(task->Status(), AnimationTriggerTask::TaskStatus::TRIGGERED);
    task->Cancel();
}

TEST_F(AnimationTest, TasksFiredBeforeTheStateRunsStartAndCompleteTogether) {
    int started = 0, completed = 0;
    for (int i = 0; i < 2; ++i) {
        controller->WaitForAnimationComplete(AnimationTriggers::Pressed)
            ->OnStarted([&] { ++started; })
            ->Then([&] { ++completed; });
    }
    Frames(1);  // both fire their trigger
    EXPECT_EQ(animator->fired.size(), 2u);
    Enter();
    EXPECT_EQ(started, 2);
    Update(0.5f);
    EXPECT_EQ(completed, 0);
    Update(1.0f);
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
    behavior.CompleteAnimation(*animator, {}, 0);
    EXPECT_EQ(
        CountLines("Animation finished but no currently running animation with passed in trigger (Pressed)"),
        1);
}

TEST_F(AnimationTest, ForceCancelledTriggerTaskIsDroppedAndItsObjectNeverMarkedForThisController) {
    auto* task = controller->WaitForAnimationComplete(AnimationTriggers::Pressed);
    Frames(1);
    Tasks::KillActiveTasks();
    // The pooled object now serves another use, triggered elsewhere.
    auto* other = Tasks::Animation(*animator, AnimationTriggers::AnimateOut);
    ASSERT_EQ(other, task);
    Frames(1);
    Enter();
    EXPECT_EQ(other->Status(), AnimationTriggerTask::TaskStatus::TRIGGERED);
    other->Cancel();
}

TEST_F(AnimationTest, ReconnectResetsParametersAndLeavesRegisteredTasks) {
    animator->parameters = {{Hash("Idle"), AnimatorControllerParameterType::Bool},
                            {Hash("Go"), AnimatorControllerParameterType::Trigger},
                            {Hash("Speed"), AnimatorControllerParameterType::Float}};
    animator->bools[Hash("Idle")] = true;
    int completed = 0;
    controller->WaitForAnimationComplete(AnimationTriggers::Pressed)->Then([&] { ++completed; });
    Frames(1);
    Enter();
    controller->Reconnect();
    EXPECT_FALSE(animator->bools[Hash("Idle")]);
    EXPECT_EQ(animator->reset, std::vector<int>{Hash("Go")});
    EXPECT_EQ(controller->RunningCount(AnimationTriggers::Reconnect), 1u);
    Exit(0.2f);
    EXPECT_EQ(completed, 1);
    Tasks::KillActiveTasks();
}

TEST_F(AnimationTest, LoopingBoolsAndObjectNames) {
    controller->PlayLoopingAnim(AnimationBooleans::WaitingForOpponent);
    EXPECT_TRUE(animator->bools[Hash("WaitingForOpponent")]);
    controller->StopLoopAnim(AnimationBooleans::WaitingForOpponent);
    EXPECT_FALSE(animator->bools[Hash("WaitingForOpponent")]);
    EXPECT_EQ(controller->GetUsefulObjectName(), "Button");
    auto* plain = Engine::GameObject::Create("Plain", root)->AddComponent<SimpleAnimController>();
    EXPECT_EQ(plain->GetUsefulObjectName(), "Plain");
}

TEST_F(AnimationTest, OnOffBehavioursFireTheirTriggers) {
    auto* behaviours = mover->AddComponent<SimpleAnimationBehaviors>();
    behaviours->myAnimCtrler = controller;
    behaviours->AnimateOn();
    behaviours->AnimateOff();
    Frames(1);
    EXPECT_EQ(animator->fired, (std::vector<int>{Hash("AnimateIn"), Hash("AnimateOut")}));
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
