#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

struct LogFileTest : ::testing::Test {
    fs::path dir;
    fs::path file;
    LogFileTest() {
        std::string tmpl = (fs::temp_directory_path() / "quorvel-log-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        file = dir / "quorvel.log";
        Log::SetEchoToStderr(false);
    }
    ~LogFileTest() override {
        Log::CloseLogFile();
        Log::SetLogFileLimit(0);
        Log::SetEchoToStderr(true);
        fs::remove_all(dir);
    }
    static std::string Text(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

}  // namespace

TEST_F(LogFileTest, AFullFileMovesAsideAndOnlyOneEarlierFileIsKept) {
    Log::SetLogFileLimit(1000);
    Log::SetLogFile(file.string());
    // Each line is "[info] line NNNN" plus a newline: 17 bytes.
    for (int i = 1000; i < 1300; ++i) Log::Info("line " + std::to_string(i));
    EXPECT_LT(fs::file_size(file), 1000u);
    ASSERT_TRUE(fs::exists(dir / "quorvel.log.1"));
    EXPECT_LT(fs::file_size(dir / "quorvel.log.1"), 1000u + 17u);
    EXPECT_FALSE(fs::exists(dir / "quorvel.log.2"));
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 2);
    // The newest line is in the current file, the ones just before it in the
    // earlier one; nothing between them is lost.
    const std::string current = Text(file);
    const std::string earlier = Text(dir / "quorvel.log.1");
    EXPECT_NE(current.find("line 1299\n"), std::string::npos);
    const auto firstCurrent = std::stoi(current.substr(current.find("line ") + 5, 4));
    EXPECT_NE(earlier.find("line " + std::to_string(firstCurrent - 1) + "\n"), std::string::npos);
}

TEST_F(LogFileTest, AnOversizeFileFromAnEarlierRunIsRotatedAtOpen) {
    std::ofstream(file) << std::string(3000, 'x') << '\n';
    Log::SetLogFileLimit(1000);
    Log::SetLogFile(file.string());
    Log::Info("after the start");
    EXPECT_EQ(Text(file), "[info] after the start\n");
    EXPECT_EQ(fs::file_size(dir / "quorvel.log.1"), 3001u);
}

// The file (and stderr) copy of each line passes through the line filter;
// listeners get the line as logged; a line of any length is cut; the file
// is the owner's only, also when an earlier run left it readable.
TEST_F(LogFileTest, TheFileGetsFilteredBoundedLinesAndIsTheOwnersOnly) {
    std::ofstream(file) << "earlier\n";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    std::vector<std::string> heard;
    auto listener = Log::AddListener([&](const LogEntry& e) { heard.emplace_back(e.text); });
    Log::SetLineFilter([](std::string_view line) {
        std::string out(line);
        for (auto at = out.find("secret"); at != std::string::npos; at = out.find("secret", at))
            out.replace(at, 6, "***");
        return out;
    });
    Log::SetLogFile(file.string());
    Log::Info("a secret line");
    Log::Info(std::string(Log::MaxLineBytes * 4, 'x'));
    Log::SetLineFilter(nullptr);
    Log::CloseLogFile();

    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    const std::string text = Text(file);
    EXPECT_EQ(text.find("secret"), std::string::npos);
    EXPECT_NE(text.find("[info] a *** line\n"), std::string::npos);
    EXPECT_LT(text.size(), Log::MaxLineBytes + 100);
    EXPECT_NE(text.find(" [line cut]\n"), std::string::npos);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], "a secret line");
    EXPECT_LE(heard[1].size(), Log::MaxLineBytes + 16);
}
