#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/TestHost.h"
#include "platform/protectedstorage/OwnerOnlyFileStorage.h"
#include "platform/protectedstorage/SecretServiceStorage.h"

using namespace Platform;

TEST(OwnerOnlyFileStorageTest, RoundTripsAndKeepsTheFilePrivate) {
    Engine::TestHost host;
    std::string path = host.DataDir() + "/sub/credentials.json";
    {
        OwnerOnlyFileStorage s(path);
        EXPECT_FALSE(s.Get("userAuthData"));
        ASSERT_TRUE(s.Set("userAuthData", R"({"AccessToken":"a\"b"})"));
        ASSERT_TRUE(s.Set("other", "x"));
    }
    OwnerOnlyFileStorage again(path);
    EXPECT_EQ(again.Get("userAuthData").value_or(""), R"({"AccessToken":"a\"b"})");
    EXPECT_TRUE(again.Delete("other"));
    EXPECT_FALSE(again.Get("other"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((host.DataDir() + "/sub").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(OwnerOnlyFileStorageTest, CorruptFileReadsAsEmptyAndIsReplacedOnWrite) {
    Engine::TestHost host;
    std::string path = host.DataDir() + "/credentials.json";
    std::ofstream(path) << "{not json";
    OwnerOnlyFileStorage s(path);
    EXPECT_FALSE(s.Get("userAuthData"));
    EXPECT_TRUE(s.Set("userAuthData", "v"));
    EXPECT_EQ(s.Get("userAuthData").value_or(""), "v");
}

TEST(SecretServiceStorageTest, RoundTripsWhenAKeyringAnswers) {
    if (!SecretServiceStorage::IsAvailable()) GTEST_SKIP() << "no unlocked Secret Service on this bus";
    SecretServiceStorage s;
    ASSERT_TRUE(s.Set("quorvel-test-key", "secret value"));
    EXPECT_EQ(s.Get("quorvel-test-key").value_or(""), "secret value");
    EXPECT_TRUE(s.Delete("quorvel-test-key"));
    EXPECT_FALSE(s.Get("quorvel-test-key"));
}
