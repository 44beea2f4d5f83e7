#pragma once
// CognitoAPI: the sign-in service of normal runs. It owns the one current
// UserAuthData, restores it at start-up and persists it after every change.
// The identity provider's own flows (phone sign-up, SMS-code sign-in,
// federated sign-in and token refresh) are not built yet; until
// then they fail clearly, and a due refresh asks the player to sign in again.

#include <string>

#include "src/Shared/Services/IAuthService.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

class CognitoAPI final : public IAuthService {
public:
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

    // After a sign-in or a refresh: a new record for `userId`, saved.
    void UpdateUser(const AuthSession& session, bool refreshing, const std::string& userId,
                    const std::string& deviceKey);

private:
    UserAuthData user;
    std::string userPoolId, appClientId, URLScheme;
    Utils::Logger logger{std::string("Quorvel.Common.Services.CognitoAPI")};
};

}  // namespace Quorvel::Common::Services
