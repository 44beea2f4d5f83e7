/*
 * Runs the client in two ways. ClientCommand builds shell text that RunCommand or CommandOutput
 * can run to its end through popen, while WindowedClient forks and execs the binary and holds its
 * pid and the read end of its output pipe. Clicks and keys go through xdotool, so they act on a
 * window of the X display and not on an object here. WaitFor supplies the bounded polling that
 * non-blocking calls such as Read and FindWindow need. After Stop a WindowedClient keeps its log,
 * but its pid and pipe are gone.
 */
#include "support/EndToEnd.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <boost/json.hpp>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace Quorvel::TestSupport {

namespace fs = std::filesystem;

std::string ClientExecutable() {
    return QUORVEL_CLIENT_EXE;
}

std::optional<std::string> RealWindowUnavailable() {
    if (!std::getenv("DISPLAY")) return "no X display (the CI runs the tests under xvfb-run)";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) return "xdotool is not installed";
    return std::nullopt;
}

// The folder, host and binary are single-quoted, so none may contain a single quote. `args` goes
// in bare, and the shell splits it into words. With `window` set, `env -u` drops an inherited
// video driver and `--headless` is left out.
std::string ClientCommand(const fs::path& data, const std::string& host, const std::string& args, bool window) {
    return std::string(window ? "env -u SDL_VIDEODRIVER " : "env ") + "QUORVEL_DATA_DIR='" + data.string() +
           "' QUORVEL_SERVER_HOST_URL='" + host + "' '" + ClientExecutable() + "' " +
           (window ? "" : "--headless ") + "--stack LOCAL " + args;
}

// The anchors in the pattern keep out longer titles that contain the word, and %1 is the first
// match. xdotool's output and status are both dropped, so a click that found no window goes
// unnoticed here.
void ClickClientWindow(int x, int y) {
    std::system(("xdotool search --name '^Quorvel$' mousemove --window %1 " + std::to_string(x) + " " +
                 std::to_string(y) + " click 1 >/dev/null 2>&1")
                    .c_str());
}

void ClickWindowAt(WindowPoint p) {
    ClickClientWindow(p.x, p.y);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// `text` stands in single quotes and so may not contain one. `--sync` holds the typing back until
// the window has the focus; without it the first keys could go elsewhere. Keys are 30 ms apart, so
// ten take about 300 ms before the final pause.
void TypeInWindow(const std::string& text) {
    CommandOutput("xdotool search --name '^Quorvel$' windowfocus --sync %1 type --delay 30 '" + text + "'");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return run;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) run.output.append(buf.data(), n);
    const int raw = ::pclose(p);
    // pclose returns a wait status, not an exit code: exit 3 arrives as 768 on Linux and becomes
    // 3. A shell ended by a signal gives -1, the same as a popen that failed.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// Standard error is not captured and the exit status is dropped, so a failed command may look like
// an empty answer. The trimming lets a result serve as a word of the next command, as FindWindow
// does with a window id.
std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buf{};
        while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
        ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// A file that cannot be opened reads as "", the same as an empty one.
std::string ReadFile(const fs::path& file) {
    std::string text;
    if (FILE* f = std::fopen(file.c_str(), "r")) {
        std::array<char, 4096> buf{};
        while (std::size_t n = std::fread(buf.data(), 1, buf.size(), f)) text.append(buf.data(), n);
        std::fclose(f);
    }
    return text;
}

fs::path AssetsWithTheIdentityDouble(const std::string& host, const fs::path& assets) {
    // The old copy must go first: fs::copy without an overwrite option fails on files that already
    // exist.
    fs::remove_all(assets);
    fs::create_directories(assets.parent_path());
    const char* built = std::getenv("QUORVEL_ASSETS");
    // Without QUORVEL_ASSETS the source is `assets` under the working directory. canonical throws
    // if the folder does not exist.
    fs::copy(fs::canonical(built ? built : "assets"), assets, fs::copy_options::recursive);
    const fs::path file = assets / "AppConfig" / "local" / "ConfigData-local.json";
    boost::json::object config = boost::json::parse(ReadFile(file)).as_object();
    config["FakeServer"] = false;
    config["IdentityProviderUrl"] = host + "/idp/{region}/";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a caller can start a client on it.
    std::ofstream(file, std::ios::trunc) << boost::json::serialize(config);
    return assets;
}

int Occurrences(const std::string& text, const std::string& needle) {
    int n = 0;
    // Stepping by one counts overlapping matches: "aa" is found twice in "aaa". An empty needle
    // gives the text's length plus one.
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit, std::chrono::milliseconds step) {
    const auto until = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so even a zero limit tests it once. With a limit
    // of 120 ms and a step of 50, the tests fall at about 0, 50, 100 and 150 ms, and the last one
    // still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

ScratchDir::ScratchDir(const std::string& name)
    : path(fs::temp_directory_path() / ("quorvel-" + name + "-" + std::to_string(::getpid()))) {
    // Two objects with one name in the same process share a folder, and the second empties it
    // under the first.
    fs::remove_all(path);
    fs::create_directories(path);
}

ScratchDir::~ScratchDir() {
    // The error_code form keeps a failed removal from throwing out of the destructor, which would
    // end the test process.
    std::error_code ec;
    fs::remove_all(path, ec);
}

WindowedClient::WindowedClient(const fs::path& data, const std::string& host, const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    // Everything the child needs is made before the fork.
    const std::string exe = ClientExecutable();
    std::vector<std::string> words{exe, "--stack", "LOCAL"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into `words`, which must not grow or change from here to the exec.
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        ::setenv("QUORVEL_DATA_DIR", data.c_str(), 1);
        ::setenv("QUORVEL_SERVER_HOST_URL", host.c_str(), 1);
        ::unsetenv("SDL_VIDEODRIVER");  // the real window
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // A failed fork leaves pid and output at -1, as a failed pipe does, which turns Read and Stop
    // into no-ops.
    if (pid < 0) {
        ::close(fds[0]);
        return;
    }
    // Non-blocking, so that Read returns once the pipe is empty instead of holding up the test
    // until the client writes again.
    output = fds[0];
    ::fcntl(output, F_SETFL, ::fcntl(output, F_GETFL) | O_NONBLOCK);
}

WindowedClient::~WindowedClient() {
    Stop();
}

void WindowedClient::Read() {
    // A client that writes much needs Read called regularly, since a full pipe blocks its writes.
    if (output < 0) return;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(output, buf, sizeof buf)) > 0) log.append(buf, static_cast<std::size_t>(n));
}

std::string WindowedClient::FindWindow(int x, int y) const {
    const std::string window = CommandOutput("xdotool search --pid " + std::to_string(pid) + " 2>/dev/null | head -1");
    if (!window.empty())
        CommandOutput("xdotool windowmove " + window + " " + std::to_string(x) + " " + std::to_string(y));
    return window;
}

void WindowedClient::Click(const std::string& window, int x, int y) {
    CommandOutput("xdotool windowraise " + window + " mousemove --window " + window + " " + std::to_string(x) + " " +
                  std::to_string(y) + " click 1");
}

void WindowedClient::Stop() {
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Forgetting the pid keeps the destructor's second Stop from signalling a process that has
        // since been given the same number.
        pid = -1;
    }
    // Read after the client has been reaped, so the log includes what it wrote while shutting
    // down.
    Read();
    if (output >= 0) {
        ::close(output);
        output = -1;
    }
}

}  // namespace Quorvel::TestSupport
