#pragma once
// The local double of the identity provider, served under "/idp" beside the
// game API:
//   POST /idp/<region>/                        the user-pool JSON protocol
//        (X-Amz-Target AWSCognitoIdentityProviderService.SignUp,
//        .InitiateAuth with CUSTOM_AUTH or REFRESH_TOKEN_AUTH,
//        .RespondToAuthChallenge, .RevokeToken); errors are 400 with
//        "__type" and "message"
//   GET  /idp/<region>/<pool>/.well-known/jwks.json   the key set
//   GET  /idp/oauth2/authorize                 the hosted login: redirects at
//        once to redirect_uri with a code and the state it was given
//   POST /idp/oauth2/token                     authorization-code and
//        refresh-token grants
// Every answer carries a Date header with the double's clock.
// Tokens are RS256 JSON web tokens signed with an RSA key made at start-up;
// RotateKey() makes a new one (the old one stays in the key set).
//
// The SMS code of a sign-in is the --sms-code setting, or a fresh one printed
// to the server's log (the code only: no phone number, no token is written).
// Seeded from identity.json: the pool, the app client and one signed-up
// player with a refresh token; --no-session leaves the player out.
//
// Faults: the --fail and --delay rules apply under the paths
// "/idp/<Operation>" (SignUp, InitiateAuth, RespondToAuthChallenge,
// RevokeToken), "/idp/jwks", "/idp/oauth2/authorize" and "/idp/oauth2/token";
// --delay-reply holds a user-pool operation's answer after it took effect.
// A 4xx is a refusal (NotAuthorizedException, or "invalid_grant" at the token
// endpoint), a 5xx an internal error, 0 a dropped connection.

#include <httplib.h>

#include <boost/json.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/localserver/FaultInjector.h"

namespace Quorvel::LocalServer {

struct IdentitySettings {
    std::optional<std::string> smsCode;
    int accessTokenSeconds = 3600;
    bool seedPlayer = true;
    // The key ids' prefix; empty: one of this run's own ("local-key-XXXXXX-").
    std::string keyIdPrefix;
};

class IdentityProvider {
public:
    static constexpr const char* PREFIX = "/idp";

    // Reads identity.json of `dataDir` (missing: the defaults). Makes the
    // first signing key; throws std::runtime_error when it cannot.
    IdentityProvider(const std::string& dataDir, IdentitySettings settings);
    ~IdentityProvider();
    IdentityProvider(const IdentityProvider&) = delete;
    IdentityProvider& operator=(const IdentityProvider&) = delete;

    // Where the server is reached ("http://127.0.0.1:PORT"), for the issuer.
    void SetOrigin(std::string origin);
    // The issuer its tokens name: origin + "/idp/" + region + "/" + pool.
    std::string Issuer() const;
    const std::string& UserPoolId() const { return userPoolId; }
    const std::string& ClientId() const { return clientId; }

    // Whether the path belongs to the double.
    static bool Handles(const std::string& path);
    void Handle(const httplib::Request& req, httplib::Response& res, FaultInjector& faults);

    // An access token this double issued that has not expired or been revoked.
    bool IsValidAccessToken(std::string_view token) const;

    // Redirect mode: every call is answered with `status` (307, 308 ...)
    // and a Location of the same path and query on `targetOrigin`
    // ("http://127.0.0.1:PORT"), until set again with status 0.
    void SetRedirect(int status, std::string targetOrigin);

    // A new signing key for the tokens issued from now on.
    void RotateKey();
    int KeySetFetches() const;
    // Refresh tokens handed out (or seeded) and not revoked.
    int LiveRefreshTokens() const;
    // How often a call was asked for, by its fault path ("/idp/InitiateAuth", "/idp/oauth2/token" ...).
    int Calls(const std::string& faultPath) const;
    // A token with these claims, signed with the current key (tests).
    std::string Sign(const boost::json::object& payload);
    // The current key's id.
    std::string CurrentKeyId() const;
    // The code of the latest challenge (tests that run the double in-process).
    std::string LastSmsCode() const;

private:
    struct SigningKey;
    struct Account {
        std::string sub;
        std::string username;
        std::optional<std::string> phoneNumber;
        std::optional<std::string> email;
    };
    struct Challenge {
        std::string username;
        std::string code;
        std::int64_t expires = 0;
        int attempts = 0;
    };
    struct Grant {
        std::string username;
        bool revoked = false;
    };
    struct AuthCode {
        std::string username;
        std::string redirectUri;
        std::int64_t expires = 0;
    };

    void HandleUserPool(const httplib::Request& req, httplib::Response& res, FaultInjector& faults);
    void HandleKeySet(const httplib::Request& req, httplib::Response& res, FaultInjector& faults);
    void HandleAuthorize(const httplib::Request& req, httplib::Response& res, FaultInjector& faults);
    void HandleToken(const httplib::Request& req, httplib::Response& res, FaultInjector& faults);

    boost::json::object SignUp(const boost::json::object& body);
    boost::json::object InitiateAuth(const boost::json::object& body);
    boost::json::object RespondToAuthChallenge(const boost::json::object& body);
    boost::json::object RevokeToken(const boost::json::object& body);

    // Tokens for the account; a refresh token only when `withRefresh`.
    boost::json::object IssueTokens(const Account& account, bool withRefresh);
    std::string SignLocked(const boost::json::object& payload);
    bool Faulted(FaultInjector& faults, const std::string& key, const httplib::Request& req,
                 httplib::Response& res, bool oauth);
    std::string NewSecret(std::size_t bytes) const;
    const Account* FindAccount(const std::string& username) const;

    mutable std::mutex mutex;
    std::string userPoolId = "local_pool";
    std::string clientId = "local-client";
    std::string origin = "http://127.0.0.1";
    IdentitySettings settings;
    std::vector<std::unique_ptr<SigningKey>> keys;  // the last one signs
    std::map<std::string, Account> accounts;        // by user name
    std::map<std::string, Challenge> challenges;    // by session
    std::map<std::string, Grant> grants;            // by refresh token
    std::map<std::string, AuthCode> codes;          // by authorization code
    std::map<std::string, std::pair<std::int64_t, std::string>>
        accessTokens;  // token -> (expiry, refresh token)
    std::string lastSmsCode;
    int keySetFetches = 0;
    int redirectStatus = 0;
    std::string redirectOrigin;
    std::map<std::string, int> calls;
    int nextKey = 1;
    std::string keyIdPrefix;
};

}  // namespace Quorvel::LocalServer
