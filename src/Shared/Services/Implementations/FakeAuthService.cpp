/*
 * Answers the sign-in calls at once, without a wait and without touching the shared record.
 * Logging out therefore leaves the player signed in, and a token check passes whatever times the
 * record holds.
 */
#include "src/Shared/Services/Implementations/FakeAuthService.h"

namespace Quorvel::Common::Services {

// Filled on the first call and kept until the process ends. Callers get a reference, so a field
// changed by one is seen by the others.
UserAuthData& FakeAuthService::FakeUser() {
    static UserAuthData user = [] {
        UserAuthData u;
        u.SetAccessExpirationTime(Engine::DateTime::MinValue);
        u.AccessToken = AUTH_TOKEN;
        u.IdToken = "mockBadge";
        u.RefreshToken = "mockRenewal";
        u.IsConfirmed = true;
        u.IsRegistered = true;
        u.IsSignedUp = false;
        u.IssuedTime = Engine::DateTime::MinValue;
        u.RefreshedTime = Engine::DateTime::MinValue;
        // A fake-server run starts as the signed-in seeded player: its sign-in
        // never runs out (the identity provider is never asked).
        u.RefreshExpirationTime = Engine::DateTime::MaxValue;
        u.PhoneNumber = "";
        u.Email = "";
        u.AuthenticatingSessionId = std::nullopt;
        u.DeviceKey = "";
        u.Type = UserAuthData::AuthType::Unknown;
        return u;
    }();
    return user;
}

Engine::Task<void> FakeAuthService::SignUpAsync(std::string) {
    co_return;
}
Engine::Task<void> FakeAuthService::StartLoginAsync(std::string) {
    co_return;
}
// The code is ignored; the result equals the AccessToken of the shared record.
Engine::Task<std::optional<std::string>> FakeAuthService::FinishLoginAsync(std::string) {
    co_return std::optional<std::string>(AUTH_TOKEN);
}
Engine::Task<void> FakeAuthService::LogoutAsync() {
    co_return;
}
Engine::Task<void> FakeAuthService::CheckAndRefreshTokens() {
    co_return;
}
// The callback, if one is set, runs before the task completes.
Engine::Task<void> FakeAuthService::FinishFederatedAuthAsync(std::string) {
    if (FederatedSignInSuccess) FederatedSignInSuccess();
    co_return;
}

}  // namespace Quorvel::Common::Services
