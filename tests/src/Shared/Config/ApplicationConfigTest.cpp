/*
 * Checks how the application picks a server stack and loads its settings. Loading takes two steps:
 * Init reads the asset that names the stack and creates the instance, then LoadCurrentData reads
 * the settings into Data. Most tests write small JSON files into a private assets folder, found
 * through an environment variable, while the last one loads the shipped assets. The configuration
 * is process-wide state, so it is reset around each test, and a stack override has to be set after
 * the reset and before Init.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/io/Preferences.h"
#include "src/Shared/Config/ApplicationConfig.h"

using namespace Quorvel::Common;
using namespace Quorvel::Common::Config;

namespace {

// A private assets folder with the given configuration assets.
struct ConfigFixture : ::testing::Test {
    Engine::TestHost host;
    std::filesystem::path assets;
    // Empty stands for a variable that was not set, and the destructor then removes it instead of
    // restoring it.
    std::string previousAssets;

    // The host comes first because its data folder holds the private assets. The reset follows the
    // change of the variable, so an instance left by an earlier test is not used with the new
    // folder.
    ConfigFixture() {
        assets = std::filesystem::path(host.DataDir()) / "assets";
        std::filesystem::create_directories(assets / "AppConfig/Current");
        std::filesystem::create_directories(assets / "AppConfig/static");
        if (const char* a = std::getenv("QUORVEL_ASSETS")) previousAssets = a;
        ::setenv("QUORVEL_ASSETS", assets.c_str(), 1);
        ApplicationConfig::ResetForTests();
    }
    ~ConfigFixture() override {
        // Runs while the host is still alive, since members are destroyed only after this body.
        ApplicationConfig::ResetForTests();
        if (previousAssets.empty()) {
            ::unsetenv("QUORVEL_ASSETS");
        } else {
            ::setenv("QUORVEL_ASSETS", previousAssets.c_str(), 1);
        }
    }
    // The key is a path below the assets folder without its extension. Only AppConfig,
    // AppConfig/Current and AppConfig/static exist, and a file stream creates no folders, so a key
    // for another stack needs its folder made first. The temporary stream closes at the end of the
    // statement, so the file is complete before anything reads it.
    void Write(const std::string& key, const std::string& json) {
        std::ofstream(assets / (key + ".json")) << json;
    }
};

}  // namespace

TEST_F(ConfigFixture, ConfigFilePathPerStack) {
    struct Case {
        ServerConfig stack;
        const char* path;
    };
    // The path repeats the stack's name in lower case, as folder and as suffix. The last row is a
    // number with no name in this table and falls back to the production path.
    const Case cases[] = {
        {ServerConfig::PRODUCTION, "production/ConfigData-production"},
        {ServerConfig::PROTO, "proto/ConfigData-proto"},
        {ServerConfig::STAGING, "staging/ConfigData-staging"},
        {ServerConfig::LATEST, "latest/ConfigData-latest"},
        {ServerConfig::SANDBOX, "sandbox/ConfigData-sandbox"},
        {ServerConfig::PERSONAL, "personal/ConfigData-personal"},
        {ServerConfig::LOCAL, "local/ConfigData-local"},
        {ServerConfig::STATIC, "static/ConfigData-static"},
        {static_cast<ServerConfig>(8), "production/ConfigData-production"},
    };
    for (const auto& c : cases) EXPECT_EQ(ApplicationConfig::GetConfigFilePath(c.stack), c.path);
}

TEST_F(ConfigFixture, LoadsTheStackAndItsSettingsKeepingConstructorDefaults) {
    Write("AppConfig/ApplicationConfig", R"({"currentConfig":"STAGING"})");
    // The stack is STAGING, yet its settings are read from the Current folder: without an override
    // the per-stack path is not used.
    Write("AppConfig/Current/ConfigData", R"({"ServerHostUrl":"https://api.example","ApiVersion":"/v2",
        "SecondsRequestTimeout":15,"FakeServer":true})");
    ApplicationConfig::Init();
    auto* config = ApplicationConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->GetServerConfig(), ServerConfig::STAGING);
    // Init has only settled the stack; the settings are read here.
    config->LoadCurrentData();
    ASSERT_TRUE(config->Data());
    const auto& d = *config->Data();
    EXPECT_EQ(d.ServerHostUrl, "https://api.example");
    EXPECT_EQ(d.ApiVersion, "/v2");
    EXPECT_EQ(d.SecondsRequestTimeout, 15);
    EXPECT_TRUE(d.FakeServer);
    // Fields the asset leaves out keep the constructor's values.
    EXPECT_EQ(d.RecoveryRetries, 10);
    EXPECT_EQ(d.RecoveryRetryDelay, 400);
    EXPECT_EQ(d.MaxRecoveryRetryDelay, 10000);
    EXPECT_EQ(d.MaxRecoveryRetryJitter, 100);
    EXPECT_EQ(d.DesiredFrameRate, 60);
    EXPECT_FLOAT_EQ(d.TimeBetweenSlowUpdated, 0.2f);
}

TEST_F(ConfigFixture, StackChosenOnTheCommandLineReadsThatStacksSettings) {
    Write("AppConfig/ApplicationConfig", R"({"currentConfig":"PRODUCTION"})");
    Write("AppConfig/static/ConfigData-static", R"({"ServerHostUrl":"http://static.example"})");
    // The override wins over the PRODUCTION named in the asset and also moves the settings path
    // from Current to static. No Current file is written, so the expected host can only come from
    // the static one.
    ApplicationConfig::SetStackOverride(ServerConfig::STATIC);
    ApplicationConfig::Init();
    ApplicationConfig::Instance()->LoadCurrentData();
    EXPECT_EQ(ApplicationConfig::Instance()->GetServerConfig(), ServerConfig::STATIC);
    EXPECT_EQ(ApplicationConfig::Instance()->Data()->ServerHostUrl, "http://static.example");
}

// Goes through the failures one step at a time: no stack asset gives no instance, no settings
// asset gives an instance without data, and text where a number belongs gives no data either. Init
// and LoadCurrentData can both be called again after a failure, without a reset.
TEST_F(ConfigFixture, MissingAssetsLeaveNoValue) {
    // Keeps the expected failures off the test output. The switch is static and outlives the
    // fixture, so it is turned back on at the end.
    Engine::Log::SetEchoToStderr(false);
    ApplicationConfig::Init();
    EXPECT_EQ(ApplicationConfig::Instance(), nullptr);
    Write("AppConfig/ApplicationConfig", R"({"currentConfig":"LOCAL"})");
    ApplicationConfig::Init();
    ApplicationConfig::Instance()->LoadCurrentData();
    EXPECT_FALSE(ApplicationConfig::Instance()->Data());
    Write("AppConfig/Current/ConfigData", R"({"SecondsRequestTimeout":"soon"})");
    ApplicationConfig::Instance()->LoadCurrentData();
    EXPECT_FALSE(ApplicationConfig::Instance()->Data());
    Engine::Log::SetEchoToStderr(true);
}

TEST_F(ConfigFixture, VerboseLoggingFollowsItsPreference) {
    Write("AppConfig/ApplicationConfig", R"({"currentConfig":"LOCAL"})");
    ApplicationConfig::Init();
    EXPECT_FALSE(ApplicationConfig::Instance()->IsVerboseLoggingEnabled());
    // Setting the current value writes nothing.
    ApplicationConfig::Instance()->SetIsVerboseLoggingEnabled(false);
    // The key is still absent, which tells a skipped write apart from a stored 0; reading with a
    // default could not.
    EXPECT_FALSE(Engine::Preferences::HasKey(ApplicationConfig::VERBOSE_LOGGING_KEY));
    ApplicationConfig::Instance()->SetIsVerboseLoggingEnabled(true);
    EXPECT_EQ(Engine::Preferences::GetInt(ApplicationConfig::VERBOSE_LOGGING_KEY), 1);
    // The reset drops the instance but not the stored preference, so the true read below must come
    // from the preference and not from memory.
    ApplicationConfig::ResetForTests();
    ApplicationConfig::Init();
    EXPECT_TRUE(ApplicationConfig::Instance()->IsVerboseLoggingEnabled());
}

// The settings the build ships, one asset per stack (the assets folder of
// the source tree, not a private one).
TEST(ShippedConfig, EveryStackHasSettingsThatLoad) {
    Engine::TestHost host;
    const char* overrideHost = std::getenv("QUORVEL_SERVER_HOST_URL");
    // Copied into a string because the pointer from getenv may no longer be valid once the
    // variable is removed. With the variable gone, the address checks below judge the shipped
    // assets and not a host set in the environment.
    const std::string savedHost = overrideHost ? overrideHost : "";
    ::unsetenv("QUORVEL_SERVER_HOST_URL");
    struct Case {
        ServerConfig stack;
        bool local;
    };
    const Case cases[] = {
        {ServerConfig::PRODUCTION, false}, {ServerConfig::PROTO, false},   {ServerConfig::STAGING, false},
        {ServerConfig::LATEST, false},     {ServerConfig::SANDBOX, false}, {ServerConfig::PERSONAL, false},
        {ServerConfig::LOCAL, true},       {ServerConfig::STATIC, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.stack));
        // Each pass starts from nothing: the reset clears the previous stack's instance and
        // override before the next override is set and Init runs.
        ApplicationConfig::ResetForTests();
        ApplicationConfig::SetStackOverride(c.stack);
        ApplicationConfig::Init();
        auto* config = ApplicationConfig::Instance();
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->GetServerConfig(), c.stack);
        config->LoadCurrentData();
        ASSERT_TRUE(config->Data()) << "no settings asset at AppConfig/"
                                    << ApplicationConfig::GetConfigFilePath(c.stack);
        const auto& d = *config->Data();
        EXPECT_EQ(d.ApiVersion, "/v1");
        EXPECT_GT(d.SecondsRequestTimeout, 0);
        EXPECT_EQ(d.RecoveryRetries, 10);
        EXPECT_EQ(d.DesiredFrameRate, 60);
        if (c.local) {
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test: 0 on a match, npos otherwise.
            EXPECT_EQ(d.ServerHostUrl.rfind("http://127.0.0.1:", 0), 0u) << d.ServerHostUrl;
            EXPECT_TRUE(d.FakeServer);
        } else {
            // A placeholder under the reserved ".invalid" name: it can never
            // resolve, so the stack ends in the normal network error.
            const std::string suffix = ".invalid";
            EXPECT_EQ(d.ServerHostUrl.rfind("https://", 0), 0u) << d.ServerHostUrl;
            // Must hold before the subtraction below. The suffix has 8 characters, so an address
            // of 5 would make the unsigned difference wrap to a huge position and substr would
            // throw.
            ASSERT_GE(d.ServerHostUrl.size(), suffix.size());
            EXPECT_EQ(d.ServerHostUrl.substr(d.ServerHostUrl.size() - suffix.size()), suffix);
            EXPECT_FALSE(d.FakeServer);
        }
    }
    // Without a stack on the command line the build's own stack is read.
    ApplicationConfig::ResetForTests();
    // The last pass left STATIC as the override, so LOCAL here also shows that the reset cleared
    // it and that the stack comes from the shipped asset.
    ApplicationConfig::Init();
    ASSERT_NE(ApplicationConfig::Instance(), nullptr);
    EXPECT_EQ(ApplicationConfig::Instance()->GetServerConfig(), ServerConfig::LOCAL);
    ApplicationConfig::Instance()->LoadCurrentData();
    EXPECT_TRUE(ApplicationConfig::Instance()->Data());
    ApplicationConfig::ResetForTests();
    if (!savedHost.empty()) ::setenv("QUORVEL_SERVER_HOST_URL", savedHost.c_str(), 1);
}
