/*
 * Checks how resource keys turn into files below an assets folder that the fixture places in a
 * TestHost's scratch data folder and names through QUORVEL_ASSETS. Each test writes the files it
 * needs, then looks them up by key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ScopedEnv.h"
#include "engine/core/TestHost.h"
#include "engine/io/Resources.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& p, const std::string& content) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

class ResourcesTest : public ::testing::Test {
protected:
    // The order of these members matters: root is built from host.DataDir() and assets from root,
    // and members are initialised in the order they are declared.
    Engine::TestHost host;
    fs::path root = fs::path(host.DataDir()) / "assets";
    ScopedEnv assets{"QUORVEL_ASSETS", root.string()};
};

}  // namespace

TEST_F(ResourcesTest, KeysResolveToTheirFileWithTheKnownExtensions) {
    WriteFile(root / "AppConfig/Current/ConfigData.json", R"({"host":"x"})");
    WriteFile(root / "Data/Words.txt", "alpha\nbeta\n");
    // Without the length the text would end at its leading zero byte and the file would be empty.
    WriteFile(root / "Data/Blob.bytes", std::string("\x00\x01\xff", 3));
    WriteFile(root / "Sprites/Coin.png", "png");
    WriteFile(root / "Sprites/Coin.json", "{}");  // data wins over media of the same name

    EXPECT_EQ(Resources::LoadText("AppConfig/Current/ConfigData"), R"({"host":"x"})");
    EXPECT_EQ(Resources::LoadText("Data/Words"), "alpha\nbeta\n");
    EXPECT_EQ(Resources::LoadBytes("Data/Blob"), (std::vector<std::uint8_t>{0x00, 0x01, 0xff}));
    EXPECT_EQ(Resources::Resolve("Sprites/Coin"), root / "Sprites/Coin.json");
    EXPECT_TRUE(Resources::Exists("Data/Words"));
    // The file's full name works too.
    EXPECT_EQ(Resources::LoadText("Data/Words.txt"), "alpha\nbeta\n");
}

TEST_F(ResourcesTest, MissingKeysAndFoldersGiveNothing) {
    fs::create_directories(root / "Data/Folder");
    EXPECT_FALSE(Resources::LoadText("Data/Nothing"));
    EXPECT_FALSE(Resources::LoadBytes("Data/Nothing"));
    EXPECT_FALSE(Resources::Exists("Data/Folder"));
}

TEST_F(ResourcesTest, KeysThatLeaveTheAssetsFolderAreRefused) {
    // This file exists one level above the assets folder, so "../secret.txt" names something real
    // and its refusal is not just a missing file.
    WriteFile(root.parent_path() / "secret.txt", "outside");
    WriteFile(root / "inside.txt", "inside");
    for (const char* key :
         {"../secret", "../secret.txt", "/etc/hostname", "..\\secret", "a/../../secret", ""}) {
        EXPECT_FALSE(Resources::LoadText(key)) << key;
        EXPECT_FALSE(Resources::Exists(key)) << key;
    }
    // A plain key still loads, which shows the refusals above come from the keys and not from an
    // unusable folder.
    EXPECT_EQ(Resources::LoadText("inside"), "inside");
}
