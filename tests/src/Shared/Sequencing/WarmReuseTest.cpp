// What a composite costs once the pool is warm: the same structure of tasks
// made, run to its end and made again takes no allocation, since the pooled
// tasks keep their lists' buffers from one use to the next, the runner
// keeps room for the routines it frees, a burst of as many tweens as the
// pool keeps of a class comes back from the pool, and callbacks keep
// captures of a Ref or two in place.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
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

// As many tweens out at once as the pool keeps of a class.
constexpr int kBurst = static_cast<int>(Tasks::POOL_SIZE_PER_CLASS);

}  // namespace

TEST_F(SequencingTest, AWarmCompositeIsMadeAndRunWithoutAllocating) {
    Engine::GameObject* piece = Engine::GameObject::Create("Piece");
    Engine::Ref<Engine::GameObject> ref(piece);
    int seen = 0;
    const Shape shapes[] = {
        {"a burst of as many tweens as the pool keeps",
         [piece] {
             static std::vector<FutureRef<>> parts;
             parts.clear();
             for (int i = 0; i < kBurst; ++i)
                 parts.push_back(Tasks::MoveTo(piece->GetTransform(), {static_cast<float>(i), 0, 0},
                                               static_cast<float>(i % 3 + 1) * kFrame));
             auto all = Tasks::All();
             all->SetSubTasks(parts);
             return FutureRef<>(all);
         }},
        {"callbacks holding Refs on a tween's start, completion and cancellation",
         [piece, ref, &seen] {
             Engine::Ref<Engine::Transform> at(&piece->GetTransform());
             auto move = Tasks::MoveTo(piece->GetTransform(), {1, 2, 0}, 3 * kFrame);
             move->OnStarted([ref, at, &seen] { seen += ref && at ? 1 : 0; });
             move->Then([ref, at, &seen] { seen += ref && at ? 1 : 0; });
             move->OnCanceled([ref, at, &seen](bool) { seen += ref && at ? 1 : 0; });
             return FutureRef<>(move);
         }},
        {"a chain of methods holding Refs",
         [piece, ref] {
             Engine::Ref<Engine::Transform> at(&piece->GetTransform());
             const Engine::Vector3 top{0, 5, 0};
             return FutureRef<>(Tasks::Chain(
                 {[at, ref, top]() -> FutureRef<> {
                      return at && ref ? FutureRef<>(Tasks::MoveTo(*at, top, 2 * kFrame))
                                       : Tasks::EmptyTween();
                  },
                  [at, ref]() -> FutureRef<> {
                      return at && ref ? FutureRef<>(Tasks::MoveTo(*at, {}, kFrame)) : Tasks::EmptyTween();
                  }}));
         }},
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
    EXPECT_GT(seen, 0) << "the callbacks ran";
    Engine::GameObject::Destroy(piece);
    Frames(1);
}
