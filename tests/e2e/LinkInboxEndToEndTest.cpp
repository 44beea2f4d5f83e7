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

#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"

using Quorvel::TestSupport::ClientCommand;
using Quorvel::TestSupport::CommandRun;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::RunCommand;
using Quorvel::TestSupport::ScratchDir;
using Quorvel::TestSupport::WaitFor;
namespace fs = std::filesystem;

TEST(LinkInboxEndToEndTest, ARefusedLinkStartsNoSecondClientAndTheRunningOneKeepsItsInbox) {
    LocalServerProcess server;
    const ScratchDir data("inbox-e2e");
    const fs::path fifo = data / "deeplink.fifo";

    // The first client runs until the test stops it.
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const std::string command = "exec " + ClientCommand(data.Path(), server.Host(), "--run-for 120 >/dev/null 2>&1");
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Stopped however the test ends.
    struct Stop {
        pid_t pid;
        ~Stop() {
            ::kill(pid, SIGTERM);
            int raw = 0;
            ::waitpid(pid, &raw, 0);
        }
    } stop{first};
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
        const CommandRun second =
            RunCommand(ClientCommand(data.Path(), server.Host(), "--run-for 30 --deeplink '" + r.link + "'"));
        EXPECT_EQ(second.status, r.status) << second.output;
        EXPECT_NE(second.output.find(r.said), std::string::npos) << second.output;
        EXPECT_EQ(second.output.find("ran "), std::string::npos) << "a second client ran: " << second.output;
        // The running client still owns its inbox.
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    }
}
