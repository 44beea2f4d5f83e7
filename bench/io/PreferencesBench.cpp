// The cost of a frame when a preference changes every frame, against a frame
// in which nothing changes, on the virtual-clock frame loop (no pacing sleep)
// with the preferences file on the disk of the data folder. A third figure
// writes the file at the end of every frame, as a frame loop without save
// coalescing does. The closing line prints the ratios.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/io/Preferences.h"

namespace {

enum class Mode { Unchanged, SetEveryFrame, SaveEveryFrame };

double MsPerFrame(Mode mode, int frames) {
    Engine::TestHost host;
    Engine::Preferences::SetInt("warm", 1);
    host.RunFrames(2);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        if (mode != Mode::Unchanged) Engine::Preferences::SetInt("counter", i);
        if (mode == Mode::SaveEveryFrame) Engine::Preferences::Save();
        host.RunFrames(1);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

void BM_FrameUnchanged(benchmark::State& state) {
    Engine::TestHost host;
    for (auto _ : state) host.RunFrames(1);
}
BENCHMARK(BM_FrameUnchanged);

void BM_FrameWithAPreferenceSetEveryFrame(benchmark::State& state) {
    Engine::TestHost host;
    int i = 0;
    for (auto _ : state) {
        Engine::Preferences::SetInt("counter", ++i);
        host.RunFrames(1);
    }
}
BENCHMARK(BM_FrameWithAPreferenceSetEveryFrame);

}  // namespace

int main(int argc, char** argv) {
    Engine::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double unchanged = MsPerFrame(Mode::Unchanged, 600);
    const double set = MsPerFrame(Mode::SetEveryFrame, 600);
    const double saved = MsPerFrame(Mode::SaveEveryFrame, 600);
    fmt::print(
        "600 frames: unchanged {:.4f} ms/frame, a preference set every frame {:.4f} ms/frame (ratio "
        "{:.2f}x), "
        "written every frame {:.4f} ms/frame (ratio {:.2f}x); coalescing saves {:.0f}x\n",
        unchanged, set, set / unchanged, saved, saved / unchanged, saved / set);
    return 0;
}
