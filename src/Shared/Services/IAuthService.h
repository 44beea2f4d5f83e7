#pragma once
// IAuthService: the one service through which the client signs a player in,
// keeps the tokens fresh and signs the player out.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Task.h"
#include "src/Shared/ApplicationConfigData.h"
#include "src/Shared/Services/UserAuthData.h"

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

    std::function<void()> FederatedSignInSuccess;
    std::function<void()> FederatedSignInFailure;
};

}  // namespace Quorvel::Common::Services
