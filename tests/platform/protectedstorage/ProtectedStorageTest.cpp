#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>

#include "engine/core/TestHost.h"
#include "platform/protectedstorage/OwnerOnlyFileStorage.h"
#include "platform/protectedstorage/SecretServiceStorage.h"
#include "support/LogCapture.h"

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

TEST(OwnerOnlyFileStorageTest, AnUnusableFileIsWarnedOnceReadsAsEmptyAndIsReplacedOnWrite) {
    Engine::TestHost host;
    std::string path = host.DataDir() + "/credentials.json";
    for (const char* content : {"{not json", "[1,2]", "unreadable"}) {
        SCOPED_TRACE(content);
        TestSupport::LogCapture log;
        std::ofstream(path) << content;
        // Unreadable: the owner's read right taken away (root reads anyway,
        // so the case then shows as a file that reads but does not parse).
        if (std::string(content) == "unreadable") ::chmod(path.c_str(), 0200);
        OwnerOnlyFileStorage s(path);
        EXPECT_FALSE(s.Get("userAuthData"));
        EXPECT_FALSE(s.Get("userAuthData"));
        EXPECT_TRUE(s.Set("userAuthData", "v"));
        EXPECT_EQ(s.Get("userAuthData").value_or(""), "v");
        auto warnings = log.Texts(Engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("credential file"), std::string::npos) << warnings[0];
        EXPECT_EQ(warnings[0].find("\"v\""), std::string::npos);
    }
    // A missing file is just an empty store.
    TestSupport::LogCapture log;
    OwnerOnlyFileStorage missing(host.DataDir() + "/none.json");
    EXPECT_FALSE(missing.Get("userAuthData"));
    EXPECT_TRUE(log.lines.empty());
}

namespace {

// Counts the items this process asks the Secret Service to create while it
// lives: every call on the process's session-bus connection (which libsecret
// shares) passes the filter.
struct ItemCreations {
    GDBusConnection* bus = nullptr;
    guint filter = 0;
    std::atomic<int> count{0};
    ItemCreations() {
        bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        filter = g_dbus_connection_add_filter(
            bus,
            [](GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer self) -> GDBusMessage* {
                if (!incoming &&
                    g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
                    const char* member = g_dbus_message_get_member(message);
                    if (member && (std::string_view(member) == "CreateItem" ||
                                   std::string_view(member) == "CreateCollection")) {
                        ++static_cast<ItemCreations*>(self)->count;
                    }
                }
                return message;
            },
            this, nullptr);
    }
    ~ItemCreations() {
        g_dbus_connection_remove_filter(bus, filter);
        g_object_unref(bus);
    }
    int Count() const { return count.load(); }
};

// The service answers on its own time, not the virtual clock's: frames run
// until the answer is in (or a generous real-time bound passes).
bool RunUntilAnswered(Engine::TestHost& host, const std::function<bool()>& answered) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!answered()) {
        if (std::chrono::steady_clock::now() > end) return false;
        host.RunFrames(1);
    }
    return true;
}

template <typename T>
T RunTask(Engine::TestHost& host, Engine::Task<T> task) {
    auto done = Engine::Start(std::move(task));
    EXPECT_TRUE(RunUntilAnswered(host, [&] { return done.IsCompleted(); }));
    return done.Result();
}

}  // namespace

TEST(SecretServiceStorageTest, RoundTripsThroughTheAsynchronousCallsWithoutAProbeItem) {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) GTEST_SKIP() << "no session bus";
    Engine::TestHost host;
    ItemCreations created;
    if (!SecretServiceStorage::IsAvailable()) GTEST_SKIP() << "no Secret Service on this bus";
    EXPECT_EQ(created.Count(), 0) << "finding the service stored an item";

    const std::string key = "quorvel-test-" + std::to_string(::getpid());
    {
        SecretServiceStorage s;
        auto stored = Engine::Start(s.SetAsync(key, "secret value"));
        EXPECT_FALSE(stored.IsCompleted());  // answered through the frames
        EXPECT_EQ(s.PendingCalls(), 1);
        ASSERT_TRUE(RunUntilAnswered(host, [&] { return stored.IsCompleted(); }));
        EXPECT_TRUE(stored.Result());
        EXPECT_EQ(s.PendingCalls(), 0);
    }
    EXPECT_EQ(created.Count(), 1);  // the item itself, and nothing else

    SecretServiceStorage fresh;  // knows nothing yet: asks the service
    auto read = Engine::Start(fresh.GetAsync(key));
    EXPECT_FALSE(read.IsCompleted());
    ASSERT_TRUE(RunUntilAnswered(host, [&] { return read.IsCompleted(); }));
    EXPECT_EQ(read.Result().value_or(""), "secret value");
    EXPECT_TRUE(RunTask(host, fresh.DeleteAsync(key)));

    SecretServiceStorage after;
    EXPECT_FALSE(RunTask(host, after.GetAsync(key)));
    EXPECT_EQ(created.Count(), 1);
}

TEST(SecretServiceStorageTest, PlainCallsKeepWhatTheyWroteWhileTheAnswerIsOnItsWay) {
    if (!SecretServiceStorage::IsAvailable()) GTEST_SKIP() << "no Secret Service on this bus";
    Engine::TestHost host;
    const std::string key = "quorvel-plain-" + std::to_string(::getpid());
    {
        SecretServiceStorage s;
        EXPECT_TRUE(s.Set(key, "v1"));
        EXPECT_EQ(s.PendingCalls(), 1);  // sent, not waited for
        EXPECT_EQ(s.Get(key).value_or(""), "v1");
        RunUntilAnswered(host, [&] { return s.PendingCalls() == 0; });
        EXPECT_EQ(s.PendingCalls(), 0);
    }
    SecretServiceStorage fresh;
    EXPECT_EQ(fresh.Get(key).value_or(""), "v1");  // a first read waits for the service
    EXPECT_TRUE(fresh.Delete(key));
    EXPECT_FALSE(fresh.Get(key));
    RunUntilAnswered(host, [&] { return fresh.PendingCalls() == 0; });
    SecretServiceStorage after;
    EXPECT_FALSE(after.Get(key));
}

TEST(SecretServiceStorageTest, RoundTripsWhenAKeyringAnswers) {
    if (!SecretServiceStorage::IsAvailable()) GTEST_SKIP() << "no unlocked Secret Service on this bus";
    SecretServiceStorage s;
    ASSERT_TRUE(s.Set("quorvel-test-key", "secret value"));
    EXPECT_EQ(s.Get("quorvel-test-key").value_or(""), "secret value");
    EXPECT_TRUE(s.Delete("quorvel-test-key"));
    EXPECT_FALSE(s.Get("quorvel-test-key"));
}
