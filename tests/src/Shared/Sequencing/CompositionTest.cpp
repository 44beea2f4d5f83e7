// Sequencing semantics of the composite tasks, as a table: each row builds a
// structure of tasks, may act on it at given frames, and lists what happened
// frame by frame. Leaves are waits of whole frames (1/64 s each). In a trace,
// "3:a+" means a began at frame 3, "a." completed, "a!" was cancelled with
// completion and "a~" without.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/core/Runtime.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/Utils/QuorvelException.h"
#include "tests/src/Shared/Sequencing/SequencingTestSupport.h"

using namespace Quorvel::Common::Sequencing;
using SequencingTests::kFrame;
using SequencingTests::SequencingTest;

namespace {

// Builds one row's trace. The listeners capture this, so a recorder has to outlive the tasks it
// watches.
struct Recorder {
    std::string trace;
    std::map<std::string, FutureRef<>> leaves;
    // Stamps the event with the current frame count. Actions run between two frames, so what they
    // cause carries the number of the frame just finished: a cancel after frame 2 gives "2:a!".
    void Add(const std::string& label, const char* what) {
        if (!trace.empty()) trace += ' ';
        trace += std::to_string(Engine::Time::FrameCount()) + ":" + label + what;
    }
    // Returns the reference with its own type, so a row can go on with Append or Wrap, while
    // leaves keeps an untyped copy under the label. A cancel with completion can run two of these
    // listeners, which gives "a!" and then "a.".
    template <typename T>
    FutureRef<T> Watch(const std::string& label, FutureRef<T> task) {
        task->OnStarted([this, label] { Add(label, "+"); });
        task->Then([this, label] { Add(label, "."); });
        task->OnCanceled([this, label](bool complete) { Add(label, complete ? "!" : "~"); });
        leaves[label] = task;
        return task;
    }
    // The frame in which a wait begins counts as its first, so n frames begun at frame f end at f
    // + n - 1: two frames begun at 1 end at 2, and a one-frame wait begins and ends in the same
    // frame.
    FutureRef<WaitTask<>> Frames(const std::string& label, int frames) {
        return Watch(label, Tasks::Wait(frames * kFrame));
    }
    // The label must have been watched before: std::map inserts an empty reference for an unknown
    // one.
    Future* operator[](const std::string& label) { return leaves[label].Get(); }
};

using Action = std::function<void(FutureRef<> root, Recorder& r)>;

// One case of the table. build returns the root task, which is handed to each action, and expected
// is compared as a whole string, so the order of events within a frame counts too.
struct Row {
    const char* name;
    std::function<FutureRef<>(Recorder&)> build;
    std::map<int, Action> actions;  // run after that frame
    const char* expected;
};

}  // namespace

