// Links handed to a running client through its FIFO.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/DeepLinkInbox.h"

using Quorvel::App::DeepLinkInbox;
using Result = DeepLinkInbox::ForwardResult;
namespace fs = std::filesystem;

namespace {

struct InboxTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("quorvel-inbox-" + std::to_string(::getpid()));
    fs::path fifo = dir / DeepLinkInbox::FILE_NAME;
    InboxTest() { fs::create_directories(dir); }
    ~InboxTest() override { fs::remove_all(dir); }
};

TEST_F(InboxTest, NoRunningClientMeansTheLinkIsNotTaken) {
    EXPECT_EQ(DeepLinkInbox::Forward(fifo, "quorvel", "quorvel://signin?code=a"), Result::NoClient);
    // A plain file in its place is no client either, for any link.
    std::ofstream(fifo) << "x";
    EXPECT_EQ(DeepLinkInbox::Forward(fifo, "quorvel", "quorvel://signin?code=a"), Result::NoClient);
    EXPECT_EQ(DeepLinkInbox::Forward(fifo, "quorvel", "https://example.org/"), Result::NoClient);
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
        {"quorvel://signin?code=a\tb", false},
        {"quorvel://" + std::string(DeepLinkInbox::MAX_LINK, 'x'), false},
    };
    std::vector<std::string> received;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.substr(0, 40));
        received.clear();
        // A link the running client drops is refused: no second client starts for it.
        EXPECT_EQ(DeepLinkInbox::Forward(fifo, "quorvel", c.link),
                  c.taken ? Result::Forwarded : Result::Refused);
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

// A second client on the same data folder (one started for a link the first
// would refuse, say) gets no inbox and leaves the first one's FIFO alone:
// after it has gone, a link still reaches the first client.
TEST_F(InboxTest, OnlyTheInboxOwnerMakesAndRemovesTheFifo) {
    DeepLinkInbox first(fifo, "quorvel");
    ASSERT_TRUE(first.Open());
    ASSERT_TRUE(first.IsOwner());
    EXPECT_EQ(
        DeepLinkInbox::Forward(fifo, "quorvel", "quorvel://" + std::string(DeepLinkInbox::MAX_LINK, 'x')),
        Result::Refused);
    {
        DeepLinkInbox second(fifo, "quorvel");
        EXPECT_FALSE(second.Open());
        EXPECT_FALSE(second.IsOwner());
    }
    ASSERT_TRUE(fs::exists(fs::symlink_status(fifo)));
    EXPECT_EQ(DeepLinkInbox::Forward(fifo, "quorvel", "quorvel://signin?code=c&state=s"), Result::Forwarded);
    std::vector<std::string> received;
    first.Poll([&](const std::string& l) { received.push_back(l); });
    EXPECT_EQ(received, std::vector<std::string>{"quorvel://signin?code=c&state=s"});
}

TEST_F(InboxTest, TheOwnerRemovesItsFifoAndTheNextClientOwnsAFreshOne) {
    {
        DeepLinkInbox first(fifo, "quorvel");
        ASSERT_TRUE(first.Open());
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(fifo)));
    DeepLinkInbox next(fifo, "quorvel");
    ASSERT_TRUE(next.Open());
    EXPECT_EQ(DeepLinkInbox::Forward(fifo, "quorvel", "quorvel://ok"), Result::Forwarded);
}

}  // namespace
