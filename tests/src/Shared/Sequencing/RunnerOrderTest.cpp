// The task runner steps a run of property tweens of one class in one loop;
// these tests hold that loop to the runner's rules: routines step in the order
// they were started, whatever their class; a routine ended, paused or started
// by an earlier step of the same pass is seen as such at once; a step that
// throws ends only its own routine.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "tests/src/Shared/Sequencing/SequencingTestSupport.h"

using namespace Quorvel::Common::Sequencing;
using SequencingTests::kFps;
using SequencingTests::SequencingTest;

namespace {

// Four movers, each with a transform tween from x = 0 to x = kFps over one
// second (linear), so a mover's x counts the passes it was stepped. An
// observer task started between the second and the third tween records, at
// each of its passes, the four x values as it sees them and may act on the
// tweens (the action of a row, at its pass).
class RunnerOrderTest : public SequencingTest {
public:  // the rows' actions reach the tweens
    using Tween = FutureRef<Tasks::TransformTween>;
    using Action = std::function<void(RunnerOrderTest&, int pass)>;

    RunnerOrderTest() {
        for (int i = 0; i < 4; ++i)
            movers.push_back(Engine::GameObject::Create("mover " + std::to_string(i)));
    }
    ~RunnerOrderTest() override {
        Tasks::KillActiveTasks();
        for (auto* m : movers) Engine::GameObject::DestroyImmediate(m);
    }

    Tween Move(int i) { return Tasks::MoveToLocal(movers[i]->GetTransform(), {float(kFps), 0, 0}, 1); }
    float X(int i) const { return movers[i]->GetTransform().LocalPosition().x; }

    // Tweens 0 and 1, the observer, tweens 2 and 3, in this order; then
    // `frames` frames.
    void Run(Action action, int frames) {
        tweens.push_back(Move(0));
        tweens.push_back(Move(1));
        Tasks::Tween<int>(0, 10, [this, action](int&, float) {
            ++observerPass;
            seen.push_back({X(0), X(1), X(2), X(3)});
            if (action) action(*this, observerPass);
        });
        tweens.push_back(Move(2));
        tweens.push_back(Move(3));
        Frames(frames);
    }

    std::vector<Engine::GameObject*> movers;
    std::vector<Tween> tweens;
    int observerPass = 0;
    std::vector<std::vector<float>> seen;  // per observer pass
};

TEST_F(RunnerOrderTest, TweensStepInTheOrderTheyWereStartedAmongOtherTasks) {
    Run(nullptr, 3);
    // At its pass n the observer sees the two tweens before it stepped n
    // times and the two after it n - 1 times.
    ASSERT_EQ(seen.size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(seen[n - 1], (std::vector<float>{float(n), float(n), float(n - 1), float(n - 1)}))
            << "pass " << n;
    }
}

TEST_F(RunnerOrderTest, AChangeMadeByAnEarlierStepIsSeenLaterInTheSamePass) {
    struct Row {
        const char* name;
        Action action;  // by the observer, or on a tween's tick
        bool onTickOfTween0;
        std::vector<float> after;  // the four x values after 6 frames
    } rows[] = {
        {"a later tween cancelled does not step again",
         [](RunnerOrderTest& t, int pass) {
             if (pass == 2) t.tweens[2]->Cancel();
         },
         false,
         {6, 6, 1, 6}},
        {"a later tween paused and resumed misses the passes between",
         [](RunnerOrderTest& t, int pass) {
             if (pass == 2) t.tweens[2]->Pause();
             if (pass == 4) t.tweens[2]->Resume();
         },
         false,
         {6, 6, 4, 6}},
        {"an earlier tween paused by the observer is not stepped until resumed",
         [](RunnerOrderTest& t, int pass) {
             if (pass == 2) t.tweens[0]->Pause();
             if (pass == 4) t.tweens[0]->Resume();
         },
         false,
         {4, 6, 6, 6}},
        // Tweens 0 and 1 are one run: the tick of 0 ends 1 within it.
        {"the next tween of a run cancelled by a tick of the tween before it",
         [](RunnerOrderTest& t, int pass) {
             if (pass == 2) t.tweens[1]->Cancel();
         },
         true,
         {6, 1, 6, 6}},
        {"the next tween of a run paused by a tick of the tween before it",
         [](RunnerOrderTest& t, int pass) {
             if (pass == 2) t.tweens[1]->Pause();
             if (pass == 4) t.tweens[1]->Resume();
         },
         true,
         {6, 4, 6, 6}},
        {"the next tween of a run completed by a tick of the tween before it",
         [](RunnerOrderTest& t, int pass) {
             if (pass == 3) t.tweens[1]->Cancel(true, false);
         },
         true,
         {6, 2, 6, 6}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (auto* m : movers) m->GetTransform().SetLocalPosition({});
        tweens.clear();
        seen.clear();
        observerPass = 0;
        if (row.onTickOfTween0) {
            Run(nullptr, 0);
            int ticks = 0;
            tweens[0]->OnTick([this, &ticks, action = row.action] { action(*this, ++ticks); });
            Frames(6);
        } else {
            Run(row.action, 6);
        }
        EXPECT_EQ((std::vector<float>{X(0), X(1), X(2), X(3)}), row.after);
        Tasks::KillActiveTasks();
        Frames(1);
    }
}

TEST_F(RunnerOrderTest, TweensStartedInTheMiddleOfARunStepFromTheNextPass) {
    // Many routines started by a tick in the middle of a run grow the
    // runner's list while the run goes on.
    std::vector<Engine::GameObject*> more;
    Run(nullptr, 0);
    tweens[0]->OnTick([&] {
        if (!more.empty()) return;
        for (int i = 0; i < 300; ++i) {
            more.push_back(Engine::GameObject::Create("late mover"));
            Tasks::MoveToLocal(more.back()->GetTransform(), {float(kFps), 0, 0}, 1);
        }
    });
    Frames(1);
    EXPECT_EQ((std::vector<float>{X(0), X(1), X(2), X(3)}), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(more.back()->GetTransform().LocalPosition().x, 0);
    Frames(2);
    EXPECT_EQ(more.front()->GetTransform().LocalPosition().x, 2);
    EXPECT_EQ(more.back()->GetTransform().LocalPosition().x, 2);
    EXPECT_EQ(X(1), 3);
    Tasks::KillActiveTasks();
    for (auto* m : more) Engine::GameObject::DestroyImmediate(m);
}

TEST_F(RunnerOrderTest, AStepThatThrowsEndsOnlyItsOwnRoutine) {
    // Tween 1's cancellation listener throws while its step handles the
    // cancelled token: the runner logs it and ends that routine; the tweens
    // before and after it in the run go on.
    Run(nullptr, 2);
    Engine::CancellationTokenSource source;
    tweens[1]->SetCancellationToken(source.Token());
    tweens[1]->OnCanceled([](bool) { throw std::runtime_error("listener failed"); });
    source.Cancel();
    Frames(3);
    EXPECT_EQ(CountLines("Unhandled exception in a task routine"), 1);
    EXPECT_EQ((std::vector<float>{X(0), X(1), X(2), X(3)}), (std::vector<float>{5, 2, 5, 5}));
    EXPECT_FALSE(TaskRunner::IsRunning(tweens[1]->RoutineHandleForTests()));
    EXPECT_TRUE(TaskRunner::IsRunning(tweens[2]->RoutineHandleForTests()));
}

}  // namespace
