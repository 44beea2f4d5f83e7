/*
 * Exercises whole-file storage in the data folder of a TestHost, with host.Run carrying each
 * asynchronous read or write to its result or exception, and std::filesystem used beside it to see
 * what is really on the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/TestHost.h"
#include "engine/io/FileStore.h"

using namespace Engine;
namespace fs = std::filesystem;

TEST(FileStore, WritesAndReadsWholeFilesInTheDataFolder) {
    TestHost host;
    EXPECT_EQ(FileStore::PersistentDataPath(), host.DataDir());
    EXPECT_FALSE(host.Run(FileStore::ReadAllTextAsync("appdata.json")));
    EXPECT_FALSE(FileStore::Exists("appdata.json"));

    host.Run(FileStore::WriteAllTextAsync("appdata.json", "{\"v\":1}"));
    // The length 3 keeps the zero byte, since the literal alone would end at "a". The subfolders
    // do not exist yet, so the write has to make them.
    host.Run(FileStore::WriteAllTextAsync("cache/deep/list.txt", std::string("a\0b", 3)));
    EXPECT_TRUE(FileStore::Exists("appdata.json"));
    EXPECT_TRUE(fs::exists(fs::path(host.DataDir()) / "cache/deep/list.txt"));
    EXPECT_EQ(host.Run(FileStore::ReadAllTextAsync("appdata.json")), "{\"v\":1}");
    EXPECT_EQ(host.Run(FileStore::ReadAllTextAsync("cache/deep/list.txt")), std::string("a\0b", 3));

    // Shorter than the seven bytes it replaces, so a leftover tail would show.
    host.Run(FileStore::WriteAllTextAsync("appdata.json", "{}"));
    EXPECT_EQ(host.Run(FileStore::ReadAllTextAsync("appdata.json")), "{}");

    EXPECT_TRUE(FileStore::Delete("appdata.json"));
    EXPECT_FALSE(FileStore::Delete("appdata.json"));
    EXPECT_FALSE(host.Run(FileStore::ReadAllTextAsync("appdata.json")));
}

TEST(FileStore, NamesThatLeaveTheFolderAreRefused) {
    TestHost host;
    // "a/../../b" goes down one folder and up two; "a/./b" stays inside, yet is refused for its
    // form.
    for (const char* name : {"../escape.txt", "/tmp/abs.txt", "a/../../b", "", "sub\\file", "a/./b"}) {
        EXPECT_THROW(host.Run(FileStore::WriteAllTextAsync(name, "x")), std::invalid_argument) << name;
        EXPECT_THROW(host.Run(FileStore::ReadAllTextAsync(name)), std::invalid_argument) << name;
        EXPECT_THROW(FileStore::Exists(name), std::invalid_argument) << name;
        EXPECT_THROW(FileStore::Delete(name), std::invalid_argument) << name;
    }
    EXPECT_FALSE(fs::exists(fs::path(host.DataDir()).parent_path() / "escape.txt"));
}

TEST(FileStore, AFailedWriteThrowsAndKeepsWhatWasThere) {
    TestHost host;
    fs::create_directories(fs::path(host.DataDir()) / "taken");  // a folder where the file should go
    EXPECT_THROW(host.Run(FileStore::WriteAllTextAsync("taken", "x")), FileStoreException);
    EXPECT_TRUE(fs::is_directory(fs::path(host.DataDir()) / "taken"));
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(host.DataDir())) ++entries;
    // The one entry is the folder "taken" itself.
    EXPECT_EQ(entries, 1);
}
