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

// A pooled task whose uses so far were light takes a busier role: the room
// it was made with covers it, so even its first busy use allocates nothing.
// Each role starts from an empty pool, is warmed by light uses that make as
// many objects of every class as the busy use needs, and then runs busy.
namespace {

struct Role {
    const char* name;
    std::function<void()> warm;          // light uses, run to their end
    std::function<FutureRef<>()> busy;   // the busier use
};

}  // namespace

TEST_F(SequencingTest, AWarmPooledTaskTakingABusierRoleAllocatesNothing) {
    int ran = 0;
    auto runToEnd = [this](const FutureRef<>& root) {
        for (int frame = 0; frame < 40 && root; ++frame) Frames(1);
    };
    // As many waits and empty tweens out at once as the busy use makes.
    auto burst = [this](int waits, int tweens) {
        static std::vector<FutureRef<>> parts;
        parts.clear();
        for (int i = 0; i < waits; ++i) parts.push_back(Tasks::Wait(kFrame));
        for (int i = 0; i < tweens; ++i) parts.push_back(Tasks::EmptyTween());
        for (int frame = 0; frame < 6; ++frame) Frames(1);
    };
    auto counted = [&ran] { ++ran; };
    const Role roles[] = {
        {"an all-task over six sub-tasks with callbacks of their own, after uses over two",
         [&] {
             burst(6, 0);
             runToEnd(Tasks::All({Tasks::Wait(kFrame), Tasks::Wait(kFrame)}));
         },
         [&] {
             FutureRef<> w[6];
             for (auto& t : w) {
                 t = Tasks::Wait(2 * kFrame);
                 t->Then(counted);
                 t->OnCanceled([&ran](bool) { ++ran; });
             }
             return FutureRef<>(Tasks::All({w[0], w[1], w[2], w[3], w[4], w[5]}));
         }},
        {"a chain step whose task has three callbacks of its own, after steps with none",
         [&] {
             burst(2, 0);
             runToEnd(Tasks::Chain({[]() -> FutureRef<> { return Tasks::Wait(kFrame); },
                                           []() -> FutureRef<> { return Tasks::Wait(kFrame); }}));
         },
         [&] {
             auto busyStep = [counted]() -> FutureRef<> {
                 auto t = Tasks::Wait(kFrame);
                 t->Then(counted);
                 t->Then(counted);
                 t->Then(counted);
                 return t;
             };
             return FutureRef<>(Tasks::Chain({busyStep, busyStep}));
         }},
        {"a sequence of six links of three, after uses of one link of two",
         [&] {
             burst(9, 9);
             auto s = Tasks::Sequence();
             s->Append(Tasks::Wait(kFrame))->Insert(Tasks::EmptyTween());
             runToEnd(s);
         },
         [&] {
             auto s = Tasks::Sequence();
             // Nine of each class in all, as the warm uses made.
             auto wait = [] { return FutureRef<>(Tasks::Wait(kFrame)); };
             auto tween = [] { return FutureRef<>(Tasks::EmptyTween()); };
             for (int link = 0; link < 6; ++link) {
                 const bool even = link % 2 == 0;
                 s->Append(even ? wait() : tween());
                 s->Insert(even ? wait() : tween());
                 s->Insert(even ? tween() : wait());
             }
             return FutureRef<>(s);
         }},
        {"completions nested seven deep, after completions two deep",
         [&] {
             FutureRef<> flat[6];
             for (auto& t : flat) t = Tasks::All({Tasks::Wait(kFrame)});
             runToEnd(flat[5]);
         },
         [&] {
             FutureRef<> t = Tasks::Wait(kFrame);
             t->Then(counted);
             for (int depth = 0; depth < 6; ++depth) {
                 t = Tasks::All({t});
                 t->Then(counted);
             }
             return t;
         }},
    };
    for (const Role& role : roles) {
        Tasks::FlushCache();
        Frames(1);
        for (int use = 0; use < 2; ++use) role.warm();
        AllocationCounter::Start();
        FutureRef<> root = role.busy();
        runToEnd(root);
        const long made = AllocationCounter::Stop();
        EXPECT_FALSE(root) << role.name << ": the busy use did not end";
        EXPECT_EQ(made, 0) << role.name;
        Tasks::KillActiveTasks();
        Frames(1);
    }
    EXPECT_GT(ran, 0) << "the callbacks ran";
}

// A class prepared where a scene loads: its first burst of tweens, in a frame
// long after, comes from the pool; the pool never holds more than its size.
TEST_F(SequencingTest, APrewarmedClassHandsOutItsFirstBurstWithoutAllocating) {
    Engine::GameObject* piece = Engine::GameObject::Create("Piece");
    FutureRef<> burst[kBurst];
    auto rotateAll = [&] {
        for (int i = 0; i < kBurst; ++i)
            burst[i] = Tasks::Rotate(piece->GetTransform(), {0, 0, 10.0f * i}, 2 * kFrame);
        Frames(3);
    };
    // A burst run once gives the runner its room; the pool is then emptied.
    rotateAll();
    Tasks::FlushCache();
    Frames(1);
    ASSERT_EQ(Tasks::IdleCountOf<Tasks::TransformTween>(), 0u);
    Tasks::Prewarm<Tasks::TransformTween>(3);
    EXPECT_EQ(Tasks::IdleCountOf<Tasks::TransformTween>(), 3u);
    Tasks::Prewarm<Tasks::TransformTween>(Tasks::POOL_SIZE_PER_CLASS + 5);
    EXPECT_EQ(Tasks::IdleCountOf<Tasks::TransformTween>(), Tasks::POOL_SIZE_PER_CLASS);
    Frames(3);

    AllocationCounter::Start();
    rotateAll();
    const long made = AllocationCounter::Stop();
    EXPECT_EQ(made, 0);
    for (const auto& t : burst) EXPECT_FALSE(t) << "each tween of the burst ended";
    EXPECT_EQ(Tasks::IdleCountOf<Tasks::TransformTween>(), Tasks::POOL_SIZE_PER_CLASS);
    Engine::GameObject::Destroy(piece);
    Frames(1);
}
