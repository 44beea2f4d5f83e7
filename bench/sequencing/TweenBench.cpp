// Advancing 10,000 concurrent property tweens by one frame of the main loop,
// next to a plain loop that does the same interpolation on the same objects,
// in the same run. The tweens are made as every screen makes them: through
// the Tasks::MoveTo factory on scene objects' transforms, each held by an
// Engine::Ref. Heap allocations are counted with a counting global operator
// new; the tween engine's share per frame is the count of a frame with the
// tweens minus the count of an empty frame.
//
// Printed after the runs: x_plain_loop of each count of tweens (goal, at
// 10,000 tweens: at most 1.25x).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Easing.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace {
std::atomic<std::size_t> g_allocations{0};
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace Quorvel::Common::Sequencing;
using Engine::Vector3;
using Quorvel::Common::Utils::EaseType;
int kTweens = 10000;

// The x_plain_loop of the last run of each count of tweens, printed with its
// goal after the runs.
std::map<int, double, std::greater<>> g_ratios;

// Scene objects, each with its transform, made one after another.
struct World {
    Engine::TestHost host;
    std::vector<Engine::GameObject*> objects;
    World() {
        Engine::Log::SetEchoToStderr(false);
        for (int i = 0; i < kTweens; ++i) objects.push_back(Engine::GameObject::Create("mover"));
        host.RunFrames(2);
    }
    ~World() {
        for (auto* go : objects) Engine::GameObject::DestroyImmediate(go);
    }
    Engine::Transform& TransformOf(int i) { return objects[static_cast<std::size_t>(i)]->GetTransform(); }
};

void SetRate(benchmark::State& state) {
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(kTweens) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A frame of the main loop with no tween running.
void BM_EmptyFrame(benchmark::State& state) {
    World world;
    Tasks::Immediate();  // the task engine is hooked into the frame
    world.host.RunFrames(2);
    std::size_t before = g_allocations.load();
    for (auto _ : state) Engine::Runtime::RunFrame();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / state.iterations());
}

// The same interpolation written out: elapsed time and direction, progress,
// the same ease, the same write into each object.
struct PlainLoop {
    struct Item {
        Engine::Transform* t;
        Vector3 start, end;
        float elapsed;
        int direction;
    };
    std::vector<Item> items;
    Quorvel::Common::Utils::Easing::EasingFunction ease =
        Quorvel::Common::Utils::Easing::Get(EaseType::QuadEaseInOut);

    explicit PlainLoop(World& world) {
        for (int i = 0; i < kTweens; ++i) {
            Engine::Transform* t = &world.TransformOf(i);
            items.push_back({t, t->Position(), {float(i), 10, 0}, 0, 1});
        }
    }
    void Frame() {
        const float dt = static_cast<float>(Engine::Time::DeltaTime());
        const float duration = 1.0f;
        for (auto& it : items) {
            it.elapsed += dt * static_cast<float>(it.direction);
            float p = it.elapsed / duration;
            p = p < 0 ? 0 : (p > 1 ? 1 : p);
            if (p == 1 || p == 0) it.direction = -it.direction;
            it.t->SetPosition(Vector3::LerpUnclamped(it.start, it.end, ease(0, 1, p)));
        }
        benchmark::ClobberMemory();
    }
};

void BM_PlainLoop(benchmark::State& state) {
    kTweens = static_cast<int>(state.range(0));
    World world;
    PlainLoop loop(world);
    for (auto _ : state) loop.Frame();
    SetRate(state);
}

// The least of several timings of `calls` calls, in nanoseconds per call: the
// machine is shared, so the least is the one least disturbed.
template <typename F>
double NanosecondsPerCall(F&& f, int calls) {
    double best = 0;
    for (int round = 0; round < 7; ++round) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) f();
        double ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
            calls;
        if (round == 0 || ns < best) best = ns;
    }
    return best;
}

void BM_PropertyTweens(benchmark::State& state) {
    kTweens = static_cast<int>(state.range(0));
    World world;
    for (int i = 0; i < kTweens; ++i) {
        Tasks::MoveTo(world.TransformOf(i), {float(i), 10, 0}, 1.0f)
            ->SetEase(EaseType::QuadEaseInOut)
            ->SetLoops(1 << 30)
            ->SetLoopType(LoopType::PingPong);
    }
    world.host.RunFrames(3);  // begun, starting values captured
    std::size_t before = g_allocations.load();
    for (auto _ : state) Engine::Runtime::RunFrame();
    std::size_t allocs = g_allocations.load() - before;
    SetRate(state);
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocs) / state.iterations());
    // The ratios to the plain loop, over the same scene objects:
    //   x_plain_loop       the tweens' pass (the frame's routine phase, which
    //                      steps every task) to the plain loop, both timed in
    //                      each of the same frames, the plain loop in turn
    //                      just before and just after the pass;
    //   x_plain_loop_frame a frame of the main loop with the tweens, to a
    //                      frame of the main loop that runs the plain loop
    //                      instead, timed one after the other.
    PlainLoop plain(world);
    const int frames = std::max(20, 1000000 / kTweens);
    {
        using Clock = std::chrono::steady_clock;
        Clock::time_point passStart;
        double passNs = 0, plainNs = 0;
        std::int64_t frame = 0;
        auto timePlain = [&] {
            auto t0 = Clock::now();
            plain.Frame();
            plainNs += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        };
        // The last listener of the update phase and of the routine phase
        // (the task runner and the coroutine scheduler are already hooked).
        auto before = Engine::Runtime::OnPhase(Engine::Phase::Update).Add([&] {
            if (frame % 2 == 0) timePlain();
            passStart = Clock::now();
        });
        auto after = Engine::Runtime::OnPhase(Engine::Phase::UpdateRoutines).Add([&] {
            passNs += std::chrono::duration<double, std::nano>(Clock::now() - passStart).count();
            if (frame % 2 == 1) timePlain();
            ++frame;
        });
        for (int i = 0; i < 4 * frames; ++i) Engine::Runtime::RunFrame();
        state.counters["x_plain_loop"] = benchmark::Counter(passNs / plainNs);
        g_ratios[kTweens] = passNs / plainNs;
        state.counters["pass_us"] = benchmark::Counter(passNs / static_cast<double>(frame) / 1000);
        state.counters["plain_us"] = benchmark::Counter(plainNs / static_cast<double>(frame) / 1000);
    }
    const double tweenFrameNs = NanosecondsPerCall([] { Engine::Runtime::RunFrame(); }, frames);
    Tasks::KillActiveTasks();
    world.host.RunFrames(2);
    const double plainFrameNs = NanosecondsPerCall(
        [&] {
            Engine::Runtime::RunFrame();
            plain.Frame();
        },
        frames);
    state.counters["x_plain_loop_frame"] = benchmark::Counter(tweenFrameNs / plainFrameNs);
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop)->Arg(10000)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PropertyTweens)->Arg(10000)->Arg(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [tweens, x] : g_ratios) {
        std::printf("%d property tweens: the tweens' pass / the plain interpolation loop, paired in each frame: %.2fx",
                    tweens, x);
        std::printf(tweens == 10000 ? " (goal: at most 1.25x)\n" : "\n");
    }
    return 0;
}
