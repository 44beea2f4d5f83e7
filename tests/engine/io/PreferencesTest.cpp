#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "ScopedEnv.h"
#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Preferences.h"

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

TEST_F(PreferencesTest, AKillDuringAWriteLeavesTheOldOrTheNewFile) {
    // Every saved state is consistent: "payload" is 300 000 copies of the
    // letter of generation "gen". A torn write would break the JSON or mix
    // two generations.
    constexpr std::size_t kSize = 300000;
    auto letter = [](std::int64_t gen) { return static_cast<char>('a' + gen % 26); };
    {
        TestHost host(Options());
        Preferences::SetInt("gen", 0);
        Preferences::SetString("payload", std::string(kSize, letter(0)));
    }
    std::mt19937 rng(12345);
    std::int64_t lastGen = 0;
    for (int round = 0; round < 6; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::setenv("QUORVEL_DATA_DIR", dir.c_str(), 1);
            for (int gen = static_cast<int>(lastGen) + 1;; ++gen) {
                Preferences::SetInt("gen", gen);
                Preferences::SetString("payload", std::string(kSize, letter(gen)));
                Preferences::Save();
            }
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(500, 20000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        auto text = AtomicFile::Read(File());
        ASSERT_TRUE(text) << "round " << round;
        boost::system::error_code ec;
        auto json = boost::json::parse(*text, ec);
        ASSERT_FALSE(ec) << "round " << round << ": " << ec.message();
        auto gen = json.at("gen").as_int64();
        EXPECT_GE(gen, lastGen);
        EXPECT_EQ(json.at("payload").as_string(), std::string(kSize, letter(gen))) << "round " << round;
        lastGen = gen;
    }
    // The next run still reads the last complete state.
    TestHost host(Options());
    EXPECT_EQ(Preferences::GetInt("gen"), lastGen);
}
