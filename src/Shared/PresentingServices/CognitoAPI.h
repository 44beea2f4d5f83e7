#pragma once
// CognitoAPI: the sign-in service of normal runs. It owns the one current
// UserAuthData, restores it at start-up and persists it (in the platform's
// protected storage) after every change.
//
// Phone sign-in speaks the identity provider's user-pool protocol
// (Platform::Identity::UserPoolClient): sign-up with a throw-away password,
// then the custom challenge answered with the SMS code, refresh-token sign-in
// and revocation at log-out. Federated sign-in (Google, Apple, Facebook) goes
// through the provider's hosted login and its token endpoint, with requests
// sent through INetworkApi. Every token the provider hands over is checked
// before it is stored: RS256 signature against the pool's key set, and the
// claims exp, iss, aud (id token) or client_id (access token) and token_use.
//
// Outcomes of a due refresh (CheckAndRefreshTokens):
//   - a refusal by the provider   -> ReAuthRequiredException (sign in again);
//   - no answer, time-out, 5xx,
//     an answer that fails checks -> AuthUnavailableException; the stored
//                                    sign-in is kept and the caller's request
//                                    fails instead of going out with an
//                                    expired token.
// Concurrent callers share one refresh. Phone numbers and tokens never reach
// the log. Every call to the provider is bounded by the configuration's
// request time-out.
//
// Only the flow that owns the record writes it. Each sign-in, code check and
// refresh takes the record's generation when it starts; a reset, a log-out
// or a new sign-in moves the generation on, and a flow whose generation has
// passed drops what its late answer carries (revoking a refresh token in it)
// instead of writing it. A second redirect while a code is being exchanged
// is ignored.
//
// Token times are checked with CLOCK_LEEWAY_SECONDS of leeway. The provider's
// clock (the Date of its answer to the sign-in start) is compared with this
// device's before the SMS code is sent: a clock off by more than the leeway
// is told to the player (ClockSkewException) and the code stays unused.
//
// Failures reach the player in plain words: a refusal with the provider's
// own message, an outage with PROVIDER_UNAVAILABLE_MESSAGE. An outage is
// expected, so it is logged as a warning without a crash report.

#include <array>
#include <boost/json.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "platform/identity/SignedToken.h"
#include "platform/identity/UserPoolClient.h"
#include "src/Shared/Networking/IAuthService.h"
#include "src/Shared/Networking/Records/NWOAuthGetKeysResponse.h"
#include "src/Shared/Networking/Records/NWOAuthTokenResponse.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

