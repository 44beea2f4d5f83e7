#pragma once
// PrivateDisplay: an X server (Xvfb) of the test's own for as long as it
// lives, named in DISPLAY meanwhile. Tests that drive a real window with the
// X server's own mouse (xdotool) run on one, so their clicks never reach the
// window of another test running at the same time.
//
// Each test runs in a process of its own (gtest_discover_tests), so setting
// DISPLAY here reaches only this test and what it starts.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace TestSupport {

class PrivateDisplay {
public:
    PrivateDisplay() {
        if (const char* d = std::getenv("DISPLAY")) previous = d;
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int devnull = ::open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                ::dup2(devnull, 1);
                ::dup2(devnull, 2);
            }
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            return;
        }
        // Xvfb writes its display number once it listens; wait for it, 20 s at most.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&p, 1, 20000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) return;
        display = ":" + number;
        ::setenv("DISPLAY", display->c_str(), 1);
    }
    ~PrivateDisplay() {
        if (previous) {
            ::setenv("DISPLAY", previous->c_str(), 1);
        } else {
            ::unsetenv("DISPLAY");
        }
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // The display's name (":N") once the server listens; nothing when it
    // could not be started.
    const std::optional<std::string>& Display() const { return display; }

private:
    pid_t pid = -1;
    std::optional<std::string> display;
    std::optional<std::string> previous;
};

}  // namespace TestSupport
