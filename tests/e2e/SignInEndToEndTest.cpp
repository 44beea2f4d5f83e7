// End to end with the real sign-in service: the `quorvel` binary, headless,
// on the LOCAL stack with the fake server switched off, against the real
// `quorvel-localserver` and its identity double. The client keeps its sign-in
// in the owner-only file of its data folder (no Secret Service is offered to
// it), which the test seeds and reads back.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/protectedstorage/OwnerOnlyFileStorage.h"
#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"
#include "support/UniqueTempDir.h"

using Quorvel::TestSupport::ClientCommand;
using Quorvel::TestSupport::CommandRun;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::RunCommand;
namespace fs = std::filesystem;
namespace json = boost::json;

namespace {

constexpr const char* SEED_PHONE = "+15555550100";
constexpr const char* SEED_REFRESH = "local-refresh-seeded-player";
constexpr const char* EXPIRED_ACCESS = "expired-access-token";

std::string Iso(std::chrono::system_clock::time_point t) {
    std::time_t s = std::chrono::system_clock::to_time_t(t);
    std::tm utc{};
    ::gmtime_r(&s, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

class SignInEndToEndTest : public ::testing::Test {
protected:
    SignInEndToEndTest() {
        root = ::TestSupport::UniqueTempDir("quorvel-e2e-signin");
        data = root / "data";
        assets = root / "assets";
        fs::create_directories(data);
        const char* sourceAssets = std::getenv("QUORVEL_ASSETS");
        fs::copy(sourceAssets ? sourceAssets : "assets", assets, fs::copy_options::recursive);
    }
    ~SignInEndToEndTest() override { fs::remove_all(root); }

    // The LOCAL stack's settings with the real sign-in service, pointed at
    // the double of `server`.
    void UseIdentityDouble(const LocalServerProcess& server) {
        const fs::path file = assets / "AppConfig" / "local" / "ConfigData-local.json";
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        json::object config = json::parse(text.str()).as_object();
        config["FakeServer"] = false;
        config["IdentityProviderUrl"] = server.Host() + "/idp/{region}/";
        std::ofstream(file, std::ios::trunc) << json::serialize(config);
    }

    // A signed-in record of the seeded player whose access token has expired.
    void StoreExpiredSignIn() {
        const auto now = std::chrono::system_clock::now();
        json::object record{{"PhoneNumber", SEED_PHONE},
                            {"Email", nullptr},
                            {"IsSignedUp", true},
                            {"IsConfirmed", true},
                            {"IsRegistered", true},
                            {"IdToken", "expired-id-token"},
                            {"AccessToken", EXPIRED_ACCESS},
                            {"RefreshToken", SEED_REFRESH},
                            {"RefreshExpirationTime", Iso(now + std::chrono::hours(24 * 10))},
                            {"IssuedTime", Iso(now - std::chrono::hours(2))},
                            {"RefreshedTime", Iso(now - std::chrono::hours(2))},
                            {"AuthenticatingSessionId", nullptr},
                            {"DeviceKey", nullptr},
                            {"Type", 1},
                            {"AccessExpirationTime", Iso(now - std::chrono::hours(1))}};
        ASSERT_TRUE(Store().Set("userAuthData", json::serialize(record)));
    }

    Platform::OwnerOnlyFileStorage Store() const {
        return Platform::OwnerOnlyFileStorage((data / "credentials.json").string());
    }

    json::object Stored() const {
        auto text = Store().Get("userAuthData");
        if (!text) return {};
        return json::parse(*text).as_object();
    }

    CommandRun RunClient(const LocalServerProcess& server, double seconds) const {
        return RunCommand("env -u DBUS_SESSION_BUS_ADDRESS QUORVEL_ASSETS='" + assets.string() + "' " +
                          ClientCommand(data, server.Host(), "--run-for " + std::to_string(seconds)));
    }

    fs::path root, data, assets;
};

TEST_F(SignInEndToEndTest, ExpiredAccessTokenIsRefreshedAndThePlayerReachesTheShell) {
    LocalServerProcess server;
    UseIdentityDouble(server);
    StoreExpiredSignIn();
    auto run = RunClient(server, 6);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.Logged("Scene activated: Shell")) << run.output;
    EXPECT_FALSE(run.Logged("Scene activated: ErrorPage")) << run.output;
    // The refreshed sign-in is what the client keeps now.
    const json::object stored = Stored();
    ASSERT_TRUE(stored.contains("AccessToken")) << run.output;
    ASSERT_TRUE(stored.at("AccessToken").is_string());
    EXPECT_NE(stored.at("AccessToken").as_string(), EXPIRED_ACCESS);
    EXPECT_FALSE(stored.at("AccessToken").as_string().empty());
    EXPECT_EQ(stored.at("RefreshToken").as_string(), SEED_REFRESH);
    // Neither the number nor a token reaches the client's output.
    EXPECT_FALSE(run.Logged("5555550100")) << run.output;
    EXPECT_FALSE(run.Logged(SEED_REFRESH)) << run.output;
    EXPECT_FALSE(run.Logged(std::string(stored.at("AccessToken").as_string()))) << run.output;
}

TEST_F(SignInEndToEndTest, RefusedRefreshSignsThePlayerOut) {
    LocalServerOptions o;
    o.noSession = true;  // the double knows neither the player nor the refresh token
    LocalServerProcess server(o);
    UseIdentityDouble(server);
    StoreExpiredSignIn();
    auto run = RunClient(server, 6);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(run.Logged("Scene activated: Shell")) << run.output;
    const json::object stored = Stored();
    EXPECT_TRUE(!stored.contains("AccessToken") || stored.at("AccessToken").is_null()) << run.output;
}

}  // namespace
