// References, registrations and awaits that outlive the pooled objects they
// name: the pool deletes idle tasks beyond its size per class and on
// FlushCache, so nothing that checks a kept reference may read the object.
// Run under the sanitizer build, a read of a deleted task fails these tests.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "tests/src/Shared/Sequencing/SequencingTestSupport.h"

using namespace Quorvel::Common::Sequencing;
using SequencingTests::kFps;
using SequencingTests::SequencingTest;

namespace {

constexpr int kOverPool = static_cast<int>(Tasks::POOL_SIZE_PER_CLASS) + 5;

}  // namespace

// More uses than the pool keeps, held through references while their objects
// are recycled, deleted or handed out again.
TEST_F(SequencingTest, StaleReferencesToPooledTasksReportNotAliveWhateverBecameOfTheObject) {
    struct Row {
        const char* name;
        std::function<FutureRef<>()> make;
        std::function<void()> end;  // after the first pass
        int completed;              // 1 yes, 0 no, -1 unknown (the slot moved on to a later use)
    } rows[] = {
        {"waits of 0 s, the pool overflowing", [] { return Tasks::Wait(0); }, [] {}, 1},
        {"waits of 0 s, then the pool flushed", [] { return Tasks::Wait(0); }, [] { Tasks::FlushCache(); },
         1},
        {"long waits force-cancelled", [] { return Tasks::Wait(10); }, [] { Tasks::KillActiveTasks(); }, 0},
        {"long waits force-cancelled, then the pool flushed", [] { return Tasks::Wait(10); },
         [] {
             Tasks::KillActiveTasks();
             Tasks::FlushCache();
         },
         0},
        {"immediates, then handed out again beyond the pool", [] { return Tasks::Immediate(); },
         [] {
             for (int i = 0; i < kOverPool; ++i) Tasks::Immediate();
         },
         -1},
    };
    for (const auto& row : rows) {
        std::vector<FutureRef<>> refs;
        for (int i = 0; i < kOverPool; ++i) refs.push_back(row.make());
        Frames(1);
        row.end();
        Frames(3);  // dropped objects are deleted at the start of a pass
        for (const auto& ref : refs) {
            EXPECT_FALSE(ref.IsAlive()) << row.name;
            EXPECT_EQ(ref.Get(), nullptr) << row.name;
            if (row.completed >= 0) {
                EXPECT_EQ(ref.IsCompleted(), row.completed == 1) << row.name;
            }
            EXPECT_THROW(ref->Cancel(), std::exception) << row.name;
        }
        Tasks::KillActiveTasks();
        Frames(1);
    }
}

// An await of a completed use resumes at once even after its object was
// deleted; an await of a use that ended otherwise never resumes.
TEST_F(SequencingTest, AwaitingATaskWhoseObjectWasDeletedReadsOnlyItsSlot) {
    std::vector<FutureRef<>> done;
    for (int i = 0; i < kOverPool; ++i) done.push_back(Tasks::Immediate());
    Frames(1);
    Tasks::FlushCache();
    Frames(2);
    int resumed = 0;
    for (const auto& ref : done) {
        Engine::Spawn([](FutureRef<> f, int& r) -> Engine::Task<void> {
            co_await Extensions::Async::Async(f);
            ++r;
        }(ref, resumed));
    }
    EXPECT_EQ(resumed, kOverPool);
}

// A completer cancelled through one wrapped task ends (and is recycled or
// dropped); the other wrapped tasks completing later must neither call into
// it nor count for the next use of its object.
TEST_F(SequencingTest, CompleterEndedBeforeItsWrappedTasksIsNeverCalledBack) {
    struct Row {
        const char* name;
        bool fillPool;  // so the ended completer is deleted, not kept idle
    } rows[] = {{"completer kept idle and handed out again", false},
                {"completer dropped by the full pool", true}};
    for (const auto& row : rows) {
        auto a = Tasks::Wait(10)->Forget();
        auto b = Tasks::Wait(2 * SequencingTests::kFrame);
        auto c = Tasks::Wait(4 * SequencingTests::kFrame);
        auto completer = Tasks::Completer();
        completer->Wrap({a, b, c});
        int completerCancels = 0;
        completer->OnCanceled([&](bool) { ++completerCancels; });
        if (row.fillPool) {
            std::vector<FutureRef<CompleterTask>> filler;
            for (int i = 0; i < kOverPool; ++i) filler.push_back(Tasks::Completer());
            for (auto& f : filler) f->Cancel(false, false);
        }
        EXPECT_EQ(b->CompleteListenerCount(), 1u) << row.name;
        a->Cancel(false, true);  // cancels the completer, which ends
        EXPECT_EQ(completerCancels, 1) << row.name;
        EXPECT_FALSE(completer.IsAlive()) << row.name;
        // Its registrations were taken off the tasks it wrapped.
        EXPECT_EQ(b->CompleteListenerCount(), 0u) << row.name;
        EXPECT_EQ(b->CancelListenerCount(), 0u) << row.name;
        auto next = Tasks::Completer();  // maybe the same object, a new use
        auto d = Tasks::Wait(10);
        next->Wrap({d});
        bool nextDone = false;
        next->Then([&] { nextDone = true; });
        Frames(6);  // b and c complete; the former completer may be deleted
        EXPECT_FALSE(nextDone) << row.name << ": a former use's wrapped task counted for the next one";
        EXPECT_TRUE(next.IsAlive()) << row.name;
        d->Cancel(true, true);
        EXPECT_TRUE(nextDone) << row.name;
        Tasks::Recycle(a);
    }
}

// An awaited task that dies takes the awaiting chain with it, and says so.
TEST_F(SequencingTest, AbandonedAwaitIsLoggedOnceNamingTheChain) {
    auto wait = Tasks::Wait(10);
    bool resumed = false;
    const int awaitLine = __LINE__ + 2;
    Engine::Spawn([](FutureRef<> f, bool& r) -> Engine::Task<void> {
        co_await Extensions::Async::Async(f);
        r = true;
    }(wait, resumed));
    Frames(2);
    wait->Cancel(false, true);
    Frames(2);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(CountLines("The awaited task ended without completing; destroying the task chain of root #"),
              1);
    EXPECT_EQ(CountLines("Type: WaitTask"), 1);
    EXPECT_EQ(CountLines("awaiting at "), 1);
    EXPECT_EQ(CountLines("PoolSoundnessTest.cpp:" + std::to_string(awaitLine) + "."),
              1);  // the co_await above
}
