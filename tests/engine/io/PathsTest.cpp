#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "ScopedEnv.h"
#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/io/FileStore.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/system/Application.h"

using namespace Engine;
namespace fs = std::filesystem;

TEST(Paths, DataDirFollowsTheEnvironmentInOrderAndIsCreated) {
    Engine::TestHost host;  // a scratch folder to play in
    fs::path root = host.DataDir();
    struct Case {
        std::optional<std::string> dataDir, xdg, home;
        fs::path expected;
    } cases[] = {
        {(root / "explicit").string(), (root / "xdg").string(), (root / "home").string(), root / "explicit"},
        {std::nullopt, (root / "xdg").string(), (root / "home").string(), root / "xdg" / "quorvel"},
        {std::string(), (root / "xdg").string(), (root / "home").string(), root / "xdg" / "quorvel"},
        {std::nullopt, std::nullopt, (root / "home").string(),
         root / "home" / ".local" / "share" / "quorvel"},
    };
    for (const auto& c : cases) {
        ScopedEnv d("QUORVEL_DATA_DIR", c.dataDir);
        ScopedEnv x("XDG_DATA_HOME", c.xdg);
        ScopedEnv h("HOME", c.home);
        EXPECT_EQ(Paths::DataDir(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.expected;
    }
}

TEST(Paths, AssetsDirPrefersTheEnvironmentThenTheExecutablesNeighbourhood) {
    {
        ScopedEnv a("QUORVEL_ASSETS", "/somewhere/assets");
        EXPECT_EQ(Paths::AssetsDir(), fs::path("/somewhere/assets"));
    }
    ScopedEnv a("QUORVEL_ASSETS", std::nullopt);
    auto exeDir = Paths::ExecutableDir();
    ASSERT_FALSE(exeDir.empty());
    auto found = Paths::AssetsDir();
    // The test binary lives in build/<preset>/tests/engine/io: the source
    // tree's assets are three or more levels up, so the result is one of the
    // three candidates and named "assets".
    EXPECT_EQ(found.filename(), "assets");
}

TEST(Paths, SafeRelativeNamesStayInsideTheirFolder) {
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {
        {"prefs.json", true},  {"AppConfig/Current/ConfigData", true},
        {"a/b.c/d..e", true},  {"..hidden", true},
        {"", false},           {"/etc/passwd", false},
        {"../outside", false}, {"a/../../b", false},
        {"a/..", false},       {"./a", false},
        {"a//b", false},       {"a/", false},
        {"a\\b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Paths::IsSafeRelative(c.name), c.safe) << c.name;
    EXPECT_FALSE(Paths::IsSafeRelative(std::string_view("a\0b", 3)));
}

// The data folder holds the player's private data: under the usual umask a
// fresh one is the owner's only, its files too, and one that an earlier
// version left readable by others is made the owner's only at start.
TEST(Paths, TheDataFolderAndItsFilesAreTheOwnersOnly) {
    Engine::TestHost host;
    const mode_t umaskBefore = ::umask(022);
    const fs::path folder = fs::path(host.DataDir()) / "fresh" / "quorvel";
    auto modeOf = [](const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    };
    {
        ScopedEnv d("QUORVEL_DATA_DIR", folder.string());
        EXPECT_EQ(Paths::DataDir(), folder);
        EXPECT_EQ(modeOf(folder), 0700u);
        // The files the engine keeps there.
        Preferences::SetString("k", "v");
        ASSERT_TRUE(Preferences::Save());
        EXPECT_FALSE(Application::DeviceUniqueIdentifier().empty());
        Log::SetLogFile((folder / "quorvel.log").string());
        Log::Info("a line");
        Log::CloseLogFile();
        host.Run(FileStore::WriteAllTextAsync("backup.json", "{}"));
        for (const char* name : {"prefs.json", "device-id", "quorvel.log", "backup.json"}) {
            EXPECT_EQ(modeOf(folder / name), 0600u) << name;
        }
    }
    // A folder others could read, from an earlier version, is mended when
    // it is first named.
    const fs::path old = fs::path(host.DataDir()) / "old";
    fs::create_directories(old);
    ::chmod(old.c_str(), 0755);
    {
        ScopedEnv d("QUORVEL_DATA_DIR", old.string());
        EXPECT_EQ(Paths::DataDir(), old);
        EXPECT_EQ(modeOf(old), 0700u);
    }
    ::umask(umaskBefore);
}
