#pragma once
// What the end-to-end tests share to start and watch the real `quorvel`
// binary: the command that starts it on a data folder against a server,
// commands run to their end, a scratch folder, bounded waits, and the client
// in a real window whose output is read as it comes (tests/e2e).

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/PrivateDisplay.h"

namespace Quorvel::TestSupport {

// The built client binary.
std::string ClientExecutable();

// Why a test that drives the client's real window with the X server's own
// mouse (xdotool) cannot run here, or nothing when it can.
std::optional<std::string> RealWindowUnavailable();

// The fixture of a test that drives the client's real window: skipped where
// it cannot run (see RealWindowUnavailable), and run on an X display of its
// own, so that its clicks reach only its own client's window.
class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (auto why = RealWindowUnavailable()) GTEST_SKIP() << *why;
        display.emplace();
        ASSERT_TRUE(display->Display()) << "Xvfb could not be started";
    }

    std::optional<::TestSupport::PrivateDisplay> display;
};

// The shell command that starts the client on the data folder `data`
// against the server at `host`, on the LOCAL stack, followed by `args`:
// headless, or in a real window (the tests' dummy video driver left out).
// It starts with `env`, so `exec` may stand before it.
std::string ClientCommand(const std::filesystem::path& data, const std::string& host, const std::string& args,
                          bool window = false);

// Clicks at `x`, `y` of the window titled "Quorvel" (the one client on the
// test's own display).
void ClickClientWindow(int x, int y);

// A point of the client's 540 x 960 window (its 1080 x 1920 layout, halved).
struct WindowPoint {
    int x, y;
};
// Clicks at `p` and leaves the client 300 ms to take the click.
void ClickWindowAt(WindowPoint p);
// Types `text` into the focused field of the client's window with the X
// server's keyboard.
void TypeInWindow(const std::string& text);

struct CommandRun {
    int status = -1;     // the exit status; -1 when it did not exit
    std::string output;  // standard output and error
    bool Logged(const std::string& text) const { return output.find(text) != std::string::npos; }
};
// Runs `command` under /bin/sh to its end, its standard error with its output.
CommandRun RunCommand(const std::string& command);
// The standard output of `command`, less its trailing line ends and spaces.
std::string CommandOutput(const std::string& command);

std::string ReadFile(const std::filesystem::path& file);
// The built assets copied into `assets` (made afresh) with the LOCAL stack's
// real sign-in service, pointed at the identity double of the server at
// `host`; the folder.
std::filesystem::path AssetsWithTheIdentityDouble(const std::string& host, const std::filesystem::path& assets);
int Occurrences(const std::string& text, const std::string& needle);
// Waits (real time, `limit` at most) until `done` holds; whether it did.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit,
             std::chrono::milliseconds step = std::chrono::milliseconds(50));

// A fresh, empty folder "quorvel-NAME-PID" under the temporary directory,
// removed with the object.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }

private:
    std::filesystem::path path;
};

// The client in a real window on `data` against `host` with `args`, its
// output (standard output and error) gathered by Read as it comes. Stopped
// (SIGTERM) and reaped when the object goes, if Stop did not already.
class WindowedClient {
public:
    WindowedClient(const std::filesystem::path& data, const std::string& host, const std::vector<std::string>& args);
    ~WindowedClient();
    WindowedClient(const WindowedClient&) = delete;
    WindowedClient& operator=(const WindowedClient&) = delete;

    pid_t Pid() const { return pid; }
    // Appends what the client wrote since the last call to Log.
    void Read();
    const std::string& Log() const { return log; }
    bool Logged(const std::string& text, std::size_t from = 0) const {
        return log.find(text, from) != std::string::npos;
    }
    // The client's window once it is mapped (then moved to `x`, `y` of the
    // screen), "" before.
    std::string FindWindow(int x, int y) const;
    // Raises `window` and clicks at `x`, `y` of it.
    static void Click(const std::string& window, int x, int y);
    // Stops the client, reaps it and reads its last output.
    void Stop();

private:
    pid_t pid = -1;
    int output = -1;
    std::string log;
};

}  // namespace Quorvel::TestSupport
