// Phone sign-in, refresh, log-out and the provider's failures, against the
// local identity double over real HTTP.

#include <boost/json.hpp>
#include <set>

#include "SignInFixture.h"
#include "platform/identity/UserPoolException.h"
#include "src/Shared/Networking/AuthUnavailableException.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/ReAuthRequiredException.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"

namespace SignInTests {
namespace {

using Platform::Identity::UserPoolException;

// Rethrowing is the only way to look at the type behind an exception_ptr. Classes derived from E
// match as well; a null pointer and any other type give false.
template <typename E>
bool Is(std::exception_ptr e) {
    try {
        if (e) std::rethrow_exception(e);
    } catch (const E&) {
        return true;
    } catch (...) {
    }
    return false;
}

// For failure output and text checks. Something thrown that does not derive from std::exception is
// not caught here and passes on to the caller.
std::string Message(std::exception_ptr e) {
    try {
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    }
    return "(nothing thrown)";
}

// Nothing in the log may carry the number or a token.
void ExpectLogFreeOf(const TestSupport::LogCapture& log, const std::vector<std::string>& secrets) {
    for (const auto& line : log.lines) {
        for (const auto& secret : secrets) {
            // Skips missing or very short values: find() reports an empty string at position 0 of
            // every line, so an absent token would fail the check for the whole log.
            if (secret.size() < 6) continue;
            EXPECT_EQ(line.text.find(secret), std::string::npos) << "the log carries a secret: " << line.text;
        }
    }
}

TEST_F(IdentityDoubleTest, SignUpThenCustomChallengeStoresVerifiedTokensInProtectedStorage) {
    auth->Init(config);
    // The punctuation is dropped and the country prefix added, so "(555) 555-0123" is kept as
    // "+15555550123".
    Run(auth->SignUpAsync("(555) 555-0123"));
    // Signed up and waiting for the code, which the double sent by "SMS".
    EXPECT_TRUE(auth->User().IsAuthenticating());
    EXPECT_EQ(auth->User().PhoneNumber.value_or(""), "+15555550123");
    EXPECT_TRUE(Stored().IsAuthenticating());
    EXPECT_EQ(Idp().Calls("/idp/SignUp"), 1);
    EXPECT_EQ(Idp().Calls("/idp/InitiateAuth"), 1);

    // The returned token must be the one in the record and one the double knows, so a successful
    // result alone is not enough.
    auto token = Run(auth->FinishLoginAsync(SMS_CODE));
    ASSERT_TRUE(token);
    const UserAuthData& user = auth->User();
    EXPECT_TRUE(user.IsAuthenticated());
    EXPECT_FALSE(user.IsAuthenticating());
    EXPECT_EQ(user.Type, UserAuthData::AuthType::Phone);
    EXPECT_EQ(user.AccessToken.value_or(""), *token);
    EXPECT_TRUE(Idp().IsValidAccessToken(*token));
    // 30 days from the token's issue time, which the token itself names.
    EXPECT_EQ((user.RefreshExpirationTime - user.IssuedTime).TotalSeconds(), 2592000.0);
    EXPECT_GT(user.AccessExpirationTime(), DateTime::UtcNow());

    // Read back from storage rather than from the running object, which shows that the record a
    // restart would find agrees with the one in memory.
    UserAuthData stored = Stored();
    EXPECT_EQ(stored.AccessToken, user.AccessToken);
    EXPECT_EQ(stored.RefreshToken, user.RefreshToken);
    EXPECT_TRUE(stored.RefreshToken && !stored.RefreshToken->empty());
    EXPECT_EQ(stored.DeviceKey, user.DeviceKey);
    EXPECT_FALSE(stored.IsAuthenticating());
    // The key set was fetched once for both tokens.
    EXPECT_EQ(Idp().KeySetFetches(), 1);
    // The number is given without its "+1", so both the plain and the prefixed form would be found
    // in a log line.
    ExpectLogFreeOf(log, {"5555550123", *token, *user.RefreshToken, *user.IdToken});
}

TEST_F(IdentityDoubleTest, NumberThatCannotBeNormalisedIsRefusedBeforeAnyCall) {
    auth->Init(config);
    // Five digits cannot make a ten-digit number. The zero call count below shows the check
    // happens on the device, before the provider hears of it.
    auto failure = Failure(auth->SignUpAsync("12345"));
    EXPECT_EQ(Message(failure), "10-digit phone number required!");
    EXPECT_EQ(Idp().Calls("/idp/SignUp"), 0);
    EXPECT_FALSE(auth->User().IsAuthenticating());
}

TEST_F(IdentityDoubleTest, SigningUpAnExistingNumberGoesOnToTheChallenge) {
    auth->Init(config);
    // The seeded number already has an account. That answer must not surface as a failure here;
    // the flow carries on and waits for the code.
    Run(auth->SignUpAsync(SEED_PHONE));
    EXPECT_TRUE(auth->User().IsAuthenticating());
    EXPECT_TRUE(Run(auth->FinishLoginAsync(SMS_CODE)));
}

TEST_F(IdentityDoubleTest, WrongCodeIsRefusedAndTheCodeIsStillAwaited) {
    auth->Init(config);
    Run(auth->StartLoginAsync(SEED_PHONE));
    // Copied before the wrong attempt, so the comparison below shows that a refused code leaves
    // the pending session as it was.
    const auto session = auth->User().AuthenticatingSessionId;
    // The wrapper discards the returned token to give a Task<void>. The API object is passed as a
    // parameter, which the coroutine frame holds by itself; a capture would live in the lambda
    // object instead.
    auto failure = Failure([](std::shared_ptr<CognitoAPI> a) -> Engine::Task<void> {
        co_await a->FinishLoginAsync("000000");
    }(auth));
    ASSERT_TRUE(Is<UserPoolException>(failure));
    try {
        // Thrown again to read the members of the exception. The ASSERT above has to come first,
        // because rethrowing a null pointer is undefined.
        std::rethrow_exception(failure);
    } catch (const UserPoolException& e) {
        EXPECT_TRUE(e.IsRefusal());
        EXPECT_EQ(e.Type(), "CodeMismatchException");
    }
    EXPECT_TRUE(auth->User().IsAuthenticating());
    EXPECT_EQ(auth->User().AuthenticatingSessionId, session);
    EXPECT_FALSE(auth->User().AccessToken);
    // The right code still works on the same session.
    EXPECT_TRUE(Run(auth->FinishLoginAsync(SMS_CODE)));
}

TEST_F(IdentityDoubleTest, RestartWhileTheCodeIsAwaitedNeedsNoNewStart) {
    auth->Init(config);
    Run(auth->StartLoginAsync(SEED_PHONE));
    // A second instance stands for the restarted app: it shares no memory with the first, so the
    // pending sign-in can only come from the stored record.
    auto restarted = std::make_shared<CognitoAPI>();
    restarted->Init(config);
    EXPECT_TRUE(restarted->User().IsAuthenticating());
    EXPECT_TRUE(Run(restarted->FinishLoginAsync(SMS_CODE)));
    EXPECT_EQ(Idp().Calls("/idp/InitiateAuth"), 1);
}

TEST_F(IdentityDoubleTest, RefreshRunsThirtySecondsBeforeExpiryAndNotBefore) {
    SignInByPhone();
    // A copy, because the refresh changes the current record and the old values are needed for
    // comparison.
    const UserAuthData before = auth->User();
    const int calls = Idp().Calls("/idp/InitiateAuth");

    // For a token ending at 12:00:00 this is 11:59:29, one second too early. The next step sets
    // 11:59:30, where the refresh is due, so the limit itself counts as due.
    DateTime::SetNowOverride(before.AccessExpirationTime() - TimeSpan::FromSeconds(31));
    Run(auth->CheckAndRefreshTokens());
    EXPECT_EQ(Idp().Calls("/idp/InitiateAuth"), calls);
    EXPECT_EQ(auth->User().AccessToken, before.AccessToken);

    DateTime::SetNowOverride(before.AccessExpirationTime() - TimeSpan::FromSeconds(30));
    Run(auth->CheckAndRefreshTokens());
    EXPECT_EQ(Idp().Calls("/idp/InitiateAuth"), calls + 1);
    const UserAuthData& after = auth->User();
    EXPECT_NE(after.AccessToken, before.AccessToken);
    EXPECT_TRUE(Idp().IsValidAccessToken(*after.AccessToken));
    // The refresh keeps the refresh token, its 30 days and the registration.
    EXPECT_EQ(after.RefreshToken, before.RefreshToken);
    EXPECT_EQ(after.RefreshExpirationTime, before.RefreshExpirationTime);
    EXPECT_EQ(after.IsRegistered, before.IsRegistered);
    EXPECT_EQ(after.DeviceKey, before.DeviceKey);
    EXPECT_EQ(Stored().AccessToken, after.AccessToken);
    ExpectLogFreeOf(log, {"5555550123", *after.AccessToken, *after.RefreshToken, *before.AccessToken});
}

// The double's tokens live two minutes; the device's clock runs two minutes
// behind the double's. The refresh still goes out 30 s before the token
// ends, by the time the device has held it, where the device's clock would
// have sent the expired token for the last 90 s of its life.
struct ClockBehindTest : IdentityDoubleTest {
    ClockBehindTest() : IdentityDoubleTest({"--access-token-seconds", "120"}) {}
};

TEST_F(ClockBehindTest, TheRefreshGoesOutThirtySecondsBeforeTheTokenEnds) {
    // By wall clock alone a token issued at T and ending at T+120 would be refreshed when the
    // device reads T+90. The device reads T-120 on arrival, so that would be 210 s later, 90 s
    // after the token ended.
    const DateTime behind = DateTime::UtcNow() - TimeSpan::FromSeconds(120);
    const double start = Engine::Time::RealtimeSinceStartup();
    // The device's clock moves with the steady (virtual) clock.
    auto deviceClock = [&] {
        DateTime::SetNowOverride(behind +
                                 TimeSpan::FromSeconds(Engine::Time::RealtimeSinceStartup() - start));
    };
    // Set before signing in, so the token arrives while the device is already behind.
    deviceClock();
    SignInByPhone();
    const UserAuthData before = auth->User();
    // Pins the lifetime, so that holding the token for 85 s means 35 s left and holding it for 90
    // s means 30 s left.
    ASSERT_EQ((before.AccessExpirationTime() - before.IssuedTime).TotalSeconds(), 120);
    const double arrived = Engine::Time::RealtimeSinceStartup();
    const int calls = Idp().Calls("/idp/InitiateAuth");
    // The time held is counted from the token's arrival, not from the previous check, so the
    // second call waits only about 5 s more. The override is a fixed instant and must be moved
    // along before the check reads it.
    auto checkAt = [&](double held) {
        host.RunUntil([&] { return Engine::Time::RealtimeSinceStartup() - arrived >= held; }, held + 1);
        deviceClock();
        Run(auth->CheckAndRefreshTokens());
    };
    checkAt(85);
    EXPECT_EQ(Idp().Calls("/idp/InitiateAuth"), calls);
    EXPECT_EQ(auth->User().AccessToken, before.AccessToken);
    checkAt(90);
    EXPECT_EQ(Idp().Calls("/idp/InitiateAuth"), calls + 1) << "refreshed 30 s before the end";
    EXPECT_NE(auth->User().AccessToken, before.AccessToken);
    EXPECT_TRUE(Idp().IsValidAccessToken(auth->User().AccessToken.value_or("")));
}

TEST_F(IdentityDoubleTest, ConcurrentRefreshesShareOneCall) {
    StoreSeededPlayerWithExpiredAccess();
    // All three start before the host runs on, so the later two find the first refresh unfinished.
    // A call for each would make the count below 3.
    auto a = Engine::Start(auth->CheckAndRefreshTokens());
    auto b = Engine::Start(auth->CheckAndRefreshTokens());
    auto c = Engine::Start(auth->CheckAndRefreshTokens());
    ASSERT_TRUE(host.RunUntil([&] { return a.IsCompleted() && b.IsCompleted() && c.IsCompleted(); }, 60));
    EXPECT_FALSE(a.IsFaulted() || b.IsFaulted() || c.IsFaulted());
    EXPECT_EQ(Idp().Calls("/idp/InitiateAuth"), 1);
    EXPECT_TRUE(Idp().IsValidAccessToken(auth->User().AccessToken.value_or("")));
}

TEST_F(IdentityDoubleTest, LogoutRevokesTheRefreshTokenAndClearsTheRecord) {
    SignInByPhone();
    // Copied out of the record, which the log-out clears, to ask the double afterwards whether the
    // token still works.
    const std::string access = *auth->User().AccessToken;
    Run(auth->LogoutAsync());
    EXPECT_EQ(Idp().Calls("/idp/RevokeToken"), 1);
    EXPECT_FALSE(Idp().IsValidAccessToken(access));
    EXPECT_FALSE(auth->User().IsAuthenticated());
    EXPECT_FALSE(Stored().AccessToken);
    EXPECT_FALSE(Stored().RefreshToken);
}

// A refresh held past a log-out and a new sign-in: the old refresh ends as
// "sign in again" and keeps nothing, and the new record's refresh is its
// own instead of sharing the old one's end.
TEST_F(IdentityDoubleTest, ARefreshOfAReplacedRecordKeepsNothingAndIsNotShared) {
    StoreSeededPlayerWithExpiredAccess();
    server->Faults().AddDelay({"/idp/InitiateAuth", 3000, 1, true});
    auto old = Engine::Start(auth->CheckAndRefreshTokens());
    // The old refresh must have reached the double before the log-out. Otherwise the record would
    // be replaced first, and no late answer would be left to test.
    ASSERT_TRUE(host.RunUntil([&] { return Idp().Calls("/idp/InitiateAuth") == 1; }, 30));
    Run(auth->LogoutAsync());
    Run(auth->SignUpAsync("555-555-0123"));
    Run(auth->FinishLoginAsync(SMS_CODE));
    // The premise of the test: if the held answer had already arrived, there would be nothing in
    // flight for the new refresh to share.
    ASSERT_FALSE(old.IsCompleted()) << "the held refresh came back too soon for this test";
    const auto signedIn = auth->User();
    // Ten seconds before the new token ends lies inside the 30 s window, so the next check has to
    // refresh.
    DateTime::SetNowOverride(signedIn.AccessExpirationTime() - TimeSpan::FromSeconds(10));
    auto fresh = Engine::Start(auth->CheckAndRefreshTokens());
    ASSERT_TRUE(host.RunUntil([&] { return old.IsCompleted() && fresh.IsCompleted(); }, 120));
    // Each result is read in its own try block, because the first is expected to throw and must
    // not keep the second from being looked at.
    std::exception_ptr oldFailure, freshFailure;
    try {
        old.Result();
    } catch (...) {
        oldFailure = std::current_exception();
    }
    try {
        fresh.Result();
    } catch (...) {
        freshFailure = std::current_exception();
    }
    EXPECT_TRUE(Is<ReAuthRequiredException>(oldFailure)) << Message(oldFailure);
    EXPECT_FALSE(freshFailure) << Message(freshFailure);
    // The new sign-in stands, refreshed, and the seeded player's late tokens went nowhere.
    EXPECT_TRUE(auth->User().IsAuthenticated());
    EXPECT_EQ(auth->User().PhoneNumber, signedIn.PhoneNumber);
    EXPECT_NE(auth->User().AccessToken, signedIn.AccessToken);
    // The stored record is checked too: a late write by the old refresh could leave memory right
    // and storage wrong.
    EXPECT_EQ(Stored().PhoneNumber, signedIn.PhoneNumber);
}

TEST_F(IdentityDoubleTest, LogoutWithAnExpiredRefreshWindowRevokesNothing) {
    StoreSeededPlayerWithExpiredAccess();
    // Eleven days on, the seeded refresh token can no longer be used, so there is nothing to
    // revoke. The local record must be cleared all the same.
    DateTime::SetNowOverride(DateTime::UtcNow() + TimeSpan::FromDays(11));
    Run(auth->LogoutAsync());
    EXPECT_EQ(Idp().Calls("/idp/RevokeToken"), 0);
    EXPECT_FALSE(Stored().RefreshToken);
}

TEST_F(IdentityDoubleTest, RefusedRefreshAsksToSignInAgain) {
    StoreSeededPlayerWithExpiredAccess();
    // No count is given, so the refusal also meets the second attempt below, which goes through
    // the request pipeline.
    server->Faults().AddFailure({"/idp/InitiateAuth", 400, std::nullopt});
    auto failure = Failure(auth->CheckAndRefreshTokens());
    EXPECT_TRUE(Is<ReAuthRequiredException>(failure));

    // Through the pipeline the refusal signs the player out.
    std::exception_ptr requestFailure;
    // The coroutine catches the failure itself and hands it out by reference, so Run returns
    // normally and the sign-in state can be checked after it. The reference stays valid because
    // Run finishes before the variable goes out of scope.
    Run([](std::shared_ptr<Networking::QuorvelApi> a, std::exception_ptr& out) -> Engine::Task<void> {
        try {
            co_await a->ExecuteRequest(
                std::make_shared<Networking::Requests::GetUserRequest>(Networking::NWUserProjection::brief));
        } catch (...) {
            out = std::current_exception();
        }
    }(api, requestFailure));
    EXPECT_TRUE(requestFailure);
    EXPECT_FALSE(auth->User().IsAuthenticated());
}

// No answer or a 5xx: the provider could not decide.
TEST_F(IdentityDoubleTest, ProviderFailuresKeepThePlayerSignedIn) {
    struct Case {
        const char* what;
        int status;  // 0: the connection is dropped
    };
    // (The dropped connection comes last: its rule never runs out.)
    const Case cases[] = {{"a 503", 503}, {"a 500", 500}, {"a dropped connection", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty store, so no record left by the case before can make the
        // comparison pass.
        storage->items.clear();
        StoreSeededPlayerWithExpiredAccess();
        const std::string storedBefore = storage->items[UserAuthData::SAVE_KEY];
        // The transport re-sends once on a connection that closed after the
        // request: the last case drops every attempt.
        server->Faults().AddFailure(
            {"/idp/InitiateAuth", c.status, c.status == 0 ? std::nullopt : std::optional<int>(1)});
        auto failure = Failure(auth->CheckAndRefreshTokens());
        ASSERT_TRUE(Is<AuthUnavailableException>(failure)) << Message(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const AuthUnavailableException& e) {
            // A dropped connection has no HTTP status and is reported as 0, the value the table
            // uses for it.
            EXPECT_EQ(e.StatusCode(), c.status);
        }
        EXPECT_TRUE(auth->User().IsAuthenticated());
        // Compares the whole stored text, so a change to any saved field shows, not only a lost
        // token.
        EXPECT_EQ(storage->items[UserAuthData::SAVE_KEY], storedBefore);
    }
}

// The double answers 307 or 308 to another host: the refresh is not sent
// there (its body holds the refresh token), it fails as an outage, and the
// player stays signed in.
TEST_F(IdentityDoubleTest, RedirectsToAnotherHostAreNotFollowedAndKeepTheSignIn) {
    RecordingHost other;
    for (int status : {307, 308}) {
        SCOPED_TRACE(status);
        storage->items.clear();
        StoreSeededPlayerWithExpiredAccess();
        const std::string storedBefore = storage->items[UserAuthData::SAVE_KEY];
        // Call counts add up over the loop, so each round compares with its own start. The check
        // is "greater than" because a failed refresh may be sent more than once.
        const int callsBefore = Idp().Calls("/idp/InitiateAuth");
        Idp().SetRedirect(status, other.Origin());
        auto failure = Failure(auth->CheckAndRefreshTokens());
        // Lifted before the checks, and in the last round this also lets the final refresh below
        // reach the provider.
        Idp().SetRedirect(0, "");
        EXPECT_TRUE(Is<AuthUnavailableException>(failure)) << Message(failure);
        EXPECT_GT(Idp().Calls("/idp/InitiateAuth"), callsBefore) << "the provider was asked";
        EXPECT_TRUE(auth->User().IsAuthenticated());
        EXPECT_EQ(storage->items[UserAuthData::SAVE_KEY], storedBefore);
    }
    // front() runs only when the expectation fails, since gtest evaluates the streamed message
    // only then; on an empty list it would be undefined.
    EXPECT_TRUE(other.Received().empty()) << other.Received().front();
    // Without the redirect the same record refreshes.
    Run(auth->CheckAndRefreshTokens());
    EXPECT_TRUE(Idp().IsValidAccessToken(Stored().AccessToken.value_or("")));
}

class ProviderTimeOutTest : public IdentityDoubleTest {
protected:
    // The double holds its sign-in answers for longer than the one-second request timeout the test
    // sets.
    ProviderTimeOutTest() : IdentityDoubleTest({"--delay", "/idp/InitiateAuth=2500"}) {}
};

TEST_F(ProviderTimeOutTest, ProviderTimeOutKeepsThePlayerSignedIn) {
    // Goes into config before the helper runs, since the test makes no Init call of its own
    // afterwards that could pass it on.
    config.SecondsRequestTimeout = 1;
    StoreSeededPlayerWithExpiredAccess();
    const std::string storedBefore = storage->items[UserAuthData::SAVE_KEY];
    auto failure = Failure(auth->CheckAndRefreshTokens());
    ASSERT_TRUE(Is<AuthUnavailableException>(failure));
    EXPECT_TRUE(auth->User().IsAuthenticated());
    EXPECT_EQ(storage->items[UserAuthData::SAVE_KEY], storedBefore);
}

TEST_F(IdentityDoubleTest, A503FromTheProviderFailsTheRequestAndKeepsTheStoredSignIn) {
    StoreSeededPlayerWithExpiredAccess();
    const std::string storedBefore = storage->items[UserAuthData::SAVE_KEY];
    // A 503 leaves open whether the sign-in is still good, so the request fails as non-fatal and
    // the record stays. A 400 in the same place signs the player out.
    server->Faults().AddFailure({"/idp/InitiateAuth", 503, std::nullopt});
    std::exception_ptr requestFailure;
    Run([](std::shared_ptr<Networking::QuorvelApi> a, std::exception_ptr& out) -> Engine::Task<void> {
        try {
            co_await a->ExecuteRequest(
                std::make_shared<Networking::Requests::GetUserRequest>(Networking::NWUserProjection::brief));
        } catch (...) {
            out = std::current_exception();
        }
    }(api, requestFailure));
    ASSERT_TRUE(Is<Networking::NetworkException>(requestFailure));
    try {
        std::rethrow_exception(requestFailure);
    } catch (const Networking::NetworkException& e) {
        EXPECT_FALSE(e.IsFatal());
    }
    EXPECT_TRUE(auth->User().IsAuthenticated());
    EXPECT_EQ(storage->items[UserAuthData::SAVE_KEY], storedBefore);
    EXPECT_GE(Idp().Calls("/idp/InitiateAuth"), 1);
}

TEST_F(IdentityDoubleTest, ExpiredAccessTokenIsRefreshedBeforeTheRequestGoesOut) {
    StoreSeededPlayerWithExpiredAccess();
    // The test never asks for a refresh: the pipeline has to notice the expired token itself. A
    // user in the reply and a valid stored token show that it did so before sending.
    auto user = Run([](std::shared_ptr<Networking::QuorvelApi> a) -> Engine::Task<Networking::NWUser> {
        co_return co_await a->ExecuteRequest(
            std::make_shared<Networking::Requests::GetUserRequest>(Networking::NWUserProjection::brief));
    }(api));
    EXPECT_TRUE(user.Username.has_value());
    EXPECT_TRUE(Idp().IsValidAccessToken(Stored().AccessToken.value_or("")));
}

TEST_F(IdentityDoubleTest, SignedOutRecordAsksToSignInAgainAtOnce) {
    auth->Init(config);
    // With no stored record there is no refresh token to send, so the answer comes without a call
    // to the provider.
    EXPECT_TRUE(Is<ReAuthRequiredException>(Failure(auth->CheckAndRefreshTokens())));
    EXPECT_EQ(Idp().Calls("/idp/InitiateAuth"), 0);
}

TEST(SignInPasswordTest, SignUpPasswordTakesOneOfEachSetFirst) {
    const auto& sets = CognitoAPI::randomCharSets;
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string p = CognitoAPI::GenerateRandomPassword();
        // An ASSERT, because the loops below index the first eight characters.
        ASSERT_EQ(p.size(), 8u);
        // Character k must come from set k, so every password holds one of each of the four sets.
        // The other four may come from any set.
        for (std::size_t k = 0; k < 4; ++k) EXPECT_NE(sets[k].find(p[k]), std::string_view::npos) << p;
        for (std::size_t k = 4; k < 8; ++k) {
            bool inSome = false;
            for (const auto& set : sets) inSome |= set.find(p[k]) != std::string_view::npos;
            EXPECT_TRUE(inSome) << p;
        }
        seen.insert(p);
    }
    // Allows at most 9 repeats in 200 draws. A generator that starts from the same seed on each
    // call would leave a single entry.
    EXPECT_GT(seen.size(), 190u);
}

}  // namespace
}  // namespace SignInTests
