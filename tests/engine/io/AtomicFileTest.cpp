#include "engine/io/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    AtomicFileTest() {
        std::string tmpl = (fs::temp_directory_path() / "quorvel-atomic-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
    }
    ~AtomicFileTest() override {
        AtomicFile::Flush();
        AtomicFile::SetFaultHook(nullptr);
        fs::remove_all(dir);
    }
    fs::path dir;
};

std::mutex g_renamedMutex;
std::vector<std::string> g_renamed;

void RecordRenames(AtomicFile::Stage stage, const fs::path& target) {
    if (stage != AtomicFile::Stage::Renamed) return;
    std::lock_guard lock(g_renamedMutex);
    g_renamed.push_back(target.filename().string());
}

}  // namespace

// Writes reach the disk in the order they were asked for, whether queued for
// the writer thread or made at once, and a read of a file waits for the
// writes queued for it. The first write is large, so a write made at once
// without waiting would be renamed before it and leave the old content.
TEST_F(AtomicFileTest, QueuedAndImmediateWritesKeepTheirOrderAndAReadSeesTheLast) {
    g_renamed.clear();
    AtomicFile::SetFaultHook(RecordRenames);
    const std::string big(8 << 20, 'a');
    auto first = AtomicFile::WriteInBackground(dir / "a", big);
    auto other = AtomicFile::WriteInBackground(dir / "b", "b1");
    ASSERT_TRUE(AtomicFile::Write(dir / "a", "a2"));
    EXPECT_TRUE(first->Done());
    EXPECT_TRUE(other->Done());
    EXPECT_EQ(AtomicFile::Read(dir / "a"), "a2");

    auto again = AtomicFile::WriteInBackground(dir / "b", "b2");
    EXPECT_EQ(AtomicFile::Read(dir / "b"), "b2");
    EXPECT_TRUE(again->Succeeded());
    AtomicFile::SetFaultHook(nullptr);
    std::lock_guard lock(g_renamedMutex);
    EXPECT_EQ(g_renamed, (std::vector<std::string>{"a", "b", "a", "b"}));
}

// A queued write that cannot be made says so, with the reason.
TEST_F(AtomicFileTest, AQueuedWriteThatFailsReportsWhy) {
    // A folder in the way of the file: the rename over it fails.
    fs::create_directories(dir / "taken" / "inside");
    auto queued = AtomicFile::WriteInBackground(dir / "taken", "text");
    AtomicFile::Flush();
    ASSERT_TRUE(queued->Done());
    EXPECT_FALSE(queued->Succeeded());
    EXPECT_NE(queued->Error().find("taken"), std::string::npos) << queued->Error();
}

// A process that queued a write and exits at once still leaves it on the
// disk; a forked child (which has no writer thread of its parent's) makes its
// own queued writes.
TEST_F(AtomicFileTest, QueuedWritesAreMadeBeforeTheProcessExitsAlsoInAForkedChild) {
    AtomicFile::WriteInBackground(dir / "parent", "p");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile::WriteInBackground(dir / "child", std::string(4 << 20, 'c'));
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto text = AtomicFile::Read(dir / "child");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), std::size_t{4} << 20);
    EXPECT_EQ(AtomicFile::Read(dir / "parent"), "p");
}
