#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <boost/json.hpp>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "ScopedEnv.h"
#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Preferences.h"
#include "engine/system/Application.h"
#include "support/ChildStoppedInWrite.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A data folder that outlives several hosts (a "restart" is a new host).
class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() {
        std::string tmpl = (fs::temp_directory_path() / "quorvel-prefs-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
    }
    ~PreferencesTest() override { fs::remove_all(dir); }
    TestHostOptions Options() const {
        TestHostOptions o;
        o.dataDir = dir.string();
        return o;
    }
    fs::path File() const { return dir / std::string(Preferences::FileName); }
    fs::path dir;
};

}  // namespace

TEST_F(PreferencesTest, ValuesKeepTheirTypeAndDefaults) {
    TestHost host(Options());
    EXPECT_EQ(Preferences::GetInt("missing", 7), 7);
    EXPECT_EQ(Preferences::GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(Preferences::GetString("missing", "dflt"), "dflt");
    EXPECT_FALSE(Preferences::HasKey("missing"));

    Preferences::SetInt("i", -42);
    Preferences::SetFloat("f", 0.25f);
    Preferences::SetString("s", "text");
    EXPECT_EQ(Preferences::GetInt("i"), -42);
    EXPECT_EQ(Preferences::GetFloat("f"), 0.25f);
    EXPECT_EQ(Preferences::GetString("s"), "text");
    // A value of another type reads as the default; an int reads as a float.
    EXPECT_EQ(Preferences::GetInt("s", 3), 3);
    EXPECT_EQ(Preferences::GetString("i", "no"), "no");
    EXPECT_EQ(Preferences::GetFloat("i"), -42.0f);

    Preferences::DeleteKey("i");
    EXPECT_FALSE(Preferences::HasKey("i"));
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("s"));
    EXPECT_FALSE(Preferences::HasKey("f"));
}

TEST_F(PreferencesTest, OddKeysAndValuesSurviveARestart) {
    const std::vector<std::pair<std::string, std::string>> odd = {
        {"", "empty key"},
        {"with space", "v"},
        {"quote\"back\\slash", "line\nbreak\ttab"},
        {"ünïcødé ✓", "日本語"},
        {std::string("nul\0inside", 10), std::string("v\0v", 3)},
        {"\xff\xfe not utf-8", "\xc3\x28"},
        {"{\"json\":1}", "</script>"},
    };
    {
        TestHost host(Options());
        for (auto& [k, v] : odd) Preferences::SetString(k, v);
        Preferences::SetFloat("pi", 3.14159f);
        Preferences::SetFloat("nan", std::nanf(""));
        Preferences::SetFloat("inf", -INFINITY);
        Preferences::SetInt("max", 2147483647);
    }  // shutdown saves
    TestHost host(Options());
    for (auto& [k, v] : odd) EXPECT_EQ(Preferences::GetString(k, "MISSING"), v) << k;
    EXPECT_EQ(Preferences::GetFloat("pi"), 3.14159f);
    EXPECT_TRUE(std::isnan(Preferences::GetFloat("nan")));
    EXPECT_EQ(Preferences::GetFloat("inf"), -INFINITY);
    EXPECT_EQ(Preferences::GetInt("max"), 2147483647);
}

TEST_F(PreferencesTest, ChangesReachTheDiskAtTheEndOfTheFrame) {
    TestHost host(Options());
    Preferences::SetInt("score", 10);
    EXPECT_FALSE(fs::exists(File()));
    host.RunFrames(1);
    auto text = AtomicFile::Read(File());
    ASSERT_TRUE(text);
    EXPECT_EQ(boost::json::parse(*text).at("score").as_int64(), 10);
    Preferences::DeleteKey("score");
    EXPECT_TRUE(Preferences::Save());
    EXPECT_FALSE(boost::json::parse(*AtomicFile::Read(File())).as_object().contains("score"));
}

