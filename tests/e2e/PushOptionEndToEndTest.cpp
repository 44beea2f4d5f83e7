#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"

using Quorvel::TestSupport::ClientCommand;
using Quorvel::TestSupport::CommandRun;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::RunCommand;
using Quorvel::TestSupport::ScratchDir;

namespace {

CommandRun RunWithPush(const std::string& host, const std::string& pushFile, const std::string& env = "",
                       double seconds = 4) {
    const ScratchDir data("push");
    return RunCommand(env + ClientCommand(data.Path(), host,
                                          "--run-for " + std::to_string(seconds) + " --push '" + pushFile + "'"));
}

}  // namespace

TEST(PushOptionEndToEndTest, MessagesFromThePushFileArriveAndBadFilesStopTheStart) {
    LocalServerProcess server;
    const auto file =
        std::filesystem::temp_directory_path() / ("quorvel-push-" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(file);
        out << R"([{"data":{"class":"Simple","type":"Surge"},"title":"Surge is on","body":"Play now"},
                   {"data":{"class":"AsyncGame","type":"bogus","sessionId":"s9"},"opened":true}])";
    }
    auto run = RunWithPush(server.Host(), file.string());
    EXPECT_EQ(run.status, 0) << run.output;
    // Without a desktop notification service on the test bus the note goes to the log.
    EXPECT_NE(run.output.find("Surge is on"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Could not handle Push Note Data: "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Could not register device for push notes"), std::string::npos) << run.output;

    {
        std::ofstream out(file);
        out << "{not json";
    }
    auto bad = RunWithPush(server.Host(), file.string());
    EXPECT_EQ(bad.status, 2) << bad.output;
    EXPECT_NE(bad.output.find("is not usable"), std::string::npos) << bad.output;
    std::filesystem::remove(file);
}

namespace {

// A private session bus (its own dbus-daemon, started and stopped by the
// test) on which this process owns org.freedesktop.Notifications and never
// answers: the object's handler would run in a main context that nobody
// iterates, so every Notify call waits until the caller gives up.
class HungNotificationService {
public:
    HungNotificationService() {
        FILE* p = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
        if (!p) return;
        std::array<char, 512> line{};
        if (std::fgets(line.data(), line.size(), p)) address = Trim(line.data());
        if (std::fgets(line.data(), line.size(), p)) daemonPid = std::atoi(line.data());
        ::pclose(p);
        if (address.empty() || daemonPid <= 0) return;
        GError* error = nullptr;
        connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (!connection) {
            g_clear_error(&error);
            return;
        }
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
            "<node><interface name='org.freedesktop.Notifications'>"
            "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
            "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
            "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
            "<arg type='u' direction='out'/></method>"
            "<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' "
            "direction='out'/>"
            "<arg type='s' direction='out'/><arg type='s' direction='out'/></method>"
            "</interface></node>",
            nullptr);
        static const GDBusInterfaceVTable vtable{
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
               GDBusMethodInvocation*, gpointer) {},
            nullptr,
            nullptr,
            {}};
        silent = g_main_context_new();
        g_main_context_push_thread_default(silent);
        registration =
            g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications",
                                              node->interfaces[0], &vtable, nullptr, nullptr, nullptr);
        g_main_context_pop_thread_default(silent);
        g_dbus_node_info_unref(node);
        GVariant* owned = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        if (owned) {
            guint32 result = 0;
            g_variant_get(owned, "(u)", &result);
            named = result == 1;  // the primary owner
            g_variant_unref(owned);
        }
    }
    ~HungNotificationService() {
        if (connection) {
            if (registration) g_dbus_connection_unregister_object(connection, registration);
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        if (silent) g_main_context_unref(silent);
        if (daemonPid > 0) ::kill(daemonPid, SIGTERM);
    }
    bool Ready() const { return named; }
    const std::string& Address() const { return address; }

private:
    static std::string Trim(std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        return s;
    }
    std::string address;
    int daemonPid = 0;
    GDBusConnection* connection = nullptr;
    GMainContext* silent = nullptr;
    guint registration = 0;
    bool named = false;
};

long FramesRun(const std::string& output) {
    const auto at = output.find("quorvel: ran ");
    return at == std::string::npos ? -1 : std::atol(output.c_str() + at + 13);
}

}  // namespace

