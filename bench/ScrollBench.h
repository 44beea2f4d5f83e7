#pragma once
// What the scrolling-list benchmarks share: the thread's CPU clock, the
// clock of the frames' list step, a list scrolled back and forth one step a
// frame, the timed loop of a case with its counters, and the median.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "engine/ui/RectTransform.h"
#include "bench/MedianReporter.h"
#include "bench/ThreadClock.h"
#include "tests/support/AllocationCounter.h"

namespace BenchSupport {

// Sums the thread CPU time of the frames' update and late update: from the
// end of the network phase (just before the update) to the end of the
// late-update routines (just before the slow update and the draw). Made
// after the scene, so its handlers run last in their phases.
struct StepClock {
    double started = 0;
    double total = 0;
    double last = 0;  // the last frame's step
    Engine::Subscription begin, end;
    StepClock() {
        begin = Engine::Runtime::OnPhase(Engine::Phase::Network).Add([this] { started = ThreadSeconds(); });
        end = Engine::Runtime::OnPhase(Engine::Phase::LateUpdateRoutines).Add([this] {
            last = ThreadSeconds() - started;
            total += last;
        });
    }
};

// A list's content, moved `step` layout units a frame back and forth over
// `range` units from `base`.
struct ScrollCase {
    Engine::RectTransform* content = nullptr;
    float base = 0;
    float offset = 0;
    float direction = 1;

    // One frame of the list: the content one step on, then the product's frame.
    void Frame(Engine::TestHost& host, float step, float range) {
        offset += step * direction;
        if (offset > range || offset < 0) {
            direction = -direction;
            offset += 2 * step * direction;
        }
        content->SetAnchoredPosition({0, base + offset});
        host.RunFrames(1);
    }
    // One full pass over the range: every row it will show made once.
    void Warm(Engine::TestHost& host, float step, float range) {
        for (int i = 0; i < static_cast<int>(2 * range / step) + 4; ++i) Frame(host, step, range);
    }
};

// The timed frames of a case (`frame` runs one), then its counters: the list
// step a frame ("step_us", from `steps`) and the allocations of a warm frame
// ("allocs_per_frame", over `counted` frames after the timed ones).
template <typename TFrame>
void TimeFrames(benchmark::State& state, StepClock& steps, TFrame frame, int counted = 200) {
    steps.total = 0;
    for (auto _ : state) frame();
    state.counters["step_us"] = steps.total * 1e6 / static_cast<double>(state.iterations());
    const long before = AllocationCounter::Now();
    for (int i = 0; i < counted; ++i) frame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCounter::Now() - before) / static_cast<double>(counted);
}

// Prints the list step of the long case against the short one's, from a
// reporter's counters: "WHAT (update and late update, no draw): SHORT_ROWS
// A us, LONG_ROWS B us, ratio B/Ax (goal: at most 1.2x)".
inline void PrintStepRatio(std::map<std::string, std::map<std::string, double>>& counters, const char* what,
                           const char* shortCase, const char* shortRows, const char* longCase,
                           const char* longRows) {
    if (!counters.count(shortCase) || !counters.count(longCase)) return;
    const double a = counters[shortCase]["step_us"], b = counters[longCase]["step_us"];
    if (a > 0)
        std::printf("%s (update and late update, no draw): %s %.2f us, %s %.2f us, ratio %.2fx (goal: at most 1.2x)\n",
                    what, shortRows, a, longRows, b, b / a);
}

// Starts counting allocations, then runs the cases with `reporter` (each
// five times, interleaved, unless the command line asks otherwise).
inline void RunCases(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
    AllocationCounter::Start();
    InitializeWithRepeats(argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

inline double MedianOf(std::vector<double>& v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace BenchSupport
