/*
 * Exercises the cached default app config: reading it from the file system with a fallback to the
 * built-in copy and then to an empty record, and writing it back through a temporary file. The
 * fixture gives the tests direct access to the file, collects log lines and can hide the built-in
 * copy, so a test can tell which source an answer came from. Reads and writes are tasks that
 * partly run on a worker thread, so they go through the fixture's Run, which advances frames until
 * the task ends. Later tests cover unchanged content, writers killed midway, overlapping writes
 * and a blocked path.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/io/FileStore.h"
#include "src/Shared/FileIO/FileIOManager.h"
#include "support/ChildStoppedInWrite.h"

using namespace Quorvel::Common::FileIO;
using Quorvel::Common::Networking::NWAppData;

namespace {

// Members are destroyed in reverse order, so sub goes before lines, the vector its callback
// appends to. The host comes first because the empty assets folder is made inside its data
// directory.
struct BackupFixture : ::testing::Test {
    Engine::TestHost host;
    std::vector<std::string> lines;
    Engine::LogListenerHandle sub;
    std::string previousAssets;
    std::filesystem::path emptyAssets;

    BackupFixture() {
        Engine::Log::SetEchoToStderr(false);
        sub = Engine::Log::AddListener([this](const Engine::LogEntry& e) {
            // Exception entries are left out, so Logged matches only the ordinary messages.
            if (e.level != Engine::LogLevel::Exception) lines.emplace_back(e.text);
        });
        // The environment belongs to the whole process and outlives the fixture, so the value is
        // kept here for the destructor to put back.
        if (const char* a = std::getenv("QUORVEL_ASSETS")) previousAssets = a;
        emptyAssets = std::filesystem::path(host.DataDir()) / "no-assets";
        std::filesystem::create_directories(emptyAssets);
        FileIOManager::Init();
    }
    ~BackupFixture() override {
        Engine::Log::SetEchoToStderr(true);
        ::setenv("QUORVEL_ASSETS", previousAssets.c_str(), 1);
    }
    // Points the assets root at an existing but empty folder, so the built-in copy cannot be found
    // from here until the fixture is destroyed. A later successful read must then have used the
    // file.
    void WithoutBuiltInCopy() { ::setenv("QUORVEL_ASSETS", emptyAssets.c_str(), 1); }
    void WriteFile(const std::string& text) {
        // The stream is a temporary, so it is closed and flushed at the end of this statement,
        // before any read can start.
        std::ofstream(FileIOManager::CACHED_APP_CONFIG_FILE()) << text;
    }
    std::string ReadFile() {
        std::ifstream in(FileIOManager::CACHED_APP_CONFIG_FILE());
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Matches the text anywhere in a line, not just at its start. Lines are never cleared during a
    // test, so a negative check covers everything logged since the listener was added.
    bool Logged(const std::string& start) {
        for (auto& l : lines) {
            if (l.find(start) != std::string::npos) return true;
        }
        return false;
    }
    NWAppData Read() { return Run(FileIOManager::ReadDefaultAppConfigAsync()); }

    // The backup is written on a worker thread. Frames on the virtual clock
    // take no real time, so between frames the worker is given a little real
    // time; a loaded machine then cannot outrun it.
    template <typename T>
    T Run(Engine::Task<T> task) {
        auto done = Engine::Start(std::move(task));
        const bool ended = host.RunUntil(
            [&] {
                if (done.IsCompleted()) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return false;
            },
            3600.0);
        // Throws because gtest's ASSERT macros cannot be used in a function that returns a value,
        // and Result must not be read from an unfinished task.
        if (!ended) throw std::runtime_error("the backup task did not end");
        // Result is called for a void task too, so that a failure it reports reaches the caller
        // instead of being dropped.
        if constexpr (std::is_void_v<T>) {
            done.Result();
        } else {
            return done.Result();
        }
    }
};

}  // namespace

TEST_F(BackupFixture, NoFileFallsBackToTheBuiltInCopy) {
    auto data = Read();
    EXPECT_TRUE(Logged("Cached config data not found in file system"));
    EXPECT_TRUE(Logged("Successfully read backup config data from resources."));
    ASSERT_TRUE(data.TosLink);
    EXPECT_TRUE(data.IsDefault);
}

TEST_F(BackupFixture, InvalidFileIsReportedAndTheBuiltInCopyUsed) {
    // Two braces are opened and none closed, so the file exists but cannot be parsed.
    WriteFile("{\"data\": {");
    auto data = Read();
    EXPECT_TRUE(Logged("Problem reading cached config data from file system: "));
    EXPECT_TRUE(data.IsDefault);
}

TEST_F(BackupFixture, FileWithoutDataGivesAResetRecordAndSkipsTheBuiltInCopy) {
    // Valid JSON without a data member counts as a successful read. The fallback is therefore not
    // tried, and the record comes back without a link.
    WriteFile("{}");
    auto data = Read();
    EXPECT_TRUE(Logged("Successfully read cached config data from file system."));
    EXPECT_FALSE(Logged("backup config data from resources"));
    EXPECT_FALSE(data.TosLink);
}

TEST_F(BackupFixture, NothingAnywhereGivesAnEmptyRecord) {
    // No file has been written either, so both sources fail and the read still returns a record
    // instead of throwing.
    WithoutBuiltInCopy();
    auto data = Read();
    EXPECT_TRUE(
        Logged("A problem occured with parsing the json data from the saved file. No backups loaded."));
    EXPECT_FALSE(data.TosLink);
}

TEST_F(BackupFixture, WriteReplacesALongerFileAndReadsBack) {
    // The old file is 100002 bytes long and still valid JSON. A write that only overwrote its
    // beginning would leave a tail of spaces, which the size check and the check of the closing
    // braces would both catch.
    WriteFile(std::string(100000, ' ') + "{}");
    NWAppData d{};
    d.ResetState();
    d.TosLink = "https://example.org/tos";
    Run(FileIOManager::WriteDefaultAppConfig(d));
    EXPECT_TRUE(Logged("Successfully wrote a new default app config to file system."));
    std::string text = ReadFile();
    EXPECT_LT(text.size(), 100000u);
    // Indented text, two spaces a level, one member a line.
    EXPECT_EQ(text.rfind("{\n  \"data\": {\n    \"", 0), 0u) << text.substr(0, 40);
    EXPECT_NE(text.find("\n    \"tosLink\": \"https://example.org/tos\""), std::string::npos) << text;
    const std::string end = "\n  }\n}\n";
    ASSERT_GT(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end) << "closing braces on their own lines";
    // With the fallback hidden, the link read back can only have come from the file just written.
    WithoutBuiltInCopy();
    auto back = Read();
    EXPECT_EQ(back.TosLink, d.TosLink);
}

TEST_F(BackupFixture, WritingTheSameConfigAgainLeavesTheFileAlone) {
    NWAppData d{};
    d.ResetState();
    d.TosLink = "https://example.org/tos";
    Run(FileIOManager::WriteDefaultAppConfig(d));
    const std::string first = ReadFile();
    const auto written = std::filesystem::last_write_time(FileIOManager::CACHED_APP_CONFIG_FILE());
    // Marks the file so that a rewrite would show even within the clock's grain.
    std::filesystem::last_write_time(FileIOManager::CACHED_APP_CONFIG_FILE(),
                                     written - std::chrono::hours(1));
    // Had the file been rewritten, its time would jump forward by about an hour to the present, so
    // an unchanged time shows that the write was skipped.
    Run(FileIOManager::WriteDefaultAppConfig(d));
    EXPECT_TRUE(Logged("The default app config on the file system is already up to date."));
    EXPECT_EQ(std::filesystem::last_write_time(FileIOManager::CACHED_APP_CONFIG_FILE()),
              written - std::chrono::hours(1))
        << "an unchanged config is not written again";
    EXPECT_EQ(ReadFile(), first);
    d.TosLink = "https://example.org/tos-2";
    Run(FileIOManager::WriteDefaultAppConfig(d));
    EXPECT_NE(ReadFile().find("tos-2"), std::string::npos) << "a changed config is written";
}

TEST_F(BackupFixture, AKilledWriteLeavesTheOldOrTheNewFileAndItsTemporaryIsCleared) {
    auto record = [](const char* link) {
        NWAppData d{};
        d.ResetState();
        d.TosLink = link;
        return d;
    };
    Run(FileIOManager::WriteDefaultAppConfig(record("https://example.org/old")));
    WithoutBuiltInCopy();
    const auto name = std::string(FileIOManager::CACHED_APP_CONFIG_FILE_NAME);
    const auto dir = std::filesystem::path(FileIOManager::CACHED_APP_CONFIG_FILE()).parent_path();
    auto temporaries = [&] {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            // rfind with position 0 is a test for a prefix: it counts names that begin with the
            // config file's name followed by .tmp. in the same folder.
            if (e.path().filename().string().rfind(name + ".tmp.", 0) == 0) ++n;
        }
        return n;
    };
    struct Case {
        Engine::AtomicFile::Stage stage;
        const char* writing;
        const char* expected;
        int temporariesLeft;
    };
    // Up to the rename the old content stays readable and a temporary remains; after it the new
    // content is in place and no temporary is left. The second row expects 1 and not 2, because
    // the second writer clears what the first killed writer left before it is killed itself.
    const Case cases[] = {
        {Engine::AtomicFile::Stage::PartWritten, "https://example.org/part", "https://example.org/old", 1},
        {Engine::AtomicFile::Stage::Written, "https://example.org/written", "https://example.org/old", 1},
        {Engine::AtomicFile::Stage::Renamed, "https://example.org/new", "https://example.org/new", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writing);
        auto outcome = TestSupport::KillChildInWrite(
            c.stage, name, [&] { Run(FileIOManager::WriteDefaultAppConfig(record(c.writing))); });
        // Makes sure the child really died at the wanted stage; a write that ran to its end would
        // make the checks below meaningless.
        ASSERT_EQ(outcome, TestSupport::ChildOutcome::KilledAtStage);
        EXPECT_EQ(temporaries(), c.temporariesLeft);
        EXPECT_EQ(Read().TosLink, std::optional<std::string>(c.expected));
    }
    // The next write removes what the killed writers left.
    Run(FileIOManager::WriteDefaultAppConfig(record("https://example.org/last")));
    EXPECT_EQ(temporaries(), 0);
    EXPECT_EQ(Read().TosLink, std::optional<std::string>("https://example.org/last"));
}

TEST_F(BackupFixture, TwoWritesInFlightFollowOneAnother) {
    auto record = [](const char* link) {
        NWAppData d{};
        d.ResetState();
        d.TosLink = link;
        return d;
    };
    // Both start before either ends: the later one must win whole, and
    // neither may write into the other's temporary file.
    for (int i = 0; i < 20; ++i) {
        // The outcome depends on how the two writes interleave, so the pair is repeated 20 times
        // to give a wrong order a chance to show.
        std::vector<Engine::Task<void>> writes;
        writes.push_back(FileIOManager::WriteDefaultAppConfig(record("https://example.org/first")));
        writes.push_back(FileIOManager::WriteDefaultAppConfig(record("https://example.org/second")));
        Run(Engine::WhenAll(std::move(writes)));
        EXPECT_EQ(Read().TosLink, std::optional<std::string>("https://example.org/second"));
    }
    EXPECT_FALSE(Logged("Error writing new default app config to file system"));
}

TEST_F(BackupFixture, UnwritableFolderIsLoggedNotThrown) {
    // A directory now occupies the config file's own path, so the new file cannot be put in its
    // place.
    std::filesystem::create_directories(FileIOManager::CACHED_APP_CONFIG_FILE());  // a folder in the way
    NWAppData d{};
    d.ResetState();
    EXPECT_NO_THROW(Run(FileIOManager::WriteDefaultAppConfig(d)));
    // Either message is accepted, since the failure may be reported in one of two ways; what
    // matters is that it is logged and does not escape the task.
    EXPECT_TRUE(Logged("Error writing new default app config to file system") ||
                Logged("Problem writing new default app config to file system: "));
}
