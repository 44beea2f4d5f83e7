/*
 * Checks the sign-in record's time rules, its JSON text, and what restoring does with incomplete
 * or broken text. Tests pin the clock with DateTime::SetNowOverride, change a record or plant raw
 * text in the in-memory store, then read the predicates, the stored text and the captured log
 * lines. Clock, store and log echo are process-wide, so the fixture installs them before each test
 * and puts them back afterwards. The last tests run the same store and log capture through
 * FakeAuthService and CognitoAPI::Init.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "platform/protectedstorage/ProtectedStorage.h"
#include "src/Shared/Networking/UserAuthData.h"
#include "src/Shared/PresentingServices/CognitoAPI.h"
#include "src/Shared/Services/Implementations/FakeAuthService.h"
#include "support/MemoryStorage.h"

using namespace Quorvel::Common::Services;
using Engine::DateTime;
using Engine::TimeSpan;

namespace {

using TestSupport::MemoryStorage;

struct AuthFixture : ::testing::Test {
    Engine::TestHost host;
    // Borrowed pointer to the store whose ownership goes to ProtectedStorage. Tests use it to
    // plant raw text or to see exactly what Save wrote.
    MemoryStorage* storage = nullptr;
    std::vector<std::string> warnings, errors;
    // Declared last, so it is destroyed before the vectors that the listener appends to.
    Engine::LogListenerHandle sub;

    AuthFixture() {
        ::setenv("TZ", "UTC", 1);
        // The raw pointer has to be taken before the move, which leaves s null.
        auto s = std::make_unique<MemoryStorage>();
        storage = s.get();
        Platform::ProtectedStorage::Override(std::move(s));
        Engine::Log::SetEchoToStderr(false);
        sub = Engine::Log::AddListener([this](const Engine::LogEntry& e) {
            if (e.level == Engine::LogLevel::Warning) warnings.emplace_back(e.text);
            if (e.level == Engine::LogLevel::Error) errors.emplace_back(e.text);
        });
    }
    // The overrides are global. A clock left pinned here would decide the expiry checks of
    // whichever test runs next.
    ~AuthFixture() override {
        DateTime::SetNowOverride(std::nullopt);
        Platform::ProtectedStorage::Override(nullptr);
        Engine::Log::SetEchoToStderr(true);
    }
    // All tests share one fixed day, so cases differ only in the time of day.
    static DateTime At(int h, int m, int s) { return DateTime::FromParts(2026, 12, 26, h, m, s); }
};

}  // namespace

TEST_F(AuthFixture, RefreshAndReAuthMomentsFollowTheExpiryTimes) {
    UserAuthData d;
    // Both ends are 12:00:00. Refresh falls due 30 s earlier, at 11:59:30, the early re-auth
    // notice 10 minutes earlier, at 11:50:00, and re-auth at 12:00:00 itself. The cases sit on
    // each boundary and one second before the first two, which shows that every boundary is
    // inclusive.
    d.SetAccessExpirationTime(At(12, 0, 0));
    d.RefreshExpirationTime = At(12, 0, 0);
    struct Case {
        DateTime now;
        bool needsRefresh, willNeedReAuthSoon, needsReAuth;
    };
    const Case cases[] = {
        {At(11, 49, 59), false, false, false}, {At(11, 50, 0), false, true, false},
        {At(11, 59, 29), false, true, false},  {At(11, 59, 30), true, true, false},
        {At(12, 0, 0), true, true, true},
    };
    for (const auto& c : cases) {
        // The predicates read the clock when called, so moving the override is enough and the
        // record itself stays unchanged.
        DateTime::SetNowOverride(c.now);
        EXPECT_EQ(d.NeedsRefresh(), c.needsRefresh) << c.now.ToIso8601();
        EXPECT_EQ(d.WillNeedReAuthSoon(), c.willNeedReAuthSoon) << c.now.ToIso8601();
        EXPECT_EQ(d.NeedsReAuth(), c.needsReAuth) << c.now.ToIso8601();
        // No token text was ever set on this record, so the answer here comes from the times
        // alone.
        EXPECT_EQ(d.IsAuthenticated(), !c.needsReAuth);
    }
    // One warning per read while re-auth is needed.
    warnings.clear();
    // The clock still stands at 12:00:00 from the last case, so both reads find re-auth due.
    d.NeedsReAuth();
    d.NeedsReAuth();
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("NeedsReAuth! now="), std::string::npos);
}

TEST_F(AuthFixture, EmptyRecordIsNotSignedInAndEarlyExpiryHasTheEarliestRefreshMoment) {
    UserAuthData empty;
    EXPECT_TRUE(empty.NeedsRefresh());
    EXPECT_TRUE(empty.NeedsReAuth());
    EXPECT_FALSE(empty.IsAuthenticated());
    EXPECT_FALSE(empty.IsAuthenticating());
    UserAuthData d;
    // Ten seconds after the minimum, less the 30 s margin, would lie before the earliest time that
    // DateTime can hold, so the result stops at MinValue.
    d.SetAccessExpirationTime(DateTime::MinValue + TimeSpan::FromSeconds(10));
    EXPECT_EQ(d.AccessRefreshTime(), DateTime::MinValue);
}

TEST_F(AuthFixture, SignInIsValidForThirtyDaysFromIssueAndARefreshKeepsThatEnd) {
    DateTime::SetNowOverride(At(8, 0, 0));
    // The two times are the access token's expiry, then its issue.
    AuthSession s{"id", "access", "refresh", At(9, 0, 0), At(8, 0, 0)};
    UserAuthData d("+15551234567");
    // With false, the call counts as a new sign-in and works out the end itself: 2592000 s is 30
    // days of 86400 s, counted from 8:00:00. The MinValue passed as the previous end plays no part
    // in that result.
    d.UpdateTokens(s, false, DateTime::MinValue);
    EXPECT_EQ(d.RefreshExpirationTime, At(8, 0, 0) + TimeSpan::FromSeconds(2592000));
    EXPECT_EQ(d.RefreshedTime, At(8, 0, 0));
    // Copied first, because the next update receives this value back as the end to keep.
    DateTime end = d.RefreshExpirationTime;
    AuthSession r{"id2", "access2", "refresh", At(10, 0, 0), At(9, 0, 0)};
    // With true, the end passed in is kept, although this session was issued an hour later. Only
    // the access times move: expiry at 10:00:00 gives a refresh moment of 9:59:30.
    d.UpdateTokens(r, true, end);
    EXPECT_EQ(d.RefreshExpirationTime, end);
    EXPECT_EQ(d.AccessExpirationTime(), At(10, 0, 0));
    EXPECT_EQ(d.AccessRefreshTime(), At(9, 59, 30));
}

// A device clock behind the provider's: the token's own lifetime, counted
// from its arrival (the steady clock in this run, the device's clock for a
// restored record), makes the refresh due 30 s before the token ends, where
// the device's clock against the expiry would be late by the offset.
struct BehindCase {
    // Also used as the suffix of the generated test name, so it must be unique and limited to
    // letters, digits and underscores.
    const char* name;
    int behindSeconds;
    bool restored;  // read back from storage, as after a restart
    // GoogleTest finds this by argument-dependent lookup and prints the name instead of the
    // struct's raw bytes.
    friend void PrintTo(const BehindCase& c, std::ostream* os) { *os << c.name; }
};
// AuthFixture already derives from Test, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
struct ClockBehind : AuthFixture, ::testing::WithParamInterface<BehindCase> {};

TEST_P(ClockBehind, TheRefreshIsDueThirtySecondsBeforeTheTokensLifetimeEnds) {
    const auto& c = GetParam();
    const DateTime issued = At(8, 0, 0);  // the provider's clock
    // With 120 s behind, the device shows 7:58:00 when a token ending at 8:02:00 arrives. After 90
    // s it shows 7:59:30, still two minutes short of the 8:01:30 refresh moment, so comparing
    // clocks would wait until 210 s. The lifetime gives 120 - 30 = 90 s.
    const DateTime deviceAtArrival = issued - TimeSpan::FromSeconds(c.behindSeconds);
    DateTime::SetNowOverride(deviceAtArrival);
    UserAuthData d("+15551234567");
    d.UpdateTokens(AuthSession{"id", "access", "refresh", issued + TimeSpan::FromSeconds(120), issued}, false,
                   DateTime::MinValue);
    // Rebuilding the record from its own text leaves only the written fields to count from.
    if (c.restored) d = UserAuthData::FromJsonText(d.ToJsonText());
    // Read after the tokens arrived, so 90 s from here is at least 90 s of token age. The second
    // between the two checks absorbs the small difference.
    const double arrived = Engine::Time::RealtimeSinceStartup();
    // The device's clock and the steady clock move on together.
    auto runTo = [&](double seconds) {
        // The seconds count from arrival, not from the previous call, so going from 89 to 90
        // advances by one second.
        host.RunUntil([&] { return Engine::Time::RealtimeSinceStartup() - arrived >= seconds; }, seconds + 1);
        DateTime::SetNowOverride(deviceAtArrival + TimeSpan::FromSeconds(seconds));
    };
    runTo(89);
    EXPECT_FALSE(d.NeedsRefresh()) << "31 s before the end";
    runTo(90);
    EXPECT_TRUE(d.NeedsRefresh()) << "30 s before the end, the device's clock " << c.behindSeconds
                                  << " s behind";
}

// Thirty-one seconds is the smallest whole offset at which the device's clock alone would be too
// late: it would reach the refresh moment after 90 + 31 = 121 s, one second past the token's end.
INSTANTIATE_TEST_SUITE_P(Offsets, ClockBehind,
                         ::testing::Values(BehindCase{"ThirtyOneSeconds", 31, false},
                                           BehindCase{"TwoMinutes", 120, false},
                                           BehindCase{"FiveMinutes", 300, false},
                                           BehindCase{"TwoMinutesRestored", 120, true},
                                           BehindCase{"FiveMinutesRestored", 300, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stored record without the times the lifetime is read from falls back
// to the device's clock against the expiry.
TEST_F(AuthFixture, ARecordWithoutAnIssueTimeRefreshesByTheExpiryAlone) {
    UserAuthData d;
    d.SetAccessExpirationTime(At(9, 0, 0));
    // The arrival time is present, so the issue time is the one missing part of the lifetime. The
    // refresh moment is then 9:00:00 less 30 s, and the two clock settings below stand on either
    // side of it.
    d.RefreshedTime = At(7, 0, 0);
    d = UserAuthData::FromJsonText(d.ToJsonText());
    DateTime::SetNowOverride(At(8, 59, 29));
    EXPECT_FALSE(d.NeedsRefresh());
    DateTime::SetNowOverride(At(8, 59, 30));
    EXPECT_TRUE(d.NeedsRefresh());
}

TEST_F(AuthFixture, SaveAndRestoreRoundTripWithoutLoggingSecrets) {
    DateTime::SetNowOverride(At(8, 0, 0));
    UserAuthData d("+15551234567");
    d.IsSignedUp = d.IsConfirmed = true;
    d.UpdateTokens(
        {"id-token-secret", "access-token-secret", "refresh-token-secret", At(9, 0, 0), At(8, 0, 0)}, false,
        DateTime::MinValue);
    d.DeviceKey = "device";
    d.Save();
    // at() throws if Save wrote nothing under the key, which ends the test here.
    const std::string& stored = storage->items.at(UserAuthData::SAVE_KEY);
    // The keys in their fixed order.
    std::vector<std::string> keys = {"PhoneNumber", "Email",         "IsSignedUp",
                                     "IsConfirmed", "IsRegistered",  "IdToken",
                                     "AccessToken", "RefreshToken",  "RefreshExpirationTime",
                                     "IssuedTime",  "RefreshedTime", "AuthenticatingSessionId",
                                     "DeviceKey",   "Type",          "AccessExpirationTime"};
    std::size_t at = 0;
    for (const auto& k : keys) {
        // Each search starts at the previous hit, so a key written out of order is not found. The
        // added quotes demand the whole key name.
        auto pos = stored.find("\"" + k + "\"", at);
        // Must stop the test, since npos would be useless as the start of the next search.
        ASSERT_NE(pos, std::string::npos) << k;
        at = pos;
    }
    EXPECT_NE(stored.find("\"2026-12-26T09:00:00Z\""), std::string::npos);
    // The clock is still 8:00:00, before both ends, so the restored record counts as
    // authenticated.
    UserAuthData back = UserAuthData::Restore();
    EXPECT_EQ(back.PhoneNumber, d.PhoneNumber);
    EXPECT_EQ(back.AccessToken, d.AccessToken);
    EXPECT_EQ(back.RefreshToken, d.RefreshToken);
    EXPECT_EQ(back.AccessExpirationTime(), d.AccessExpirationTime());
    EXPECT_EQ(back.RefreshExpirationTime, d.RefreshExpirationTime);
    EXPECT_EQ(back.Type, UserAuthData::AuthType::Phone);
    EXPECT_TRUE(back.IsAuthenticated());
    EXPECT_TRUE(warnings.empty());
    for (const auto& line : warnings) EXPECT_EQ(line.find("secret"), std::string::npos);
}

TEST_F(AuthFixture, EmptyRecordIsWrittenWithZonelessEarliestTimes) {
    // A default record has its times at the minimum, and these are written without the Z that ends
    // the UTC times.
    UserAuthData().Save();
    const std::string& stored = storage->items.at(UserAuthData::SAVE_KEY);
    EXPECT_NE(stored.find("\"RefreshExpirationTime\":\"0001-01-01T00:00:00\""), std::string::npos) << stored;
}

TEST_F(AuthFixture, RestoreInfersTypeAndInvalidatesMissingTokens) {
    struct Case {
        const char* json;
        UserAuthData::AuthType type;
        std::size_t invalidations;
    };
    // A stored Type of 0 is worked out from the contact fields: a phone number gives Phone, an
    // email gives Google, and a phone number of blanks counts as none. A Type of 3 is kept. Each
    // missing token adds one invalidation, so the third record has one and the last has two.
    const Case cases[] = {
        {R"({"Type":0,"PhoneNumber":"+15550000000","AccessToken":"a","RefreshToken":"r",
            "AccessExpirationTime":"2026-12-26T09:00:00Z","IssuedTime":"2026-12-26T08:00:00Z",
            "RefreshExpirationTime":"2027-01-25T08:00:00Z"})",
         UserAuthData::AuthType::Phone, 0},
        {R"({"Type":0,"Email":"x@example.org","AccessToken":"a","RefreshToken":"r",
            "AccessExpirationTime":"2026-12-26T09:00:00Z","IssuedTime":"2026-12-26T08:00:00Z",
            "RefreshExpirationTime":"2027-01-25T08:00:00Z"})",
         UserAuthData::AuthType::Google, 0},
        {R"({"Type":0,"PhoneNumber":"  ","RefreshToken":"r",
            "AccessExpirationTime":"2026-12-26T09:00:00Z","IssuedTime":"2026-12-26T08:00:00Z",
            "RefreshExpirationTime":"2027-01-25T08:00:00Z"})",
         UserAuthData::AuthType::Unknown, 1},
        {R"({"Type":3,"AccessExpirationTime":"2026-12-26T09:00:00Z","IssuedTime":"2026-12-26T08:00:00Z",
            "RefreshExpirationTime":"2027-01-25T08:00:00Z"})",
         UserAuthData::AuthType::SignInWithApple, 2},
    };
    // Lies between issue and expiry, so a record fails to authenticate only because it was
    // invalidated.
    DateTime::SetNowOverride(At(8, 30, 0));
    for (const auto& c : cases) {
        storage->items[UserAuthData::SAVE_KEY] = c.json;
        // Cleared for each case, so that the count below belongs to this record alone.
        warnings.clear();
        auto d = UserAuthData::Restore();
        EXPECT_EQ(d.Type, c.type) << c.json;
        std::size_t inval = 0;
        for (auto& w : warnings) inval += w.find("Invalidating restored auth data") != std::string::npos;
        EXPECT_EQ(inval, c.invalidations) << c.json;
        if (c.invalidations > 0) {
            // One missing token is enough to reset both ends, even though the third record still
            // carries a refresh token.
            EXPECT_EQ(d.AccessExpirationTime(), DateTime::MinValue);
            EXPECT_EQ(d.RefreshExpirationTime, DateTime::MinValue);
            EXPECT_FALSE(d.IsAuthenticated());
        } else {
            EXPECT_TRUE(d.IsAuthenticated());
        }
    }
}

TEST_F(AuthFixture, RestoreCoercesZonelessTimesAndRejectsBrokenText) {
    // The three times are written without a zone, with Z and with an offset. The zoneless one is
    // read as local time, so the expected 9:00:00 depends on the zone that the fixture sets.
    storage->items[UserAuthData::SAVE_KEY] =
        R"({"AccessToken":"a","RefreshToken":"r","AccessExpirationTime":"2026-12-26T09:00:00",
            "IssuedTime":"2026-12-26T08:00:00Z","RefreshExpirationTime":"2027-01-25T08:00:00+00:00"})";
    auto d = UserAuthData::Restore();
    EXPECT_EQ(d.AccessExpirationTime(), At(9, 0, 0));  // TZ is UTC here
    std::size_t coerced = 0;
    for (auto& w : warnings) coerced += w.find("Coercing restored") != std::string::npos;
    EXPECT_EQ(coerced, 2u);  // the zoneless and the offset time, not the UTC one

    // Broken text reaches the caller as an exception, whereas an absent entry, tried next, quietly
    // gives an empty record.
    storage->items[UserAuthData::SAVE_KEY] = "{not json";
    EXPECT_THROW(UserAuthData::Restore(), std::runtime_error);
    storage->items.clear();
    warnings.clear();
    auto empty = UserAuthData::Restore();
    EXPECT_FALSE(empty.AccessToken);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AuthFixture, SavingAnAccessTokenWithoutARefreshTokenLogsOneErrorAndStillSaves) {
    UserAuthData d;
    d.AccessToken = "a";
    d.Save();
    ASSERT_EQ(errors.size(), 1u);
    // rfind with start 0 can match only at the beginning, so this tests the prefix.
    EXPECT_EQ(errors[0].rfind("[Quorvel.Common.Services.UserAuthData] Error saving auth data: ", 0), 0u)
        << errors[0];
    EXPECT_TRUE(storage->items.count(UserAuthData::SAVE_KEY));
}

TEST_F(AuthFixture, FakeServiceKeepsOneFixedRecord) {
    FakeAuthService fake;
    // The address is kept to show that neither logout nor reset replaces the record.
    UserAuthData* before = &fake.User();
    host.Run(fake.LogoutAsync());
    fake.ResetUser();
    EXPECT_EQ(&fake.User(), before);
    EXPECT_EQ(fake.User().AccessToken, std::optional<std::string>("MOCK_SESS_BADGE"));
    // The fixed record reports a refresh as due, yet the refresh call below writes nothing to the
    // store.
    EXPECT_TRUE(fake.User().NeedsRefresh());
    EXPECT_EQ(host.Run(fake.FinishLoginAsync("anything")), std::optional<std::string>("MOCK_SESS_BADGE"));
    host.Run(fake.CheckAndRefreshTokens());
    bool called = false;
    // Set before the call, because the callback has to run before FinishFederatedAuthAsync
    // completes.
    fake.FederatedSignInSuccess = [&] { called = true; };
    host.Run(fake.FinishFederatedAuthAsync("code"));
    EXPECT_TRUE(called);
    EXPECT_TRUE(storage->items.empty());
}

TEST_F(AuthFixture, ACorruptStoredRecordIsDiscardedWithOneWarning) {
    storage->items[UserAuthData::SAVE_KEY] = "{\"AccessToken\": 12";
    CognitoAPI api;
    // Drops anything logged during construction, so the count covers Init alone.
    warnings.clear();
    api.Init(Quorvel::Common::ApplicationConfigData{});
    EXPECT_FALSE(api.User().AccessToken);
    EXPECT_FALSE(api.User().IsAuthenticated());
    std::size_t discarded = 0;
    for (auto& w : warnings) discarded += w.find("Discarding the stored sign-in state") != std::string::npos;
    EXPECT_EQ(discarded, 1u);
    // The damaged text is gone; what is stored now reads back.
    EXPECT_NO_THROW(UserAuthData::Restore());
}
