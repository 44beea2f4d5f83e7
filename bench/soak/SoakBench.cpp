// A long session of the real client: the local game server runs, and
// `quorvel --headless` (real clock) plays template-game matches against the
// server's bot back to back for the given time (--autoplay), then stays idle
// where the last match left the player. Prints, at the end:
//   - the resident size at the end over the one after the first match (goal:
//     at most 1.1x);
//   - open descriptors and threads at the start (the shell reached), after the
//     first match and at the end (goal: unchanged);
//   - the CPU share of one core in the matches (from each start to its end)
//     and idle (after the last match, once settled; goal: at most 2 %);
//   - the matches played and the crash reports written.
// A progress line every five minutes. Figures come from /proc/PID.
//
//     bench_soak [--minutes 30] [--idle-seconds 60]

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/ChildProcess.h"
#include "tests/support/LocalServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The process's user and system CPU time, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto close = all.rfind(')');  // the name may hold spaces
    if (close == std::string::npos) return 0;
    std::istringstream fields(all.substr(close + 2));
    std::string f;
    unsigned long long utime = 0, stime = 0;
    // Fields after the name start with the state (field 3); utime is 14, stime 15.
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stoull(f);
        if (i == 15) stime = std::stoull(f);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

long StatusField(pid_t pid, std::string_view key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0 && line.size() > key.size() && line[key.size()] == ':')
            return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    }
    return -1;
}

