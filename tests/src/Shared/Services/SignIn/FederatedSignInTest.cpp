// Federated sign-in through the double's hosted login and token endpoint,
// and the checks every token passes before it is stored.

#include <httplib.h>

#include <boost/json.hpp>
#include <chrono>

#include "SignInFixture.h"
#include "platform/identity/SignedToken.h"
#include "src/Shared/Networking/AuthUnavailableException.h"
#include "src/Shared/Networking/ClockSkewException.h"
#include "src/Shared/Networking/ReAuthRequiredException.h"
#include "src/Shared/Networking/Requests/OAuthGetKeys.h"
#include "tools/localserver/IdentityProvider.h"

namespace SignInTests {
namespace {

namespace json = boost::json;
using AuthType = UserAuthData::AuthType;

// A null pointer, meaning nothing was thrown, gives false, as does any type not derived from E.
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

// Reads the system clock directly, so DateTime::SetNowOverride does not shift the times put into
// test tokens.
std::int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class FederatedTest : public IdentityDoubleTest {
protected:
    FederatedTest() {
        auth->Init(config);
        // FinishFederatedAuthAsync reports its outcome through these callbacks, and a refused
        // exchange does not throw. The counters are how a test sees what was reported, and how
        // often.
        auth->FederatedSignInSuccess = [this] { ++successes; };
        auth->FederatedSignInFailure = [this] { ++failures; };
    }

    // Opens the hosted login as a browser would and returns where it sends
    // the player back to.
    std::string Authorize(const std::string& url) {
        // Keeps only path and query, since the client already has the host. The URL must start
        // with Origin().
        const std::string path = url.substr(Origin().size());
        httplib::Client client("127.0.0.1", port);
        auto res = client.Get(path);
        if (!res || res->status != 302) throw std::runtime_error("the hosted login did not redirect");
        return res->get_header_value("Location");
    }

    // Runs the whole round in its required order: building the URL sets the state that reading the
    // redirect checks, and the code found there is exchanged. The code is returned so that a test
    // can present it again.
    std::string SignIn(AuthType type) {
        auto url = auth->GetFederatedAuthURL(type);
        if (!url) throw std::runtime_error("no hosted-login URL");
        auto code = auth->ReadFederatedRedirect(Authorize(*url));
        if (!code) throw std::runtime_error("the redirect carried no usable code");
        Run(auth->FinishFederatedAuthAsync(*code));
        return *code;
    }

    // Valid id-token claims of the double's pool.
    json::object IdClaims() {
        // One reading of the clock serves both times, so the token is valid for exactly 3600 s
        // from its issue.
        const auto now = UnixNow();
        return {{"sub", "s-1"}, {"iss", Idp().Issuer()}, {"aud", "local-client"}, {"token_use", "id"},
                {"iat", now},   {"exp", now + 3600}};
    }

    // Returns null when the token is accepted, so callers can expect either outcome.
    std::exception_ptr DecodeFailure(const std::string& token) {
        return Failure([](std::shared_ptr<CognitoAPI> a, std::string t) -> Engine::Task<void> {
            co_await a->DecodeToken(t, CognitoAPI::TokenUse::Id);
        }(auth, token));
    }

    int successes = 0;
    int failures = 0;
};

TEST_F(FederatedTest, HostedLoginUrlNamesTheProviderTheRedirectAndAState) {
    auto url = auth->GetFederatedAuthURL(AuthType::SignInWithApple);
    ASSERT_TRUE(url);
    // rfind with position 0 matches only at the very start, so this is a prefix test. The state at
    // the end differs on each call and is left out of it.
    EXPECT_EQ(url->rfind(Origin() +
                             "/idp/oauth2/authorize?identity_provider=SignInWithApple&redirect_uri=quorvel://"
                             "&response_type=code&client_id=local-client&scope=aws.cognito.signin.user.admin"
                             "%20email%20openid%20profile&state=",
                         0),
              0u)
        << *url;
    // A fresh state for every sign-in.
    EXPECT_NE(*url, *auth->GetFederatedAuthURL(AuthType::SignInWithApple));
}

TEST_F(FederatedTest, CodeExchangeVerifiesAndStoresTheTokens) {
    SignIn(AuthType::Google);
    const UserAuthData& user = auth->User();
    EXPECT_EQ(user.Type, AuthType::Google);
    EXPECT_EQ(user.Email.value_or(""), "player.google@example.org");
    EXPECT_TRUE(user.IsAuthenticated());
    EXPECT_TRUE(Idp().IsValidAccessToken(user.AccessToken.value_or("")));
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    // The stored copy has to carry the sign-in type as well, since a later start knows nothing
    // else about how the player signed in.
    const UserAuthData stored = Stored();
    EXPECT_EQ(stored.Type, AuthType::Google);
    EXPECT_EQ(stored.AccessToken, user.AccessToken);
    EXPECT_EQ(stored.RefreshToken, user.RefreshToken);
    EXPECT_EQ(Idp().KeySetFetches(), 1);

    // A second sign-in of the run uses the cached key set.
    SignIn(AuthType::Facebook);
    EXPECT_EQ(auth->User().Type, AuthType::Facebook);
    EXPECT_EQ(Idp().KeySetFetches(), 1);
}

// The same code handed over twice while its exchange runs (a redirect
// delivered twice): one exchange, one success, no failure and no second
// refresh token.
TEST_F(FederatedTest, ASecondExchangeOfTheSignInBeingExchangedIsIgnored) {
    auto url = auth->GetFederatedAuthURL(AuthType::Google);
    ASSERT_TRUE(url);
    auto code = auth->ReadFederatedRedirect(Authorize(*url));
    ASSERT_TRUE(code);
    // Taken before the exchange, so the check below counts only the tokens this sign-in creates.
    const int liveBefore = Idp().LiveRefreshTokens();
    // Both calls start before the host runs on, so the second finds the first exchange unfinished.
    // A code works once, so sending it again would be refused and reported as a failure.
    auto first = Engine::Start(auth->FinishFederatedAuthAsync(*code));
    auto second = Engine::Start(auth->FinishFederatedAuthAsync(*code));
    ASSERT_TRUE(host.RunUntil([&] { return first.IsCompleted() && second.IsCompleted(); }, 60));
    EXPECT_EQ(Idp().Calls("/idp/oauth2/token"), 1);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(Idp().LiveRefreshTokens(), liveBefore + 1);
    EXPECT_TRUE(auth->User().IsAuthenticated());
}

TEST_F(FederatedTest, RedirectIsReadOnlyWithItsOwnStateAndAnExactCode) {
    auto url = auth->GetFederatedAuthURL(AuthType::Google);
    // The state is the last parameter; skipping the 7 characters of "&state=" leaves exactly its
    // value.
    const std::string state = url->substr(url->find("&state=") + 7);
    struct Case {
        std::string redirect;
        std::optional<std::string> code;
    };
    // Parameter order does not matter, and the value is percent-decoded with the fragment cut off:
    // "a%2Bb%3D_#" gives "a+b=_". A wrong or missing state, a name that only begins with "code",
    // two codes, no code and a cut-off escape all give nothing.
    const Case cases[] = {
        {"quorvel://?code=abc&state=" + state, "abc"},
        {"quorvel://?state=" + state + "&code=a%2Bb%3D_#", "a+b=_"},
        {"quorvel://?code=abc&state=other", std::nullopt},
        {"quorvel://?code=abc", std::nullopt},
        {"quorvel://?codeX=abc&state=" + state, std::nullopt},
        {"quorvel://?code=abc&code=def&state=" + state, std::nullopt},
        {"quorvel://?error=access_denied&state=" + state, std::nullopt},
        {"quorvel://?code=a%2&state=" + state, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(auth->ReadFederatedRedirect(c.redirect), c.code) << c.redirect;
}

TEST_F(FederatedTest, UsedCodeIsRefusedAndReportedWithoutChangingTheRecord) {
    // SignIn has already exchanged this code, so the call below presents it a second time.
    const std::string code = SignIn(AuthType::Google);
    const std::string storedBefore = storage->items[UserAuthData::SAVE_KEY];
    Run(auth->FinishFederatedAuthAsync(code));
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(storage->items[UserAuthData::SAVE_KEY], storedBefore);
}

TEST_F(FederatedTest, CodeExchangeIsNotRetried) {
    // The 503 covers one call only, so a retry would succeed. One call and one reported failure
    // therefore show that none was made.
    server->Faults().AddFailure({"/idp/oauth2/token", 503, 1});
    auto url = auth->GetFederatedAuthURL(AuthType::Google);
    auto code = auth->ReadFederatedRedirect(Authorize(*url));
    ASSERT_TRUE(code);
    Run(auth->FinishFederatedAuthAsync(*code));
    EXPECT_EQ(Idp().Calls("/idp/oauth2/token"), 1);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(auth->User().IsAuthenticated());
}

TEST_F(FederatedTest, RefreshWhenDueKeepsTheRefreshTokenAndTheType) {
    SignIn(AuthType::Google);
    const UserAuthData before = auth->User();
    DateTime::SetNowOverride(before.AccessExpirationTime() - TimeSpan::FromSeconds(31));
    Run(auth->CheckAndRefreshTokens());
    // The code exchange and the refresh use the same endpoint. The 1 here is the sign-in itself,
    // so the refresh below makes it 2.
    EXPECT_EQ(Idp().Calls("/idp/oauth2/token"), 1);
    DateTime::SetNowOverride(before.AccessExpirationTime() - TimeSpan::FromSeconds(30));
    Run(auth->CheckAndRefreshTokens());
    EXPECT_EQ(Idp().Calls("/idp/oauth2/token"), 2);
    EXPECT_NE(auth->User().AccessToken, before.AccessToken);
    EXPECT_EQ(auth->User().RefreshToken, before.RefreshToken);
    EXPECT_EQ(auth->User().Type, AuthType::Google);
    EXPECT_EQ(auth->User().RefreshExpirationTime, before.RefreshExpirationTime);
}

TEST_F(FederatedTest, FailedRefreshFailsInsteadOfSendingTheExpiredToken) {
    SignIn(AuthType::Google);
    const UserAuthData before = auth->User();
    // Five seconds past its end the token is of no use, so a failed refresh must reach the caller
    // as an exception. Returning normally would let the request go out with the old token.
    DateTime::SetNowOverride(before.AccessExpirationTime() + TimeSpan::FromSeconds(5));
    server->Faults().AddFailure({"/idp/oauth2/token", 503, std::nullopt});
    EXPECT_TRUE(Is<AuthUnavailableException>(Failure(auth->CheckAndRefreshTokens())));
    EXPECT_EQ(auth->User().AccessToken, before.AccessToken);
    EXPECT_TRUE(auth->User().IsAuthenticated());
}

// The token endpoint and the key set answer 307 or 308 to another host:
// neither the refresh token nor the key-set fetch goes there, and the
// player stays signed in with the tokens it had.
TEST_F(FederatedTest, RedirectsOfTheTokenEndpointAndTheKeySetAreNotFollowed) {
    SignIn(AuthType::Google);
    const UserAuthData before = auth->User();
    // Any request that reaches this host is recorded, and the list has to stay empty over both
    // statuses.
    RecordingHost other;
    for (int status : {307, 308}) {
        SCOPED_TRACE(status);
        Idp().SetRedirect(status, other.Origin());
        DateTime::SetNowOverride(before.AccessExpirationTime() + TimeSpan::FromSeconds(5));
        EXPECT_TRUE(Is<AuthUnavailableException>(Failure(auth->CheckAndRefreshTokens())));
        EXPECT_EQ(auth->User().AccessToken, before.AccessToken);
        EXPECT_TRUE(auth->User().IsAuthenticated());
        // The claims below are stamped by the system clock, so the device clock must agree with it
        // again. Otherwise the token could be refused for its times instead of its key.
        DateTime::SetNowOverride(std::nullopt);
        // A token of a key not fetched yet sends the player's client to the key set.
        Idp().SetRedirect(0, "");
        // A new key has an id the cached set lacks, which forces a fetch. It is done in each
        // round, so neither round can be served from the cache.
        Idp().RotateKey();
        const std::string token = Idp().Sign(IdClaims());
        const int fetches = Idp().Calls("/idp/jwks");
        Idp().SetRedirect(status, other.Origin());
        EXPECT_TRUE(DecodeFailure(token));
        // The failure alone could have other causes; the higher count shows that the key set was
        // requested and its redirect not followed.
        EXPECT_GT(Idp().Calls("/idp/jwks"), fetches) << "the key set was asked";
        Idp().SetRedirect(0, "");
    }
    EXPECT_TRUE(other.Received().empty()) << other.Received().front();
    EXPECT_EQ(auth->User().RefreshToken, before.RefreshToken);
}

TEST_F(FederatedTest, RevokedRefreshTokenAsksToSignInAgain) {
    SignIn(AuthType::Google);
    const UserAuthData before = auth->User();
    DateTime::SetNowOverride(before.AccessExpirationTime() + TimeSpan::FromSeconds(5));
    // A 400 is a refusal, not an outage, so the player is asked to sign in again. The 503 in the
    // test above keeps the sign-in instead.
    server->Faults().AddFailure({"/idp/oauth2/token", 400, std::nullopt});
    EXPECT_TRUE(Is<ReAuthRequiredException>(Failure(auth->CheckAndRefreshTokens())));
}

TEST_F(FederatedTest, TokensThatFailTheirChecksAreRefused) {
    // Another key under the same key id, as a forger would use.
    const std::string kid = Idp().CurrentKeyId();
    Quorvel::LocalServer::IdentitySettings forged;
    // Keeps the id up to and including its last dash: "abc-1" would give "abc-". The second
    // provider then numbers its keys under the same prefix.
    forged.keyIdPrefix = kid.substr(0, kid.rfind('-') + 1);
    Quorvel::LocalServer::IdentityProvider forger(Quorvel::LocalServer::ServerOptions::DefaultDataDir(), forged);
    // Were the ids different, the forged token would fail as an unknown key and its signature
    // would never be looked at.
    ASSERT_EQ(forger.CurrentKeyId(), Idp().CurrentKeyId());

    const std::string good = Idp().Sign(IdClaims());
    // The good token passes: the table below fails for its own reasons.
    Run(auth->DecodeToken(good, CognitoAPI::TokenUse::Id));

    // Changes one claim and signs with the right key, so the changed claim is the only reason left
    // for a refusal.
    auto with = [&](const char* claim, json::value v) {
        auto c = IdClaims();
        c[claim] = std::move(v);
        return Idp().Sign(c);
    };
    // The payload changed after signing.
    std::string tampered = good;
    {
        // A token is header, payload and signature joined by dots. The first and last part are
        // kept and the middle one is replaced, so the old signature no longer fits.
        const auto first = good.find('.'), second = good.find('.', first + 1);
        auto c = IdClaims();
        c["sub"] = "someone-else";
        const std::string body = json::serialize(c);
        tampered = good.substr(0, first + 1) +
                   Platform::Identity::Base64UrlEncode(Platform::Identity::Bytes(body.begin(), body.end())) +
                   good.substr(second);
    }
    // Names a key that exists but claims the algorithm "none", and leaves the signature after the
    // last dot empty. Accepting the header's word would let it through.
    auto unsignedToken = [&] {
        const std::string header = R"({"alg":"none","kid":")" + Idp().CurrentKeyId() + R"("})";
        const std::string body = json::serialize(IdClaims());
        return Platform::Identity::Base64UrlEncode(Platform::Identity::Bytes(header.begin(), header.end())) +
               "." +
               Platform::Identity::Base64UrlEncode(Platform::Identity::Bytes(body.begin(), body.end())) + ".";
    };
    struct Case {
        const char* what;
        std::string token;
    };
    // The expired entry lies 10 s beyond the leeway, and the wrong issuer differs only in its
    // pool, so a check of the host alone would miss it.
    const Case cases[] = {
        {"tampered", tampered},
        {"signed with another key", forger.Sign(IdClaims())},
        {"expired past the leeway", with("exp", UnixNow() - CognitoAPI::CLOCK_LEEWAY_SECONDS - 10)},
        {"wrong audience", with("aud", "another-client")},
        {"wrong issuer", with("iss", json::value(Origin() + "/idp/local/other_pool"))},
        {"an access token where an id token belongs", with("token_use", "access")},
        {"unsigned", unsignedToken()},
        {"not a token", "abc.def"},
    };
    for (const auto& c : cases) EXPECT_TRUE(DecodeFailure(c.token)) << c.what;
}

// Token times get a bounded leeway for a clock a little off; a token the
// provider has just issued that has long expired says the device's clock
// runs ahead, and the failure says so in the player's words.
TEST_F(FederatedTest, TokenTimesAreCheckedWithABoundedLeeway) {
    SignIn(AuthType::Google);
    const auto now = UnixNow();
    auto claims = IdClaims();
    claims["exp"] = now - 60;  // within the leeway
    EXPECT_FALSE(DecodeFailure(Idp().Sign(claims)));
    // Issued two hours ago and ended one hour ago. The message below says 2 hours, so the estimate
    // follows the issue time and not the end of the token.
    claims["iat"] = now - 2 * 3600;
    claims["exp"] = now - 3600;
    const auto failure = DecodeFailure(Idp().Sign(claims));
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const Quorvel::Common::Services::ClockSkewException& e) {
        EXPECT_EQ(
            e.Message(),
            "Your device's clock is about 2 hours ahead. Set the date and time to update automatically, "
            "then try again.");
    } catch (const std::exception& e) {
        // Comes after the more specific handler, so it runs only for other failures and turns them
        // into a readable test failure.
        ADD_FAILURE() << "not a clock failure: " << e.what();
    }
}

TEST_F(FederatedTest, KeyRotationFetchesTheKeySetOnceMore) {
    SignIn(AuthType::Google);
    EXPECT_EQ(Idp().KeySetFetches(), 1);
    Idp().RotateKey();
    // Tokens signed with the new key verify after one more fetch.
    Run(auth->DecodeToken(Idp().Sign(IdClaims()), CognitoAPI::TokenUse::Id));
    EXPECT_EQ(Idp().KeySetFetches(), 2);
    // The second token uses the same new key, which is cached by now, so the count stays at 2.
    Run(auth->DecodeToken(Idp().Sign(IdClaims()), CognitoAPI::TokenUse::Id));
    EXPECT_EQ(Idp().KeySetFetches(), 2);

    // A key id that is in no set is refused after one fetch, not more.
    Quorvel::LocalServer::IdentityProvider other(Quorvel::LocalServer::ServerOptions::DefaultDataDir(), {});
    // The double has rotated once. Three rotations put this provider's key id beyond those the
    // double publishes.
    other.RotateKey();
    other.RotateKey();
    other.RotateKey();
    EXPECT_TRUE(DecodeFailure(other.Sign(IdClaims())));
    EXPECT_EQ(Idp().KeySetFetches(), 3);
}

TEST(SignInEndpointTest, RegionComesFromThePoolIdAndHttpsIsRequiredOffTheLocalStack) {
    Engine::TestHost host;
    // No fixture is used here, because the fixture works on the local stack and this test needs
    // another one. The storage is replaced by an in-memory one before Init reads it.
    auto s = std::make_unique<MemoryStorage>();
    Platform::ProtectedStorage::Override(std::move(s));
    Config::ApplicationConfig::ResetForTests();
    // The https rule is waived on the local stack, so another stack has to be chosen before the
    // configuration is initialised.
    Config::ApplicationConfig::SetStackOverride(Config::ServerConfig::STAGING);
    Config::ApplicationConfig::Init();
    ApplicationConfigData config;
    // The region is the part before the underscore: "eu-west-1_Abc" gives "eu-west-1", which ends
    // up in the host name, while the whole id ends up in the issuer.
    config.UserPoolId = "eu-west-1_Abc";
    config.AppClientId = "client";
    CognitoAPI auth;
    auth.Init(config);
    EXPECT_EQ(auth.ProviderEndpoint(), "https://cognito-idp.eu-west-1.amazonaws.com/");
    EXPECT_EQ(auth.Issuer(), "https://cognito-idp.eu-west-1.amazonaws.com/eu-west-1_Abc");
    EXPECT_EQ(Networking::Requests::OAuthGetKeys::KeySetURL("eu-west-1_Abc"),
              "https://cognito-idp.eu-west-1.amazonaws.com/eu-west-1_Abc/.well-known/jwks.json");

    // A plain-http provider is refused before anything is sent.
    config.IdentityProviderUrl = "http://127.0.0.1:9/idp/{region}/";
    auth.Init(config);
    bool refused = false;
    try {
        host.Run(auth.StartLoginAsync("5555550123"));
    } catch (const std::runtime_error& e) {
        // Looks for "https" in the message, so a different runtime error, such as a failed
        // connection to this address, does not count as the refusal.
        refused = std::string(e.what()).find("https") != std::string::npos;
    }
    EXPECT_TRUE(refused);
    StateData::AppData.UserPoolOAuthUrl = "http://127.0.0.1:9/idp";
    EXPECT_THROW(auth.GetFederatedAuthURL(AuthType::Google), std::runtime_error);
    StateData::AppData.UserPoolOAuthUrl.reset();
    // The key-set host, configuration and storage override are shared by the whole process, so
    // they are put back for the tests that run after this one.
    Networking::Requests::OAuthGetKeys::SetKeySetHost(
        Networking::Requests::OAuthGetKeys::DEFAULT_HOST_PREFIX,
        Networking::Requests::OAuthGetKeys::DEFAULT_HOST_SUFFIX);
    Config::ApplicationConfig::ResetForTests();
    Platform::ProtectedStorage::Override(nullptr);
}

TEST(SignInBase64Test, Base64UrlIsPaddedByItsLength) {
    // Five characters are 4k+1. The one left over carries 6 bits, less than a byte, so no padding
    // can complete it.
    EXPECT_THROW(CognitoAPI::Base64UrlDecode("QUJDR"), std::out_of_range);
    try {
        CognitoAPI::Base64UrlDecode("QUJDR");
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Illegal base64url string!");
    }
    auto text = [](std::string_view in) {
        auto b = CognitoAPI::Base64UrlDecode(in);
        return std::string(b.begin(), b.end());
    };
    EXPECT_EQ(text("QUJD"), "ABC");
    EXPECT_EQ(text("QUI"), "AB");  // 4k+3: one "="
    EXPECT_EQ(text("QQ"), "A");    // 4k+2: "=="
    // Covers the two characters that differ from plain base64. "-", "_" and "8" are 62, 63 and 60,
    // or 111110 111111 111100 in bits; the first 16 bits are FB FF.
    EXPECT_EQ(text("-_8"), "\xfb\xff");
    // The length is fine here, but "!" is outside the alphabet, and that has an exception type of
    // its own.
    EXPECT_THROW(CognitoAPI::Base64UrlDecode("QU!D"), std::invalid_argument);
}

}  // namespace
}  // namespace SignInTests