TEST_F(PreferencesTest, ACorruptFileIsReportedOnceAndReadAsEmpty) {
    std::ofstream(File()) << "{\"half\": ";
    Log::SetEchoToStderr(false);
    int warnings = 0;
    auto sub = Log::AddListener([&](const LogEntry& e) {
        if (e.level == LogLevel::Warning && e.text.find("corrupt") != std::string_view::npos) ++warnings;
    });
    {
        TestHost host(Options());
        EXPECT_FALSE(Preferences::HasKey("half"));
        EXPECT_EQ(Preferences::GetInt("half", 5), 5);
        host.RunFrames(3);
        Preferences::SetInt("fresh", 1);
    }
    Log::SetEchoToStderr(true);
    EXPECT_EQ(warnings, 1);
    TestHost host(Options());
    EXPECT_EQ(Preferences::GetInt("fresh"), 1);
}

TEST_F(PreferencesTest, AChangeAfterShutdownIsKeptForTheNextRun) {
    {
        TestHost host(Options());
        Preferences::SetInt("early", 1);
    }
    {
        ScopedEnv data("QUORVEL_DATA_DIR", dir.string());
        Preferences::SetInt("late", 2);  // e.g. from a teardown step after the save
    }
    TestHost host(Options());
    EXPECT_EQ(Preferences::GetInt("early"), 1);
    EXPECT_EQ(Preferences::GetInt("late"), 2);
    host.RunFrames(1);
    EXPECT_EQ(boost::json::parse(*AtomicFile::Read(File())).at("late").as_int64(), 2);
}

TEST_F(PreferencesTest, EachDataFolderHasItsOwnPreferences) {
    {
        TestHost host(Options());
        Preferences::SetString("who", "first");
    }
    {
        TestHost other;  // a fresh folder
        EXPECT_FALSE(Preferences::HasKey("who"));
        Preferences::SetString("who", "second");
    }
    TestHost host(Options());
    EXPECT_EQ(Preferences::GetString("who"), "first");
}

TEST_F(PreferencesTest, SavedValuesSurviveTheProcess) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("QUORVEL_DATA_DIR", dir.c_str(), 1);
        Preferences::SetString("fromChild", "hello");
        Preferences::SetInt("childPid", static_cast<int>(::getpid()));
        ::_exit(Preferences::Save() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    TestHost host(Options());
    EXPECT_EQ(Preferences::GetString("fromChild"), "hello");
    EXPECT_EQ(Preferences::GetInt("childPid"), static_cast<int>(child));
}

TEST_F(PreferencesTest, AKillAtEachPointOfAWriteLeavesTheOldOrTheNewFile) {
    // Every saved state is consistent: "payload" is many copies of the letter
    // of generation "gen". A torn write breaks the JSON or mixes two
    // generations; a write in place (no temporary file) is torn at the first
    // stop.
    constexpr std::size_t kSize = 300000;
    auto letter = [](std::int64_t gen) { return static_cast<char>('a' + gen % 26); };
    {
        TestHost host(Options());
        Preferences::SetInt("gen", 0);
        Preferences::SetString("payload", std::string(kSize, letter(0)));
        // The writer thread runs when the children are forked.
        Preferences::SaveInBackground();
    }
    struct Case {
        AtomicFile::Stage stage;
        bool newFileExpected;
    };
    const Case cases[] = {
        {AtomicFile::Stage::PartWritten, false},
        {AtomicFile::Stage::Written, false},
        {AtomicFile::Stage::Renamed, true},
    };
    std::int64_t gen = 0;
    int round = 0;
    // Written at once, and by the writer thread (as at a frame's end).
    for (const bool background : {false, true})
    for (const auto& c : cases) {
        ++round;
        SCOPED_TRACE(static_cast<int>(c.stage));
        SCOPED_TRACE(background ? "in the background" : "at once");
        const std::int64_t next = gen + 1;
        auto outcome = TestSupport::KillChildInWrite(c.stage, std::string(Preferences::FileName), [&] {
            ::setenv("QUORVEL_DATA_DIR", dir.c_str(), 1);
            Preferences::SetInt("gen", static_cast<int>(next));
            Preferences::SetString("payload", std::string(kSize, letter(next)));
            if (background) {
                Preferences::SaveInBackground();
                AtomicFile::Flush();
            } else {
                Preferences::Save();
            }
        });
        ASSERT_EQ(outcome, TestSupport::ChildOutcome::KilledAtStage);

        auto text = AtomicFile::Read(File());
        ASSERT_TRUE(text);
        boost::system::error_code ec;
        auto json = boost::json::parse(*text, ec);
        ASSERT_FALSE(ec) << ec.message();
        const auto found = json.at("gen").as_int64();
        EXPECT_EQ(found, c.newFileExpected ? next : gen);
        EXPECT_EQ(json.at("payload").as_string(), std::string(kSize, letter(found)));
        gen = found;

        // The next run reads the last complete state, and its first write
        // clears the temporary file the killed writer left.
        TestHost host(Options());
        EXPECT_EQ(Preferences::GetInt("gen"), gen);
        Preferences::SetInt("round", round);
        ASSERT_TRUE(Preferences::Save());
        for (const auto& entry : fs::directory_iterator(dir)) {
            EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos)
                << entry.path().filename();
        }
    }
}

