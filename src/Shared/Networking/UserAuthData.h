#pragma once
// UserAuthData: the player's sign-in state (who signed in and how, the
// identity provider's tokens and their expiry times), kept under "userAuthData"
// in the platform's protected storage.
//
// Times are UTC instants. Each time also remembers how it was written
// (UTC, local or unspecified), because the stored form keeps that: the empty
// record's earliest time is written without a zone, as "0001-01-01T00:00:00".
// Nothing here ever logs a token, the phone number or the e-mail.

#include <optional>
#include <string>

#include "engine/core/DateTime.h"

namespace Quorvel::Common::Services {

// The identity provider's session handed over after a sign-in or refresh.
struct AuthSession {
    std::string IdToken;
    std::string AccessToken;
    std::string RefreshToken;
    Engine::DateTime ExpirationTime;  // of the access token
    Engine::DateTime IssuedTime;
};

class UserAuthData {
public:
    enum class AuthType { Unknown = 0, Phone = 1, Google = 2, SignInWithApple = 3, Facebook = 4 };
    enum class TimeKind { Unspecified = 0, Utc = 1, Local = 2 };

    static constexpr const char* SAVE_KEY = "userAuthData";
    static constexpr int REFRESH_PERIOD = 30;  // seconds before expiry

    UserAuthData() = default;
    explicit UserAuthData(std::string phoneNumber);

    std::optional<std::string> PhoneNumber;
    std::optional<std::string> Email;
    bool IsSignedUp = false;
    bool IsConfirmed = false;
    bool IsRegistered = false;
    std::optional<std::string> IdToken;
    std::optional<std::string> AccessToken;
    std::optional<std::string> RefreshToken;
    Engine::DateTime RefreshExpirationTime = Engine::DateTime::MinValue;
    Engine::DateTime IssuedTime = Engine::DateTime::MinValue;
    Engine::DateTime RefreshedTime = Engine::DateTime::MinValue;
    std::optional<std::string> AuthenticatingSessionId;
    std::optional<std::string> DeviceKey;
    AuthType Type = AuthType::Unknown;

    Engine::DateTime AccessExpirationTime() const { return accessExpirationTime_; }
    // Also moves the refresh moment to 30 s before `t` (or the earliest time).
    void SetAccessExpirationTime(Engine::DateTime t, TimeKind kind = TimeKind::Utc);
    Engine::DateTime AccessRefreshTime() const { return accessRefreshTime_; }

    // Due REFRESH_PERIOD before the access token's expiry by either of two
    // counts: the device's clock against the expiry, or the token's lifetime
    // (expiry less issue time, both the provider's) from when this device
    // received it: on the steady clock within this run, on the device's
    // clock (RefreshedTime) for a record restored from storage. The second
    // holds when the device's clock is behind the provider's.
    bool NeedsRefresh() const;
    // Logs a warning each time it is true.
    bool NeedsReAuth() const;
    bool WillNeedReAuthSoon() const;
    bool IsAuthenticated() const { return !NeedsReAuth(); }
    bool IsAuthenticating() const { return AuthenticatingSessionId.has_value(); }

    void UpdateTokens(const AuthSession& session, bool refreshing, Engine::DateTime refreshExpirationTime);
    void Save() const;
    // Nothing stored: a new empty record. A stored text that is not a JSON
    // object of this record throws std::runtime_error.
    static UserAuthData Restore();

    std::string ToJsonText() const;
    static UserAuthData FromJsonText(const std::string& text);

private:
    Engine::DateTime accessExpirationTime_ = Engine::DateTime::MinValue;
    Engine::DateTime accessRefreshTime_ = Engine::DateTime::MinValue;
    TimeKind accessExpirationKind_ = TimeKind::Unspecified;
    TimeKind refreshExpirationKind_ = TimeKind::Unspecified;
    TimeKind issuedKind_ = TimeKind::Unspecified;
    TimeKind refreshedKind_ = TimeKind::Unspecified;
    // Time::RealtimeSinceStartup when UpdateTokens took the tokens; this run
    // only, never stored.
    std::optional<double> accessReceivedAt_;
};

}  // namespace Quorvel::Common::Services
