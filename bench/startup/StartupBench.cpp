// Times the real client from exec to "Scene activated: Shell": the local game
// server runs, and `quorvel --headless` starts ten times, each in a fresh data
// folder, signed in as the seeded player. Prints each run, the median (goal:
// at most 150 ms) and the peak resident size of the client. With --lines it
// also prints the first run's log lines with the time each arrived (a
// profile of the start-up).

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/LocalServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    double ms = -1;   // exec to the line; -1 when it never came
    long peakKb = 0;  // the child's peak resident size
};

Run StartOnce(const std::string& host, int index, bool printLines = false) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("quorvel-startup-" + std::to_string(::getpid()) + "-" + std::to_string(index));
    std::filesystem::create_directories(data);
    int out[2];
    if (::pipe(out) != 0) return {};
    const auto started = Clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        ::close(out[1]);
        ::setenv("QUORVEL_DATA_DIR", data.c_str(), 1);
        ::setenv("QUORVEL_SERVER_HOST_URL", host.c_str(), 1);
        ::execl(QUORVEL_CLIENT_EXE, QUORVEL_CLIENT_EXE, "--headless", "--stack", "LOCAL", "--run-for", "10",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    Run run;
    std::string text;
    char buf[4096];
    const std::string needle = "Scene activated: Shell";
    for (;;) {
        ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        const std::size_t before = text.size();
        text.append(buf, static_cast<std::size_t>(n));
        if (printLines) {
            const double at = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            std::string_view fresh(text.data() + before, static_cast<std::size_t>(n));
            while (!fresh.empty()) {
                auto end = fresh.find('\n');
                std::printf("%8.1f ms  %.*s\n", at, static_cast<int>(std::min(end, fresh.size())),
                            fresh.data());
                if (end == std::string_view::npos) break;
                fresh.remove_prefix(end + 1);
            }
        }
        if (text.find(needle) != std::string::npos) {
            run.ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            break;
        }
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    ::close(out[0]);
    run.peakKb = usage.ru_maxrss;
    std::filesystem::remove_all(data);
    if (run.ms < 0) std::fprintf(stderr, "run %d never reached the shell:\n%s\n", index, text.c_str());
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    bool lines = false;
    for (int i = 1; i < argc; ++i) lines = lines || std::string_view(argv[i]) == "--lines";
    Quorvel::TestSupport::LocalServerProcess server;
    std::vector<double> times;
    long peakKb = 0;
    StartOnce(server.Host(), -1, lines);  // warms the file cache; not counted
    for (int i = 0; i < 10; ++i) {
        Run run = StartOnce(server.Host(), i);
        if (run.ms < 0) return 1;
        std::printf("run %d: %.1f ms, peak resident %.1f MB\n", i, run.ms, run.peakKb / 1024.0);
        times.push_back(run.ms);
        peakKb = std::max(peakKb, run.peakKb);
    }
    std::sort(times.begin(), times.end());
    const double median = (times[4] + times[5]) / 2;
    std::printf(
        "exec to \"Scene activated: Shell\" over %zu runs: median %.1f ms (goal <= 150 ms, %.2fx of it), "
        "min %.1f ms, max %.1f ms; peak resident size %.1f MB\n",
        times.size(), median, median / 150.0, times.front(), times.back(), peakKb / 1024.0);
    return 0;
}
