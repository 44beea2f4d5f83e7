// Advancing 10,000 concurrent property tweens by one frame of the main loop,
// next to a plain loop that does the same interpolation on the same objects,
// in the same run. Heap allocations are counted with a counting global
// operator new; the tween engine's share per frame is the count of a frame
// with the tweens minus the count of an empty frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "src/Shared/Sequencing/Easing.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace {
std::atomic<std::size_t> g_allocations{0};
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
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
#pragma GCC diagnostic pop

namespace {

using namespace Quorvel::Common::Sequencing;
using Engine::Vector3;
using Quorvel::Common::Utils::EaseType;
int kTweens = 10000;

// An object with a position property, each one allocated on its own.
class Mover {
public:
    Vector3 Position() const { return position_; }
    void SetPosition(Vector3 p) { position_ = p; }

private:
    Vector3 position_{};
};

using MoverProps = ITweenProps<Mover*, Vector3>;
Vector3 GetStartingPosition(Mover*& m) {
    return m->Position();
}
void MoveTween(MoverProps& p, float t) {
    p.Owner->SetPosition(TweenMethods::Unclamped(p.StartingValue, p.TargetValue, t));
}

struct World {
    Engine::TestHost host;
    std::vector<std::unique_ptr<Mover>> movers;
    World() {
        Engine::Log::SetEchoToStderr(false);
        for (int i = 0; i < kTweens; ++i) movers.push_back(std::make_unique<Mover>());
        host.RunFrames(2);
    }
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
        Mover* m;
        Vector3 start, end;
        float elapsed;
        int direction;
    };
    std::vector<Item> items;
    Quorvel::Common::Utils::Easing::EasingFunction ease =
        Quorvel::Common::Utils::Easing::Get(EaseType::QuadEaseInOut);

    explicit PlainLoop(World& world) {
        for (int i = 0; i < kTweens; ++i) {
            Mover* m = world.movers[i].get();
            items.push_back({m, m->Position(), {float(i), 10, 0}, 0, 1});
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
            it.m->SetPosition(Vector3::LerpUnclamped(it.start, it.end, ease(0, 1, p)));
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

template <typename F>
double NanosecondsPerCall(F&& f, int calls) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / calls;
}

void BM_PropertyTweens(benchmark::State& state) {
    kTweens = static_cast<int>(state.range(0));
    World world;
    for (int i = 0; i < kTweens; ++i) {
        Tasks::Tween<Mover*, Vector3>(world.movers[i].get(), {float(i), 10, 0}, 1.0f, &GetStartingPosition,
                                      &MoveTween)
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
    // The ratio to the plain loop, both timed here, one after the other.
    PlainLoop plain(world);
    const int frames = std::max(20, 2000000 / kTweens);
    double tweenNs = NanosecondsPerCall([] { Engine::Runtime::RunFrame(); }, frames);
    double plainNs = NanosecondsPerCall([&] { plain.Frame(); }, frames);
    state.counters["x_plain_loop"] = benchmark::Counter(tweenNs / plainNs);
    Tasks::KillActiveTasks();
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop)->Arg(10000)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PropertyTweens)->Arg(10000)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