class CognitoAPI final : public IAuthService {
public:
    static constexpr const char* FEDERATED_FULL_URL_FORMAT =
        "{0}/oauth2/authorize?identity_provider={1}&redirect_uri={2}&response_type=code&client_id={3}"
        "&scope=aws.cognito.signin.user.admin%20email%20openid%20profile";
    static constexpr const char* CUSTOM_CHALLENGE = "CUSTOM_CHALLENGE";
    static constexpr int CLOCK_LEEWAY_SECONDS = 300;
    static constexpr const char* PROVIDER_UNAVAILABLE_MESSAGE =
        "The sign-in service is not available right now. Please try again in a moment.";
    static constexpr std::array<std::string_view, 4> randomCharSets = {
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz", "0123456789", "!@#$%^&*|:?./"};

    enum class TokenUse { Access, Id };

    void Init(const ApplicationConfigData& configData) override;
    UserAuthData& User() override { return user; }
    Engine::Task<void> SignUpAsync(std::string phoneNumber) override;
    Engine::Task<void> StartLoginAsync(std::string phoneNumber) override;
    Engine::Task<std::optional<std::string>> FinishLoginAsync(std::string code) override;
    void SetUserRegistered() override;
    Engine::Task<void> LogoutAsync() override;
    void ResetUser() override;
    Engine::Task<void> CheckAndRefreshTokens() override;
    std::optional<std::string> GetFederatedAuthURL(UserAuthData::AuthType authType) override;
    Engine::Task<void> FinishFederatedAuthAsync(std::string code) override;
    std::optional<std::string> ReadFederatedRedirect(const std::string& redirectUrl) override;

    // After a sign-in or a refresh: a new record for `userId` (Phone type
    // until the caller changes it), IsRegistered kept, saved.
    void UpdateUser(const AuthSession& session, bool refreshing, const std::optional<std::string>& userId,
                    const std::optional<std::string>& deviceKey);

    // Eight characters: one of each character set, then four of sets chosen
    // at random; drawn from the cryptographic random source.
    static std::string GenerateRandomPassword();
    // "Illegal base64url string!" (std::out_of_range) for a length of 4k+1.
    static Platform::Identity::Bytes Base64UrlDecode(std::string_view input);
    // The "code" value of a redirect URL, URL-decoded, when its "state" is
    // `expectedState`; nothing when either is missing or they differ.
    static std::optional<std::string> CodeFromRedirect(const std::string& redirectUrl,
                                                       const std::string& expectedState);

    // Verifies the token and returns its claims; throws on any failure. An
    // unknown key id fetches the key set again, once.
    Engine::Task<boost::json::object> DecodeToken(std::string encodedToken, TokenUse use);

    // The user-pool endpoint and the issuer its tokens must name.
    const std::string& ProviderEndpoint() const { return endpoint; }
    const std::string& Issuer() const { return issuer; }
    // The app data's hosted-login URL + "/oauth2/token"; nothing without app data.
    static std::optional<std::string> UserPoolTokenUrl();

private:
    // The provider's view of the phone user being signed in or refreshed.
    struct CognitoUser {
        std::string UserName;
        std::optional<AuthSession> Session;
    };

    CognitoUser* UpdateCognitoUser(const std::string& phoneNumber);
    static CognitoUser GetCognitoUser(const std::string& phoneNumber) { return CognitoUser{phoneNumber, {}}; }
    Platform::Identity::UserPoolClient Client() const;
    // Throws unless `url` may carry credentials on this stack (https, or any
    // http(s) on the LOCAL stack).
    void CheckTransport(const std::string& url) const;

    // The record's owner: a flow that took `generation` still owns it.
    bool Owns(std::uint64_t generation) const { return generation == recordGeneration; }
    // A new record, owned by the flow that asks from now on.
    std::uint64_t ReplaceUser(UserAuthData next);
    // A late answer's refresh token is revoked, not stored; not awaited.
    void RevokeLate(std::string refreshToken);
    // The provider's clock from an answer's Date, for the code check.
    void NoteProviderClock(const std::optional<std::string>& dateHeader);
    // Throws ClockSkewException when the device's clock is off by more than
    // the leeway from the provider's, as last noted.
    void CheckClock() const;
    // Logs a failed call: an outage as a warning (no report), anything else
    // as an error with the exception.
    void LogFailure(const std::string& prefix, std::exception_ptr failure) const;

    Engine::Task<void> RunRefresh();
    Engine::Task<void> RefreshTokensPhone();
    Engine::Task<void> RefreshTokensOAuth();
    Engine::Task<void> UpdateIfAuthenticated(const Platform::Identity::AuthResponse& response,
                                             bool refreshing, std::optional<std::string> phoneNumber,
                                             std::uint64_t generation);
    Engine::Task<void> UpdateUserFromOAuthTokens(Networking::NWOAuthTokenResponse response, bool refreshing,
                                                 UserAuthData::AuthType authType, std::uint64_t generation);
    // Both tokens checked; times from the access token's "iat" and "exp".
    Engine::Task<AuthSession> VerifiedSession(std::string accessToken, std::string idToken,
                                              std::string refreshToken, boost::json::object* idClaims);
    Engine::Task<void> FetchKeys();
    // "Could not <context> authentication"; for a clock that is off, what to do about it.
    Engine::Task<void> ShowOAuthErrorAsync(std::string context, std::exception_ptr failure = nullptr);
    Engine::Task<void> ShowAlertAsync(std::string title, std::string body);

    UserAuthData user;
    std::string userPoolId, appClientId, URLScheme;
    std::string endpoint;  // the user-pool endpoint, region filled in, ending in "/"
    std::string issuer;
    bool allowPlainHttp = false;
    int timeoutSeconds = 30;
    std::optional<CognitoUser> cognitoUser;
    UserAuthData::AuthType pendingAuthType = UserAuthData::AuthType::Unknown;
    std::string pendingState;
    std::optional<Networking::NWOAuthGetKeysResponse> jwks;
    std::optional<Engine::TaskCompletionSource<>> refreshInFlight;
    bool refreshAlertShowing = false;
    std::uint64_t recordGeneration = 0;
    std::uint64_t refreshGeneration = 0;  // the record the refresh in flight refreshes
    bool exchangeInFlight = false;
    // The provider's clock at an answer, and this process's real time then.
    struct ProviderClock {
        Engine::DateTime providerTime;
        double realtime = 0;
    };
    std::optional<ProviderClock> providerClock;
    Utils::Logger logger{std::string("Quorvel.Common.Services.CognitoAPI")};
};

}  // namespace Quorvel::Common::Services