TEST_F(SequencingTest, CompositionSemantics) {
    const Row rows[] = {
        {"sequence without links completes at its begin pass",
         [](Recorder& r) { return r.Watch("S", Tasks::Sequence()); },
         {},
         "1:S+ 1:S."},
        {"append a, append b, insert c: a, then b with c",
         [](Recorder& r) {
             // Insert puts c into the link that b opened, so both begin in frame 2, when a ends. b
             // ends at 2 + 2 - 1 = 3 and c at 2 + 4 - 1 = 5; the sequence waits for the slower
             // one.
             auto s = r.Watch("S", Tasks::Sequence());
             s->Append(r.Frames("a", 2))->Append(r.Frames("b", 2))->Insert(r.Frames("c", 4));
             return s;
         },
         {},
         "1:S+ 1:a+ 2:a. 2:b+ 2:c+ 3:b. 5:c. 5:S."},
        {"insert range puts its tasks in one link",
         [](Recorder& r) {
             // On a sequence without links the range forms the first one. c begins in frame 3,
             // when the slower b ends, not in frame 1 with a.
             auto s = r.Watch("S", Tasks::Sequence());
             s->InsertRange({r.Frames("a", 1), r.Frames("b", 3)})->Append(r.Frames("c", 1));
             return s;
         },
         {},
         "1:S+ 1:a+ 1:a. 1:b+ 3:b. 3:c+ 3:c. 3:S."},
        {"an empty range is a link that is done as soon as it starts",
         [](Recorder& r) {
             auto s = r.Watch("S", Tasks::Sequence());
             // The empty ranges add nothing to wait for, so b still begins in frame 1, the frame
             // in which a ends.
             s->Append(r.Frames("a", 1))->InsertRange(std::vector<FutureRef<>>{});
             s->AppendNewChain();
             s->InsertRange(std::vector<FutureRef<>>{});
             s->Append(r.Frames("b", 1));
             return s;
         },
         {},
         "1:S+ 1:a+ 1:a. 1:b+ 1:b. 1:S."},
        {"a sequence whose only link is empty completes",
         [](Recorder& r) {
             auto s = r.Watch("S", Tasks::Sequence());
             // No sub-task will report a completion here, so the sequence has to find out by
             // itself that the link is done.
             s->InsertRange(std::vector<FutureRef<>>{});
             return s;
         },
         {},
         "1:S+ 1:S."},
        {"a nested sequence waits for its link and begins one pass later",
         [](Recorder& r) {
             // A plain wait in the second link would begin in frame 2, when a ends; the nested
             // sequence begins in frame 3. Its end then passes upwards within one frame: x, N, S.
             auto outer = r.Watch("S", Tasks::Sequence());
             auto inner = r.Watch("N", Tasks::Sequence());
             inner->Append(r.Frames("x", 1));
             outer->Append(r.Frames("a", 2))->Append(inner);
             return outer;
         },
         {},
         "1:S+ 1:a+ 2:a. 3:N+ 3:x+ 3:x. 3:N. 3:S."},
        {"sequence cancel(true, true): the rest completes in link order, completion once, no cancel listener",
         [](Recorder& r) {
             // b has not begun, yet it is completed as well, without a "b+". The sub-tasks report
             // both the cancel and the completion, the sequence only its completion.
             auto s = r.Watch("S", Tasks::Sequence());
             s->Append(r.Frames("a", 10))->Append(r.Frames("b", 10));
             return s;
         },
         {{2, [](FutureRef<> s, Recorder&) { s->Cancel(true, true); }}},
         "1:S+ 1:a+ 2:a! 2:a. 2:b! 2:b. 2:S."},
        {"sequence cancel(false, true): what is not complete is cancelled, listeners told false",
         [](Recorder& r) {
             // a completed in frame 1 and is left out of the cancel. The running b and the waiting
             // c are both told false, before the sequence itself.
             auto s = r.Watch("S", Tasks::Sequence());
             s->Append(r.Frames("a", 1))->Append(r.Frames("b", 10))->Append(r.Frames("c", 1));
             return s;
         },
         {{3, [](FutureRef<> s, Recorder&) { s->Cancel(false, true); }}},
         "1:S+ 1:a+ 1:a. 1:b+ 3:b~ 3:c~ 3:S~"},
        {"sequence cancel without notification tells nobody and runs nothing more",
         [](Recorder& r) {
             auto s = r.Watch("S", Tasks::Sequence());
             s->Append(r.Frames("a", 10))->Append(r.Frames("b", 1));
             return s;
         },
         {{2, [](FutureRef<> s, Recorder&) { s->Cancel(false, false); }}},
         "1:S+ 1:a+"},
        {"sequence pause holds the running link; resume goes on from there",
         [](Recorder& r) {
             // a has used one of its three frames when the pause comes. After the resume it uses
             // frames 6 and 7; the paused time does not count.
             auto s = r.Watch("S", Tasks::Sequence());
             s->Append(r.Frames("a", 3))->Append(r.Frames("b", 1));
             return s;
         },
         {{1, [](FutureRef<> s, Recorder&) { s->Pause(); }},
          {5, [](FutureRef<> s, Recorder&) { s->Resume(); }}},
         "1:S+ 1:a+ 7:a. 7:b+ 7:b. 7:S."},
        {"sequence paused before its begin step begins only when resumed",
         [](Recorder& r) {
             // The pause comes before the first frame, so even the begin step is held back, and
             // everything happens in frame 4.
             auto s = r.Watch("S", Tasks::Sequence());
             s->Append(r.Frames("a", 1));
             s->Pause();
             return s;
         },
         {{3, [](FutureRef<> s, Recorder&) { s->Resume(); }}},
         "4:S+ 4:a+ 4:a. 4:S."},
        {"a task inserted into the running link stays paused: that link never completes",
         [](Recorder& r) {
             // The link has already started its tasks when x arrives, so x gets no "x+". a ends on
             // time, but the link now waits for x as well and the sequence stays open.
             auto s = r.Watch("S", Tasks::Sequence());
             s->Append(r.Frames("a", 2));
             return s;
         },
         {{1, [](FutureRef<> s,
                 Recorder& r) { static_cast<SequenceTask*>(s.Get())->Insert(r.Frames("x", 1)); }}},
         "1:S+ 1:a+ 2:a."},
        {"all-task completes when all have; a sub-task cancelled with completion counts once",
         [](Recorder& r) {
             // b reports both "!" and "." in frame 2. Were both counted, a and b would make three
             // and end the all-task there; it has to wait for c in frame 4.
             return r.Watch("A", Tasks::All({r.Frames("a", 2), r.Frames("b", 10), r.Frames("c", 4)}));
         },
         {{2, [](FutureRef<>, Recorder& r) { r["b"]->Cancel(true, true); }}},
         "1:a+ 1:b+ 1:c+ 1:A+ 2:a. 2:b! 2:b. 4:c. 4:A."},
        {"all-task: a sub-task cancelled with notification and without completion counts",
         [](Recorder& r) {
             // Here a cancel that is notified counts as an end, even without completion, so the
             // all-task completes in frame 3.
             return r.Watch("A", Tasks::All({r.Frames("a", 2), r.Frames("b", 10)}));
         },
         {{3, [](FutureRef<>, Recorder& r) { r["b"]->Cancel(false, true); }}},
         "1:a+ 1:b+ 1:A+ 2:a. 3:b~ 3:A."},
        {"all-task: a sub-task force-cancelled on its own is never counted",
         [](Recorder& r) {
             // A force-cancel tells no listener, so the count stays at one of two and the all-task
             // remains open.
             return r.Watch("A", Tasks::All({r.Frames("a", 2), r.Frames("b", 10)}));
         },
         {{3, [](FutureRef<>, Recorder& r) { r["b"]->ForceCancel(); }}},
         "1:a+ 1:b+ 1:A+ 2:a."},
        {"all-task whose tasks completed before its begin step never runs its start listeners",
         [](Recorder& r) {
             // The sub-tasks are created first and run first in the pass. Both have ended before
             // the all-task reaches its own begin step, hence no "A+".
             return r.Watch("A", Tasks::All({r.Frames("a", 1), r.Frames("b", 1)}));
         },
         {},
         "1:a+ 1:a. 1:b+ 1:b. 1:A."},
        {"all-task with an empty list completes at its begin pass",
         [](Recorder& r) { return r.Watch("A", Tasks::All(std::vector<FutureRef<>>{})); },
         {},
         "1:A+ 1:A."},
        {"all-task made without tasks waits idle until SetSubTasks",
         [](Recorder& r) { return r.Watch("A", Tasks::All()); },
         {{2, [](FutureRef<> all,
                 Recorder& r) { static_cast<AllTask*>(all.Get())->SetSubTasks({r.Frames("a", 1)}); }}},
         "3:a+ 3:a. 3:A."},
        {"all-task pause and resume reach the sub-tasks",
         [](Recorder& r) {
             // One frame is used up before the pause, so after the resume a needs only frame 5,
             // and b frames 5 and 6.
             return r.Watch("A", Tasks::All({r.Frames("a", 2), r.Frames("b", 3)}));
         },
         {{1, [](FutureRef<> all, Recorder&) { all->Pause(); }},
          {4, [](FutureRef<> all, Recorder&) { all->Resume(); }}},
         "1:a+ 1:b+ 1:A+ 5:a. 6:b. 6:A."},
        {"chain: the second task is resumed in the pass in which the first completes",
         [](Recorder& r) {
             // b exists from the outset but is held until a ends. It begins in that same frame 2,
             // so its two frames end in 3.
             return r.Watch("C", Tasks::Chain({r.Frames("a", 2), r.Frames("b", 2)}));
         },
         {},
         "1:a+ 1:C+ 2:a. 2:b+ 3:b. 3:C."},
        {"chain cancel(true, true) completes its tasks one after another, then itself",
         [](Recorder& r) {
             return r.Watch("C", Tasks::Chain({r.Frames("a", 9), r.Frames("b", 9)}));
         },
         {{2, [](FutureRef<> c, Recorder&) { c->Cancel(true, true); }}},
         "1:a+ 1:C+ 2:a! 2:a. 2:b! 2:b. 2:C."},
        {"chain pause holds the running task",
         [](Recorder& r) {
             return r.Watch("C", Tasks::Chain({r.Frames("a", 2), r.Frames("b", 1)}));
         },
         {{1, [](FutureRef<> c, Recorder&) { c->Pause(); }},
          {3, [](FutureRef<> c, Recorder&) { c->Resume(); }}},
         "1:a+ 1:C+ 4:a. 4:b+ 4:b. 4:C."},
        {"chain: a task cancelled without completion stops it for good",
         [](Recorder& r) {
             // Unlike an all-task, a chain moves on only when a step completes. b does not begin,
             // and the chain itself reports neither an end nor a cancel.
             return r.Watch("C", Tasks::Chain({r.Frames("a", 5), r.Frames("b", 1)}));
         },
         {{2, [](FutureRef<>, Recorder& r) { r["a"]->Cancel(false, true); }}},
         "1:a+ 1:C+ 2:a~"},
        {"chain of methods: each function is called when the step before completes",
         [](Recorder& r) {
             // b is created only when a completes, so it begins one frame later, in frame 2,
             // whereas a chain of ready-made tasks starts its next one in the same frame.
             return r.Watch("M", Tasks::Chain(std::vector<ChainMethodTask::Method>{
                                     [&r] { return r.Frames("a", 1); }, [&r] { return r.Frames("b", 2); }}));
         },
         {},
         "1:M+ 1:a+ 1:a. 2:b+ 3:b. 3:M."},
        {"chain of methods cancel(true, true) completes each step's task in turn",
         [](Recorder& r) {
             // The cancel still calls the second function to obtain b, then completes b at once,
             // before it could begin.
             return r.Watch("M", Tasks::Chain(std::vector<ChainMethodTask::Method>{
                                     [&r] { return r.Frames("a", 9); }, [&r] { return r.Frames("b", 9); }}));
         },
         {{2, [](FutureRef<> m, Recorder&) { m->Cancel(true, true); }}},
         "1:M+ 1:a+ 2:a! 2:a. 2:b! 2:b. 2:M."},
        {"completer completes when the second of its tasks completes",
         [](Recorder& r) {
             // The completion of a in frame 1 is not enough; the completer ends with b in frame 3.
             // It has no begin event in the trace.
             auto k = r.Watch("K", Tasks::Completer());
             k->Wrap({r.Frames("a", 1), r.Frames("b", 3)});
             return k;
         },
         {},
         "1:a+ 1:a. 1:b+ 3:b. 3:K."},
        {"completer is cancelled with false when a wrapped task is cancelled with notification",
         [](Recorder& r) {
             auto k = r.Watch("K", Tasks::Completer());
             k->Wrap({r.Frames("a", 9)});
             return k;
         },
         {{2, [](FutureRef<>, Recorder& r) { r["a"]->Cancel(false, true); }}},
         "1:a+ 2:a~ 2:K~"},
        {"immediate completes at its begin pass",
         [](Recorder& r) { return r.Watch("I", Tasks::Immediate()); },
         {},
         "1:I+ 1:I."},
        {"wait-until completes when its condition holds, asked with the seconds waited",
         [](Recorder& r) {
             // The 3 is kept by the task and passed to the condition by reference. 1/64 is exact
             // in binary, so three frames add up to exactly 3 * kFrame and >= needs no margin for
             // rounding.
             return r.Watch("W", Tasks::WaitUntil<int>(3, [](int& frames, float elapsed) {
                                return elapsed >= frames * kFrame;
                            }));
         },
         {},
         "1:W+ 3:W."},
    };
    for (const Row& row : rows) {
        Recorder r;
        // Starts the runtime afresh before the row builds its tasks, because the expected frame
        // numbers count from 1 in each row.
        Engine::Runtime::Init({true, SequencingTests::kFps, 0.2});
        FutureRef<> root = row.build(r);
        // The last expected event is in frame 7. The further frames would show a late one, such as
        // a ten-frame wait begun in frame 1 that a cancel failed to stop: it would end in frame
        // 10.
        for (int frame = 1; frame <= 12; ++frame) {
            host.RunFrames(1);
            if (auto it = row.actions.find(frame); it != row.actions.end()) it->second(root, r);
        }
        EXPECT_EQ(r.trace, row.expected) << row.name;
        // Some rows leave tasks open whose listeners still point at r, so they are dropped before
        // r goes out of scope, and after the trace has been compared.
        Tasks::KillActiveTasks();
    }
}