long Descriptors(pid_t pid) {
    std::error_code ec;
    long n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

// What the descriptors lead to and the threads' names, so a change between
// two snapshots says what opened or started.
std::string Describe(pid_t pid) {
    std::string out = "threads:";
    std::error_code ec;
    const std::string proc = "/proc/" + std::to_string(pid);
    for (auto it = std::filesystem::directory_iterator(proc + "/task", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::ifstream comm(it->path() / "comm");
        std::string name;
        std::getline(comm, name);
        out += " " + name;
    }
    out += "; descriptors:";
    for (auto it = std::filesystem::directory_iterator(proc + "/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code lec;
        auto target = std::filesystem::read_symlink(it->path(), lec);
        out += " " + it->path().filename().string() + "=" + (lec ? std::string("?") : target.filename().string());
    }
    return out;
}

struct Snapshot {
    long fds = -1, threads = -1, rssKb = -1;
    std::string what;
};

Snapshot Take(pid_t pid) {
    return {Descriptors(pid), StatusField(pid, "Threads"), StatusField(pid, "VmRSS"), Describe(pid)};
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 30, idleSeconds = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view a = argv[i];
        if (a == "--minutes") minutes = std::strtod(argv[i + 1], nullptr);
        if (a == "--idle-seconds") idleSeconds = std::strtod(argv[i + 1], nullptr);
    }
    if (!(minutes > 0) || !(idleSeconds > 0)) {
        std::fprintf(stderr, "usage: bench_soak [--minutes M] [--idle-seconds S]\n");
        return 2;
    }
    Quorvel::TestSupport::LocalServerProcess server;
    const auto data = std::filesystem::temp_directory_path() / ("quorvel-soak-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    const std::string autoplay = std::to_string(static_cast<long>(minutes * 60));

    const auto started = Clock::now();
    const BenchSupport::Child child = BenchSupport::StartChild(
        {QUORVEL_CLIENT_EXE, "--headless", "--stack", "LOCAL", "--template-match", "live", "--autoplay",
         autoplay},
        {{"QUORVEL_DATA_DIR", data.string()}, {"QUORVEL_SERVER_HOST_URL", server.Host()}});
    if (child.pid < 0) return 1;
    const pid_t pid = child.pid;
    std::printf("soak: %.1f min of matches, then %.0f s idle; client pid %d, data folder %s\n", minutes,
                idleSeconds, pid, data.c_str());
    std::fflush(stdout);

    Snapshot atStart, afterFirst, atEnd;
    bool shell = false, done = false, failed = false;
    int ended = 0, startedMatches = 0, warnings = 0;
    double matchCpu = 0, matchWall = 0, openedCpu = 0;
    Clock::time_point openedAt{}, doneAt{}, nextProgress = Clock::now() + std::chrono::minutes(5);
    double idleCpu0 = -1;
    Clock::time_point idleFrom{};
    double idleShare = -1;
    std::string pending;
    const double limit = minutes * 60 + idleSeconds + 120;  // a bound on the whole run
    while (true) {
        pollfd p{child.output, POLLIN, 0};
        int r = ::poll(&p, 1, 200);
        if (r > 0) {
            char buf[8192];
            ssize_t n = ::read(child.output, buf, sizeof buf);
            if (n <= 0) {
                std::fprintf(stderr, "soak: the client ended early\n%s\n", pending.c_str());
                failed = true;
                break;
            }
            pending.append(buf, static_cast<std::size_t>(n));
            std::size_t eol;
            while ((eol = pending.find('\n')) != std::string::npos) {
                std::string line = pending.substr(0, eol);
                pending.erase(0, eol + 1);
                if (!shell && line.find("Scene activated: Shell") != std::string::npos) {
                    shell = true;
                    atStart = Take(pid);
                }
                if (line.find("Autoplay: match ") != std::string::npos &&
                    line.find(" started") != std::string::npos) {
                    ++startedMatches;
                    openedCpu = CpuSeconds(pid);
                    openedAt = Clock::now();
                }
                if (line.find("Autoplay: match ") != std::string::npos &&
                    line.find(" ended") != std::string::npos) {
                    ++ended;
                    matchCpu += CpuSeconds(pid) - openedCpu;
                    matchWall += Seconds(openedAt);
                    if (ended == 1) afterFirst = Take(pid);
                }
                if (line.find("did not start") != std::string::npos) ++warnings;
                if (line.find("Autoplay: done after") != std::string::npos) {
                    done = true;
                    doneAt = Clock::now();
                }
            }
        }
        if (Clock::now() >= nextProgress) {
            nextProgress += std::chrono::minutes(5);
            std::printf("  %5.1f min: %d matches, resident %.1f MB, %ld descriptors, %ld threads\n",
                        Seconds(started) / 60, ended, StatusField(pid, "VmRSS") / 1024.0, Descriptors(pid),
                        StatusField(pid, "Threads"));
            std::fflush(stdout);
        }
        // Idle: from 5 s after the last match's end, for idleSeconds.
        if (done && idleCpu0 < 0 && Seconds(doneAt) >= 5) {
            idleCpu0 = CpuSeconds(pid);
            idleFrom = Clock::now();
        }
        if (idleCpu0 >= 0 && Seconds(idleFrom) >= idleSeconds) {
            idleShare = (CpuSeconds(pid) - idleCpu0) / Seconds(idleFrom);
            atEnd = Take(pid);
            break;
        }
        if (Seconds(started) > limit) {
            std::fprintf(stderr, "soak: the autoplay never finished (%d matches)\n", ended);
            failed = true;
            break;
        }
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(child.output);
    // Each report's first line (its message) is printed with the figures.
    std::size_t reports = 0;
    std::vector<std::string> headlines;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(data / "crash-reports", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        ++reports;
        std::ifstream report(it->path());
        std::string first;
        std::getline(report, first);
        if (headlines.size() < 5) headlines.push_back(first.substr(0, 300));
    }
    std::filesystem::remove_all(data, ec);
    if (failed || !shell || ended == 0) return 1;

    std::printf("soak: %d matches played (%d started, %d starts refused and tried again)\n", ended,
                startedMatches, warnings);
    std::printf(
        "resident size: %.1f MB after the first match, %.1f MB at the end: %.3fx (goal: at most 1.1x)\n",
        afterFirst.rssKb / 1024.0, atEnd.rssKb / 1024.0,
        static_cast<double>(atEnd.rssKb) / static_cast<double>(afterFirst.rssKb));
    std::printf(
        "descriptors: %ld at the start, %ld after the first match, %ld at the end; threads: %ld at the "
        "start, "
        "%ld after the first match, %ld at the end (goal: unchanged)\n",
        atStart.fds, afterFirst.fds, atEnd.fds, atStart.threads, afterFirst.threads, atEnd.threads);
    std::printf(
        "cpu_share of one core: %.2f %% in the matches (%.0f s), %.2f %% idle (%.0f s after the last "
        "match; goal: at most 2 %%)\n",
        100 * matchCpu / matchWall, matchWall, 100 * idleShare, idleSeconds);
    if (atStart.what != atEnd.what)
        std::printf("at the start: %s\nat the end:   %s\n", atStart.what.c_str(), atEnd.what.c_str());
    std::printf("crash reports written: %zu\n", reports);
    for (auto& h : headlines) std::printf("  report: %s\n", h.c_str());
    return 0;
}
