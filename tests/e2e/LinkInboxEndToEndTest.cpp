// The link inbox of the real binary: while a client runs on a data folder, a
// second start with a link the client would refuse starts nothing (it never
// runs beside the first on the same folder), and a link the client takes is
// handed over; the first client's inbox survives both.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "support/LocalServerProcess.h"

using Quorvel::TestSupport::LocalServerProcess;
namespace fs = std::filesystem;

namespace {

struct ClientRun {
    int status = -1;
    std::string output;
};

std::string Environment(const fs::path& data, const LocalServerProcess& server) {
    return "QUORVEL_DATA_DIR='" + data.string() + "' QUORVEL_SERVER_HOST_URL='" + server.Host() + "' ";
}

ClientRun RunClient(const std::string& command) {
    ClientRun run;
    if (FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
        std::array<char, 4096> buf{};
        while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) run.output.append(buf.data(), n);
        const int raw = ::pclose(p);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    return run;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace

TEST(LinkInboxEndToEndTest, ARefusedLinkStartsNoSecondClientAndTheRunningOneKeepsItsInbox) {
    LocalServerProcess server;
    const fs::path data = fs::temp_directory_path() / ("quorvel-inbox-e2e-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    const fs::path fifo = data / "deeplink.fifo";
    const std::string env = Environment(data, server);
    const std::string exe = std::string("'") + QUORVEL_CLIENT_EXE + "' --headless --stack LOCAL ";

    // The first client runs until the test stops it.
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const std::string command = env + "exec " + exe + "--run-for 120 >/dev/null 2>&1";
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Stopped however the test ends.
    struct Stop {
        pid_t pid;
        fs::path data;
        ~Stop() {
            ::kill(pid, SIGTERM);
            int raw = 0;
            ::waitpid(pid, &raw, 0);
            fs::remove_all(data);
        }
    } stop{first, data};
    ASSERT_TRUE(WaitFor([&] { return fs::exists(fs::symlink_status(fifo)); }, std::chrono::seconds(60)));

    struct Row {
        const char* what;
        std::string link;
        int status;
        const char* said;
    } rows[] = {
        {"a link over the bound", "quorvel://signin?code=" + std::string(2100, 'x'), 2,
         "nothing was started"},
        {"a link with a tab", "quorvel://signin?code=a\tb", 2, "nothing was started"},
        {"another scheme's link", "https://example.invalid/?code=a", 2, "nothing was started"},
        {"the client's own link", "quorvel://signin?code=c&state=s", 0,
         "handed the link to the running client"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const ClientRun second = RunClient(env + exe + "--run-for 30 --deeplink '" + r.link + "'");
        EXPECT_EQ(second.status, r.status) << second.output;
        EXPECT_NE(second.output.find(r.said), std::string::npos) << second.output;
        EXPECT_EQ(second.output.find("ran "), std::string::npos) << "a second client ran: " << second.output;
        // The running client still owns its inbox.
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    }
}
