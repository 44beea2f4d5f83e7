// Links handed to a running client through its FIFO.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/DeepLinkInbox.h"

using Quorvel::App::DeepLinkInbox;
namespace fs = std::filesystem;

namespace {

struct InboxTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("quorvel-inbox-" + std::to_string(::getpid()));
    fs::path fifo = dir / DeepLinkInbox::FILE_NAME;
    InboxTest() { fs::create_directories(dir); }
    ~InboxTest() override { fs::remove_all(dir); }
};

TEST_F(InboxTest, NoRunningClientMeansTheLinkIsNotTaken) {
    EXPECT_FALSE(DeepLinkInbox::Forward(fifo, "quorvel", "quorvel://signin?code=a"));
    // A plain file in its place is no client either.
    std::ofstream(fifo) << "x";
    EXPECT_FALSE(DeepLinkInbox::Forward(fifo, "quorvel", "quorvel://signin?code=a"));
}

TEST_F(InboxTest, RunningClientReceivesItsOwnLinksOnly) {
    std::ofstream(fifo) << "stale";  // replaced by the FIFO
    DeepLinkInbox inbox(fifo, "quorvel");
    ASSERT_TRUE(inbox.Open());
    EXPECT_EQ(fs::status(fifo).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    struct Case {
        std::string link;
        bool taken;
    };
    const Case cases[] = {
        {"quorvel://signin?code=abc&state=s1", true},
        {"QUORVEL://signin?code=up", true},
        {"https://example.org/?code=abc", false},
        {"quorvel:", false},
        {"quorvel://a\rb", false},
        {"quorvel://" + std::string(DeepLinkInbox::MAX_LINK, 'x'), false},
    };
    std::vector<std::string> received;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.substr(0, 40));
        received.clear();
        EXPECT_EQ(DeepLinkInbox::Forward(fifo, "quorvel", c.link), c.taken);
        inbox.Poll([&](const std::string& l) { received.push_back(l); });
        if (c.taken) {
            ASSERT_EQ(received.size(), 1u);
            EXPECT_EQ(received[0], c.link);
        } else {
            EXPECT_TRUE(received.empty());
        }
    }
}

TEST_F(InboxTest, ForeignOrOverlongLinesWrittenStraightIntoTheFifoAreDropped) {
    DeepLinkInbox inbox(fifo, "quorvel");
    ASSERT_TRUE(inbox.Open());
    {
        std::ofstream out(fifo);
        out << "file:///etc/passwd\n" << std::string(5000, 'q') << "\nquorvel://ok\n";
    }
    std::vector<std::string> received;
    inbox.Poll([&](const std::string& l) { received.push_back(l); });
    EXPECT_EQ(received, std::vector<std::string>{"quorvel://ok"});
}

}  // namespace