// Three titled pushes while the session bus's notification service hangs:
// the frame loop never waits for it. The frames counted over the run are
// compared with a run without any notification service, on the same machine
// in the same test (the desired rate is 60 a second on the LOCAL stack).
TEST(PushOptionEndToEndTest, AHungNotificationServiceDoesNotHoldTheFrames) {
    LocalServerProcess server;
    const auto file =
        std::filesystem::temp_directory_path() / ("quorvel-hung-" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(file);
        out << R"([{"data":{"class":"Simple","type":"Surge"},"title":"One","body":"first"},
                   {"data":{"class":"Simple","type":"Surge"},"title":"Two","body":"second"},
                   {"data":{"class":"Simple","type":"Surge"},"title":"Three","body":"third"}])";
    }
    const double seconds = 4;
    auto baseline = RunWithPush(server.Host(), file.string(), "env -u DBUS_SESSION_BUS_ADDRESS ", seconds);
    HungNotificationService hung;
    ASSERT_TRUE(hung.Ready());
    auto run = RunWithPush(server.Host(), file.string(), "DBUS_SESSION_BUS_ADDRESS='" + hung.Address() + "' ",
                           seconds);
    std::filesystem::remove(file);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Notification: Three - third"), std::string::npos) << run.output;
    const long frames = FramesRun(run.output), expected = FramesRun(baseline.output);
    std::printf("frames with the hung service: %ld, without a service: %ld (desired %.0f)\n", frames,
                expected, 60 * seconds);
    ASSERT_GT(expected, 0) << baseline.output;
    // Each note to a service that never answers costs its caller the call's
    // bound (DesktopNotifier::CALL_TIMEOUT_MS, 3 s): on the frame loop one note
    // alone would take three quarters of the run's frames. The machine's own
    // load moves both counts by far less than half, and a run with more
    // frames than the one without a service only met a quieter machine.
    EXPECT_GE(frames, expected / 2) << run.output;
}

// Server text that carries secrets reaches the log cleaned (the log passes
// through the crash reports' scrubber), and the data folder the run made
// under the usual umask is the owner's only, its files too.
TEST(PushOptionEndToEndTest, TheLogHoldsNoSecretOfTheServersTextsAndTheDataFolderIsPrivate) {
    LocalServerProcess server;
    const auto base =
        std::filesystem::temp_directory_path() / ("quorvel-secrets-" + std::to_string(::getpid()));
    const auto data = base / "quorvel";
    const auto file = base / "push.json";
    std::filesystem::create_directories(base);
    struct Secret {
        const char* title;   // as the message's title
        const char* secret;  // what must not reach the log
    };
    const Secret secrets[] = {
        {"Authorization Bearer eyJhbGciOiJSUzI1NiJ9.e30.c2lnbmF0dXJl", "eyJhbGciOiJSUzI1NiJ9"},
        {"Call +1 555 201 3344 now", "555 201 3344"},
        {"Mail ann.lee@example.org today", "ann.lee@example.org"},
        {"Renew refresh_token=rt-7f3a9c2e-41", "rt-7f3a9c2e-41"},
        {"Sign in with code=918273", "918273"},
        {"Join with accessCode=INVITE42X", "INVITE42X"},
    };
    {
        std::ofstream out(file);
        out << "[";
        bool first = true;
        for (const auto& s : secrets) {
            out << (first ? "" : ",") << R"({"data":{"class":"Simple","type":"Surge"},"title":")" << s.title
                << R"(","body":"b"})";
            first = false;
        }
        out << "]";
    }
    const CommandRun run =
        RunCommand("umask 022; " + ClientCommand(data, server.Host(), "--run-for 4 --push '" + file.string() + "'"));
    const std::string& output = run.output;
    ASSERT_EQ(run.status, 0) << output;
    std::ifstream in(data / "quorvel.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("Sign in with code=***"), std::string::npos) << log;
    for (const auto& s : secrets) {
        EXPECT_EQ(log.find(s.secret), std::string::npos) << s.secret;
        EXPECT_EQ(output.find(s.secret), std::string::npos) << s.secret;
    }
    auto modeOf = [](const std::filesystem::path& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    };
    EXPECT_EQ(modeOf(data), 0700u);
    for (const char* name : {"prefs.json", "device-id", "quorvel.log"})
        EXPECT_EQ(modeOf(data / name), 0600u) << name;
    std::filesystem::remove_all(base);
}
