// What a composite costs once the pool is warm: the same structure of tasks
// made, run to its end and made again takes no allocation, since the pooled
// tasks keep their lists' buffers from one use to the next and the runner
// keeps room for the routines it frees.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/Shared/Sequencing/Tasks.h"
#include "tests/src/Shared/Sequencing/SequencingTestSupport.h"
#include "support/AllocationCounter.h"

using namespace Quorvel::Common::Sequencing;
using SequencingTests::kFrame;
using SequencingTests::SequencingTest;

namespace {

struct Shape {
    const char* name;
    std::function<FutureRef<>()> build;  // the structure, made anew on each use
};

}  // namespace

TEST_F(SequencingTest, AWarmCompositeIsMadeAndRunWithoutAllocating) {
    const Shape shapes[] = {
        {"an all-task over a list given in place",
         [] { return FutureRef<>(Tasks::All({Tasks::Wait(2 * kFrame), Tasks::Wait(3 * kFrame)})); }},
        {"an all-task over a list the caller keeps",
         [] {
             static std::vector<FutureRef<>> parts;
             parts.clear();
             parts.push_back(Tasks::Wait(kFrame));
             parts.push_back(Tasks::Wait(4 * kFrame));
             parts.push_back(Tasks::Wait(2 * kFrame));
             auto all = Tasks::All();
             all->SetSubTasks(parts);
             return FutureRef<>(all);
         }},
        {"a sequence of all-tasks",
         [] {
             auto s = Tasks::Sequence();
             s->Append(Tasks::All({Tasks::Wait(kFrame), Tasks::Wait(2 * kFrame)}));
             s->Append(Tasks::All({Tasks::Wait(2 * kFrame), Tasks::Wait(kFrame)}));
             return FutureRef<>(s);
         }},
    };
    for (const Shape& shape : shapes) {
        std::vector<long> made;  // by each use, from its making to its end
        for (int use = 0; use < 4; ++use) {
            AllocationCounter::Start();
            FutureRef<> root = shape.build();
            for (int frame = 0; frame < 12 && root; ++frame) Frames(1);
            made.push_back(AllocationCounter::Stop());
            EXPECT_FALSE(root) << shape.name << ": use " << use << " did not end";
        }
        // The first uses fill the pool and its buffers; the last is warm.
        EXPECT_EQ(made.back(), 0) << shape.name << ": uses made " << made[0] << ", " << made[1] << ", "
                                  << made[2] << ", " << made[3] << " allocations";
        Tasks::KillActiveTasks();
        Frames(1);
    }
}