TEST_F(SequencingTest, ChainNeedsTwoTasksAndChainOfMethodsTwoFunctions) {
    // This wait is an active task in itself, so a count above 1 further down shows that a refused
    // chain is scheduled too.
    auto lone = Tasks::Wait(1);
    EXPECT_THROW(Tasks::Chain({lone}), Quorvel::Common::QuorvelException);
    EXPECT_THROW(Tasks::Chain(std::vector<ChainMethodTask::Method>{[] { return Tasks::Immediate(); }}),
                 Quorvel::Common::QuorvelException);
    // The unusable chains stay scheduled until force-cancelled.
    EXPECT_GT(Tasks::ActiveTaskCount(), 1u);
    Tasks::KillActiveTasks();
    Frames(1);
    EXPECT_EQ(Tasks::ActiveTaskCount(), 0u);
}

TEST_F(SequencingTest, SequenceRecyclesItsSubTasksWhenItEnds) {
    auto s = Tasks::Sequence();
    auto a = Tasks::Wait(kFrame);
    s->Append(a);
    // The wait and the sequence both end in frame 1. After that the sub-task belongs to the pool
    // again, so a reference kept outside the sequence tests false.
    Frames(2);
    EXPECT_FALSE(a);  // recycled
    EXPECT_FALSE(s);
}

