#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/LocalServerProcess.h"

using Quorvel::TestSupport::LocalServerProcess;

namespace {

struct Run {
    int status = -1;
    std::string output;
};

Run RunWithPush(const std::string& host, const std::string& pushFile) {
    auto data = std::filesystem::temp_directory_path() / ("quorvel-push-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    const std::string cmd = "QUORVEL_DATA_DIR='" + data.string() + "' QUORVEL_SERVER_HOST_URL='" + host +
                            "' '" + QUORVEL_CLIENT_EXE + "' --headless --stack LOCAL --run-for 4 --push '" +
                            pushFile + "' 2>&1";
    Run run;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return run;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) run.output.append(buf.data(), n);
    const int rc = ::pclose(p);
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::filesystem::remove_all(data);
    return run;
}

}  // namespace

TEST(PushOptionEndToEndTest, MessagesFromThePushFileArriveAndBadFilesStopTheStart) {
    LocalServerProcess server;
    const auto file =
        std::filesystem::temp_directory_path() / ("quorvel-push-" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(file);
        out << R"([{"data":{"class":"Simple","type":"Surge"},"title":"Surge is on","body":"Play now"},
                   {"data":{"class":"AsyncGame","type":"bogus","sessionId":"s9"},"opened":true}])";
    }
    auto run = RunWithPush(server.Host(), file.string());
    EXPECT_EQ(run.status, 0) << run.output;
    // Without a desktop notification service on the test bus the note goes to the log.
    EXPECT_NE(run.output.find("Surge is on"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Could not handle Push Note Data: "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Could not register device for push notes"), std::string::npos) << run.output;

    {
        std::ofstream out(file);
        out << "{not json";
    }
    auto bad = RunWithPush(server.Host(), file.string());
    EXPECT_EQ(bad.status, 2) << bad.output;
    EXPECT_NE(bad.output.find("is not usable"), std::string::npos) << bad.output;
    std::filesystem::remove(file);
}
