#pragma once
// FakeAuthService: the sign-in service of fake-server runs. It never contacts
// the identity provider and hands every caller one fixed, pre-registered
// record with fake tokens, kept in memory only.

#include "src/Shared/Networking/IAuthService.h"

namespace Quorvel::Common::Services {

class FakeAuthService final : public IAuthService {
public:
    static constexpr const char* AUTH_TOKEN = "MOCK_SESS_BADGE";

    void Init(const ApplicationConfigData&) override {}
    UserAuthData& User() override { return FakeUser(); }
    Engine::Task<void> SignUpAsync(std::string) override;
    Engine::Task<void> StartLoginAsync(std::string) override;
    Engine::Task<std::optional<std::string>> FinishLoginAsync(std::string) override;
    void SetUserRegistered() override {}
    Engine::Task<void> LogoutAsync() override;
    void ResetUser() override {}
    Engine::Task<void> CheckAndRefreshTokens() override;
    std::optional<std::string> GetFederatedAuthURL(UserAuthData::AuthType) override { return std::nullopt; }
    Engine::Task<void> FinishFederatedAuthAsync(std::string) override;

    // The one record shared by every instance.
    static UserAuthData& FakeUser();
};

}  // namespace Quorvel::Common::Services
