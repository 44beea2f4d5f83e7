#pragma once
// The calling thread's CPU clock, in seconds: what the benchmarks time.

#include <ctime>

namespace BenchSupport {

inline double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace BenchSupport