// A write at a frame's end is made by the writer thread; one that fails is
// logged once and made again at the next frame's end, until it goes through.
TEST_F(PreferencesTest, AFrameEndWriteThatFailsIsLoggedOnceAndMadeAgain) {
    fs::create_directories(File() / "inside");  // a folder in the file's place
    Log::SetEchoToStderr(false);
    int errors = 0;
    auto sub = Log::AddListener([&](const LogEntry& e) {
        if (e.level == LogLevel::Error && e.text.find("could not be saved") != std::string_view::npos) ++errors;
    });
    {
        TestHost host(Options());
        Preferences::SetInt("kept", 7);
        for (int frame = 0; frame < 4; ++frame) {
            host.RunFrames(1);
            AtomicFile::Flush();
        }
        fs::remove_all(File());
        host.RunFrames(2);
        auto text = AtomicFile::Read(File());
        ASSERT_TRUE(text);
        EXPECT_EQ(boost::json::parse(*text).at("kept").as_int64(), 7);
    }
    Log::SetEchoToStderr(true);
    EXPECT_EQ(errors, 1);
}

namespace {

std::atomic<int> g_prefsWrites{0};

void CountPrefsWrites(AtomicFile::Stage stage, const fs::path& target) {
    if (stage == AtomicFile::Stage::Renamed && target.filename() == Preferences::FileName) ++g_prefsWrites;
}

struct CountingWrites {
    CountingWrites() {
        g_prefsWrites = 0;
        AtomicFile::SetFaultHook(CountPrefsWrites);
    }
    ~CountingWrites() { AtomicFile::SetFaultHook(nullptr); }
    int Count() const { return g_prefsWrites.load(); }
};

}  // namespace

TEST_F(PreferencesTest, AValueSetEveryFrameIsWrittenAFewTimesNotEveryFrame) {
    TestHost host(Options());
    CountingWrites writes;
    for (int frame = 0; frame < 600; ++frame) {  // ten seconds at 60 frames a second
        Preferences::SetInt("counter", frame);
        host.RunFrames(1);
    }
    // The writes are made by the writer thread; the count is of those it has
    // ended, so wait for the ones queued so far, however fast the frames ran.
    AtomicFile::Flush();
    // One write at once, then one per interval.
    const int bound = 1 + static_cast<int>(10.0 / Preferences::MinSaveInterval) + 1;
    EXPECT_GE(writes.Count(), 2);
    EXPECT_LE(writes.Count(), bound);
    // The last value reaches the disk within one interval of quiet frames.
    host.RunFor(Preferences::MinSaveInterval + 0.1);
    EXPECT_EQ(boost::json::parse(*AtomicFile::Read(File())).at("counter").as_int64(), 599);
}

TEST_F(PreferencesTest, PauseAndShutdownWriteAtOnce) {
    {
        TestHost host(Options());
        Preferences::SetInt("first", 1);
        host.RunFrames(1);  // written at once: nothing was written before
        Preferences::SetInt("paused", 2);
        host.RunFrames(1);  // within the interval: waits
        EXPECT_FALSE(boost::json::parse(*AtomicFile::Read(File())).as_object().contains("paused"));
        Application::NotifyPauseChanged(true);
        EXPECT_EQ(boost::json::parse(*AtomicFile::Read(File())).at("paused").as_int64(), 2);
        Application::NotifyPauseChanged(false);
        Preferences::SetInt("atQuit", 3);
        host.RunFrames(1);
    }
    EXPECT_EQ(boost::json::parse(*AtomicFile::Read(File())).at("atQuit").as_int64(), 3);
}