TEST_F(SequencingTest, ChainOfMethodsIgnoresACompletionAfterItEnded) {
    int calls = 0;
    FutureRef<> first;
    auto m = Tasks::Chain(std::vector<ChainMethodTask::Method>{[&] {
                                                                   ++calls;
                                                                   auto t = Tasks::Wait(10)->Forget();
                                                                   // Kept outside the chain, so that this task can be
                                                                   // completed after the chain has ended.
                                                                   first = t;
                                                                   return t;
                                                               },
                                                               [&] {
                                                                   ++calls;
                                                                   return Tasks::Immediate();
                                                               }});
    // The chain calls its first function in its begin pass, which brings calls to 1.
    Frames(1);
    m->Cancel(false, false);  // the chain ends; its first step's task is left alone
    auto again = Tasks::Chain(std::vector<ChainMethodTask::Method>{[&] { return Tasks::Wait(10); },
                                                                   [&] { return Tasks::Wait(10); }});
    ASSERT_EQ(again.SlotIndex(), m.SlotIndex());  // the same object, a new use
    // The listener of the ended chain may still be attached to this task, and its object now
    // serves another chain. The completion must neither call the old second function, which would
    // bring calls to 2, nor leave the new chain without a current step.
    first->Cancel(true, true);  // completes the former step's task
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(again->Current() != nullptr, true);
    // The forgotten task is handed back by hand, once nothing below uses it any more.
    Tasks::Recycle(first.Get());
    Tasks::KillActiveTasks();
}
