/*
 * Holds the sign-in record in `user` and saves it whenever a method here replaces or marks it.
 * Init restores the record, CheckAndRefreshTokens decides whether it can still be used, and
 * UpdateUser or ResetUser puts a new one in its place. Sign-up, login and federated completion end
 * in the exception from NotBuilt.
 */
#include "src/Shared/Services/Implementations/CognitoAPI.h"

#include <stdexcept>

#include "src/Shared/Services/ReAuthRequiredException.h"

namespace Quorvel::Common::Services {
namespace {
[[noreturn]] void NotBuilt(const char* what) {
    throw std::runtime_error(std::string(what) +
                             " through the identity provider is not available in this build");
}
}  // namespace

void CognitoAPI::Init(const ApplicationConfigData& configData) {
    userPoolId = configData.UserPoolId;
    appClientId = configData.AppClientId;
    URLScheme = configData.UrlScheme + "://";
    try {
        user = UserAuthData::Restore();
    } catch (const std::exception& e) {
        // A damaged stored record is dropped: the player signs in again
        // instead of the start-up stopping here.
        logger.Warn("Discarding the stored sign-in state, which cannot be read: {0}", e.what());
        // Saving the blank record also overwrites the damaged one, so the next start does not meet
        // it again.
        ResetUser();
    }
}

// The co_return makes this a coroutine, so the exception reaches the caller through the returned
// task.
Engine::Task<void> CognitoAPI::SignUpAsync(std::string) {
    NotBuilt("Signing up");
    co_return;
}

Engine::Task<void> CognitoAPI::StartLoginAsync(std::string) {
    NotBuilt("Signing in");
    co_return;
}

Engine::Task<std::optional<std::string>> CognitoAPI::FinishLoginAsync(std::string) {
    NotBuilt("Signing in");
    co_return std::nullopt;
}

void CognitoAPI::SetUserRegistered() {
    user.IsRegistered = true;
    user.Save();
}

Engine::Task<void> CognitoAPI::LogoutAsync() {
    ResetUser();
    co_return;
}

void CognitoAPI::ResetUser() {
    user = UserAuthData();
    user.Save();
}

Engine::Task<void> CognitoAPI::CheckAndRefreshTokens() {
    if (user.NeedsReAuth()) throw ReAuthRequiredException("Please log in again.");
    // A due refresh ends in the same exception type as a needed sign-in, but carries the failure
    // along as its cause.
    if (user.NeedsRefresh()) {
        std::runtime_error failure("the identity provider's refresh is not available in this build");
        logger.Error("StartWithRefreshTokenAuthAsync exception: ", failure);
        throw ReAuthRequiredException("Please log in again.", std::make_exception_ptr(failure));
    }
    co_return;
}

std::optional<std::string> CognitoAPI::GetFederatedAuthURL(UserAuthData::AuthType) {
    return std::nullopt;
}

Engine::Task<void> CognitoAPI::FinishFederatedAuthAsync(std::string) {
    NotBuilt("Federated sign-in");
    co_return;
}

void CognitoAPI::UpdateUser(const AuthSession& session, bool refreshing, const std::string& userId,
                            const std::string& deviceKey) {
    // Built aside because the old record is still read: its registered flag carries over, and its
    // refresh expiry goes into UpdateTokens.
    UserAuthData next(userId);
    next.IsSignedUp = true;
    next.IsConfirmed = true;
    next.IsRegistered = user.IsRegistered;
    next.UpdateTokens(session, refreshing, user.RefreshExpirationTime);
    next.DeviceKey = deviceKey;
    user = next;
    user.Save();
}

}  // namespace Quorvel::Common::Services
