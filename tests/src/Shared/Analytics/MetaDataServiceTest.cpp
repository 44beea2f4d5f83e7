/*
 * Checks that the client's device id is kept in preferences, and that facts about the player and
 * the game are mirrored into the crash reporter's metadata. The fixture puts a recording reporter
 * and a fake sign-in behind the process-wide entry points, and takes them away again afterwards.
 * Tests then change StateData or call the service, and compare the reporter's metadata with the
 * comma-separated key list in preferences. That list outlives a run, which is how the next start
 * knows what to remove.
 */
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/io/Preferences.h"
#include "platform/crashreport/CrashReporting.h"
#include "platform/crashreport/RecordingCrashReporter.h"
#include "src/Shared/Analytics/MetaDataService.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/Implementations/FakeAuthService.h"
#include "src/Shared/Services/StateData.h"

using namespace Quorvel::Common;
using namespace Quorvel::Common::Analytics;

namespace {

struct MetaFixture : ::testing::Test {
    // Members are built before the constructor's body and destroyed after the destructor's, so the
    // host is there during all of the static setup and teardown.
    Engine::TestHost host;
    std::shared_ptr<Platform::RecordingCrashReporter> reporter =
        std::make_shared<Platform::RecordingCrashReporter>();
    MetaFixture() {
        Services::ServiceLocator::Clear();
        Services::ServiceLocator::Bind<Services::IAuthService, Services::FakeAuthService>(
            Services::Lifecycle::Singleton);
        // The fixture keeps its own shared pointer to the reporter, so tests can read what the
        // service wrote to it.
        Platform::CrashReporting::SetCurrent(reporter);
        QuorvelClientInfo::Reset();
        ApplicationConfigData config;
        config.MinServerVersion = "1.2.0";
        config.SecondsRequestTimeout = 12;
        QuorvelClientInfo::Init(config);
        StateData::Init();
    }
    ~MetaFixture() override {
        Platform::CrashReporting::SetCurrent(nullptr);
        Services::ServiceLocator::Clear();
        QuorvelClientInfo::Reset();
    }
    // A null name leaves the username as ResetState made it, which stands for a user without one.
    static Networking::NWUser User(const char* name) {
        Networking::NWUser u{};
        u.ResetState();
        if (name) u.Username = name;
        return u;
    }
};

}  // namespace

TEST_F(MetaFixture, ClientInfoStoresTheDeviceIdOnceAndReadsItBack) {
    EXPECT_EQ(QuorvelClientInfo::MinServerVersion, "1.2.0");
    EXPECT_EQ(QuorvelClientInfo::RequestTimeoutInSeconds, 12);
    // A version that was never set counts as empty here and fails the check.
    EXPECT_FALSE(QuorvelClientInfo::CurrentClientVersion.value_or("").empty());
    std::string first = QuorvelClientInfo::DeviceId();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(Engine::Preferences::GetString(QuorvelClientInfo::DEVICE_ID_KEY), first);
    // The stored id is changed behind the class's back and Init runs again. Getting "stored-id"
    // shows that the id comes from preferences, not from a new one or the value held before.
    Engine::Preferences::SetString(QuorvelClientInfo::DEVICE_ID_KEY, "stored-id");
    QuorvelClientInfo::Init({});
    EXPECT_EQ(QuorvelClientInfo::DeviceId(), "stored-id");
    // The fake sign-in record is the seeded, registered, signed-in player.
    EXPECT_TRUE(QuorvelClientInfo::IsUserRegistered());
    EXPECT_TRUE(QuorvelClientInfo::IsUserAuthenticated());
}

TEST_F(MetaFixture, FirstStartListsDeviceThenUserKeys) {
    MetaDataService meta;
    EXPECT_EQ(reporter->LogLinesKept(), 50);
    EXPECT_EQ(reporter->Metadata().at("DeviceId"), QuorvelClientInfo::DeviceId());
    EXPECT_EQ(Engine::Preferences::GetString(MetaDataService::META_DATA_KEYS), "DeviceId");
    // Nothing is called on meta: the change to StateData alone brings the name to the reporter, so
    // the service must be alive by now.
    StateData::SetLastUser(User("ann"));
    EXPECT_EQ(reporter->Metadata().at("username"), "ann");
    EXPECT_EQ(Engine::Preferences::GetString(MetaDataService::META_DATA_KEYS), "DeviceId,username");
    // Same user again: nothing rewritten. A new user replaces the old name.
    StateData::SetLastUser(User("ann"));
    StateData::SetLastUser(User("bob"));
    EXPECT_EQ(reporter->Metadata().at("username"), "bob");
    EXPECT_EQ(Engine::Preferences::GetString(MetaDataService::META_DATA_KEYS), "DeviceId,username");
    // A user without a name removes the key.
    StateData::SetLastUser(User(nullptr));
    EXPECT_EQ(reporter->Metadata().count("username"), 0u);
}

TEST_F(MetaFixture, SecondStartRemovesThePreviousRunsKeysFirst) {
    reporter->SetUserMetadata("GameId", "old-game");
    reporter->SetUserMetadata("username", "old-user");
    // The space after the comma is deliberate input: "username" must still be found and removed,
    // not looked up with a leading space. The list is stored before the service is built, because
    // its construction does the removing.
    Engine::Preferences::SetString(MetaDataService::META_DATA_KEYS, "GameId, username");
    MetaDataService meta;
    EXPECT_EQ(reporter->Metadata().count("GameId"), 0u);
    EXPECT_EQ(reporter->Metadata().count("username"), 0u);
    meta.AddMetaData("GameId", std::string("g1"), MetaDataCategory::Game);
    meta.AddMetaData("GameType", std::string("MagnetGame"), MetaDataCategory::Game);
    // Both keys were added under Game, so one call removes them without naming either.
    meta.ClearCategory(MetaDataCategory::Game);
    meta.ClearCategory(MetaDataCategory::Game);  // absent now: nothing happens
    EXPECT_EQ(reporter->Metadata().count("GameId"), 0u);
    EXPECT_EQ(reporter->Metadata().count("GameType"), 0u);
}
