#pragma once
// IAuthService: the one service through which the client signs a player in,
// keeps the tokens fresh and signs the player out.
//
// CheckAndRefreshTokens tells its outcomes apart by what it throws:
//   nothing                   the access token is usable (refreshed if it was due);
//   ReAuthRequiredException   the player must sign in again: the refresh window
//                             has passed, or the identity provider refused the
//                             refresh. The caller signs the player out;
//   AuthUnavailableException  the provider could not decide (no answer, a
//                             time-out, a 5xx, an unusable answer). The stored
//                             sign-in is kept; only the asking request fails.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Task.h"
#include "src/Shared/ApplicationConfigData.h"
#include "src/Shared/Networking/UserAuthData.h"

namespace Quorvel::Common::Services {

class IAuthService {
public:
    virtual ~IAuthService() = default;

    virtual void Init(const ApplicationConfigData& configData) = 0;
    virtual UserAuthData& User() = 0;
    virtual Engine::Task<void> SignUpAsync(std::string phoneNumber) = 0;
    virtual Engine::Task<void> StartLoginAsync(std::string phoneNumber) = 0;
    // The access token, or nothing.
    virtual Engine::Task<std::optional<std::string>> FinishLoginAsync(std::string code) = 0;
    virtual void SetUserRegistered() = 0;
    virtual Engine::Task<void> LogoutAsync() = 0;
    virtual void ResetUser() = 0;
    virtual Engine::Task<void> CheckAndRefreshTokens() = 0;
    virtual std::optional<std::string> GetFederatedAuthURL(UserAuthData::AuthType authType) = 0;
    virtual Engine::Task<void> FinishFederatedAuthAsync(std::string code) = 0;
    // The authorization code of the redirect that came back from the hosted
    // login: its "code" query value, URL-decoded, when the redirect's "state"
    // is the one of the pending federated sign-in; nothing otherwise.
    virtual std::optional<std::string> ReadFederatedRedirect(const std::string& redirectUrl) {
        (void)redirectUrl;
        return std::nullopt;
    }

    std::function<void()> FederatedSignInSuccess;
    std::function<void()> FederatedSignInFailure;
};

}  // namespace Quorvel::Common::Services
