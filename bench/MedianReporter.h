#pragma once
// What the frame benchmarks share: a console reporter that keeps, for each
// case, the CPU time and counters of its median run (or of its only run),
// and the set-up that repeats every case five times, interleaved in random
// order, unless the command line asks for its own repetitions — the machine
// may be busy, so medians are compared.

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace BenchSupport {

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (auto& run : runs) {
            const std::string& name = run.run_name.function_name;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            if (!median && medians_.count(name)) continue;
            if (median) medians_.insert(name);
            times_[name] = run.GetAdjustedCPUTime();
            for (auto& [k, v] : run.counters) counters_[name][k] = v.value;
        }
    }

protected:
    std::map<std::string, double> times_;
    std::map<std::string, std::map<std::string, double>> counters_;

private:
    std::set<std::string> medians_;
};

inline void InitializeWithRepeats(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    bool repeats = false;
    for (int i = 1; i < argc; ++i) repeats |= std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    std::string reps = "--benchmark_repetitions=5",
                interleave = "--benchmark_enable_random_interleaving=true",
                aggregates = "--benchmark_report_aggregates_only=true";
    if (!repeats) {
        args.push_back(reps.data());
        args.push_back(interleave.data());
        args.push_back(aggregates.data());
    }
    args.push_back(nullptr);
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
}

}  // namespace BenchSupport
