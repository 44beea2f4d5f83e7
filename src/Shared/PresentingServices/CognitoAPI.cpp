/*
 * Signs players in by phone code or through a hosted login, checks the tokens that come back,
 * keeps them in the stored record "user" and refreshes them when they run out. Both ways meet in
 * VerifiedSession, which lets no token reach the record before DecodeToken has passed it, and in
 * UpdateUser, which writes the record. Calls that wait on the network note recordGeneration before
 * they start and test it with Owns afterwards; sign-in and sign-out move it on, so a late answer
 * stores nothing. Init must run first, as it sets the endpoint, issuer and time-out the other
 * calls use.
 */
#include "src/Shared/PresentingServices/CognitoAPI.h"

#include <cstdio>
#include <stdexcept>

#include "engine/core/Cancellation.h"
#include "engine/core/DateTime.h"
#include "engine/core/Runtime.h"
#include "platform/identity/SecureRandom.h"
#include "platform/identity/UserPoolException.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Networking/AuthUnavailableException.h"
#include "src/Shared/Networking/ClockSkewException.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/ReAuthRequiredException.h"
#include "src/Shared/Networking/Requests/OAuthCodeToTokenRequest.h"
#include "src/Shared/Networking/Requests/OAuthGetKeys.h"
#include "src/Shared/Networking/Requests/OAuthRefreshTokenRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Utils/ConversionUtils.h"
#include "src/Shared/Utils/Extensions.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"

namespace Quorvel::Common::Services {
namespace {

namespace json = boost::json;
using Platform::Identity::UserPoolClient;
using Platform::Identity::UserPoolException;
using AuthType = UserAuthData::AuthType;

constexpr const char* REAUTH_MESSAGE = "Please log in again.";

// An exception_ptr can't be inspected directly, so the failure is thrown again here to reach its
// type. Something not derived from std::exception still leaves a line in the log.
void LogError(const Utils::Logger& logger, const std::string& prefix, std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        logger.Error(prefix, e);
    } catch (...) {
        logger.Error(prefix + "an unknown exception");
    }
}

// The provider's status for a failed call; 0 when it gave no answer or the
// failure was not a call's.
int StatusOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const UserPoolException& e) {
        return e.StatusCode();
    } catch (const Networking::NetworkException& e) {
        return e.StatusCode();
    } catch (...) {
        return 0;
    }
}

// True when the provider answered and said no. Anything else (no answer, a
// time-out, a 5xx, throttling, an answer that fails its checks) is not a
// refusal.
bool IsRefusal(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const UserPoolException& e) {
        return e.IsRefusal();
    } catch (const Networking::NetworkException& e) {
        const int s = e.StatusCode();
        // 408 (time-out) and 429 (throttling) lie in the 4xx range but say nothing about the
        // credentials. So 400 and 401 are refusals, while 408, 429 and 503 are not, and the player
        // isn't asked to log in again because of them.
        return s >= 400 && s < 500 && s != 408 && s != 429;
    } catch (...) {
        return false;
    }
}

// True when the provider could not be asked or could not decide: no answer,
// a time-out, a 5xx, throttling, an answer that cannot be read. Such an
// outage is expected now and then; it is no fault of the client's.
bool IsOutage(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const UserPoolException& e) {
        return !e.IsRefusal();
    } catch (const AuthUnavailableException&) {
        return true;
    } catch (const ClockSkewException&) {
        return true;  // the device's clock, not the client
    } catch (const Networking::NetworkException&) {
        return !IsRefusal(failure);
    } catch (...) {
        return false;
    }
}

// What CheckAndRefreshTokens throws for a failed refresh. The message is the
// player's; the failure itself stays inside (and in the log).
[[noreturn]] void ThrowRefreshFailure(std::exception_ptr failure) {
    // This split decides what the player faces: a refusal means the stored tokens are of no more
    // use and asks for a new login, anything else is reported as a provider that can't be reached
    // and leaves the record in place for a later try.
    if (IsRefusal(failure)) throw ReAuthRequiredException(REAUTH_MESSAGE, failure);
    std::string message = CognitoAPI::PROVIDER_UNAVAILABLE_MESSAGE;
    try {
        // A wrong device clock brings its own message, which tells the player more than the
        // general text. The empty handler below keeps the general text for other failures.
        std::rethrow_exception(failure);
    } catch (const ClockSkewException& e) {
        message = e.Message();
    } catch (...) {
    }
    throw AuthUnavailableException(message, StatusOf(failure), failure);
}

// A failed call of the phone sign-in, as the player is to read it: a
// refusal with the provider's own message (without the operation and the
// error type), an outage with the plain unavailable text. The error type
// and the status stay on the exception for the callers.
[[noreturn]] void ThrowForPlayer(std::exception_ptr failure) {
    // An exception of a type that neither handler names passes through unchanged, so control
    // doesn't come back to the caller in that case either.
    try {
        std::rethrow_exception(failure);
    } catch (const UserPoolException& e) {
        if (!e.IsRefusal()) {
            throw UserPoolException(e.GetKind(), e.Type(), CognitoAPI::PROVIDER_UNAVAILABLE_MESSAGE,
                                    e.StatusCode());
        }
        std::string message = e.what();
        // The text up to and including the error type is cut off. With type "CodeMismatch", the
        // message "Respond: CodeMismatch: Wrong code" becomes "Wrong code". Without a type the cut
        // is made after the first ": ", and a message that lacks the marker stays whole.
        const std::string marker = e.Type().empty() ? std::string(": ") : e.Type() + ": ";
        if (const auto at = message.find(marker); at != std::string::npos)
            message.erase(0, at + marker.size());
        if (message.empty()) message = "The sign-in was refused. Please try again.";
        throw UserPoolException(e.GetKind(), e.Type(), message, e.StatusCode());
    } catch (const Networking::NetworkException& e) {
        if (IsRefusal(failure)) throw;
        throw AuthUnavailableException(CognitoAPI::PROVIDER_UNAVAILABLE_MESSAGE, e.StatusCode(), failure);
    }
}

// An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT"); nothing for another form.
std::optional<Engine::DateTime> ParseHttpDate(const std::string& text) {
    static constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char weekday[4] = {}, month[4] = {}, zone[4] = {};
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    // All eight fields must be read, which turns away other date layouts. The weekday is read to
    // get past it but isn't compared with the date.
    if (std::sscanf(text.c_str(), "%3s, %d %3s %d %d:%d:%d %3s", weekday, &day, month, &year, &hour, &minute,
                    &second, zone) != 8 ||
        std::string(zone) != "GMT")
        return std::nullopt;
    for (int m = 0; m < 12; ++m) {
        if (std::string(month) != MONTHS[m]) continue;
        try {
            // The month table counts from 0 and FromParts from 1, so "Nov" at index 10 becomes
            // month 11. Parts that FromParts rejects by throwing give nothing instead of an error,
            // since a bad date header is no reason to fail a sign-in.
            return Engine::DateTime::FromParts(year, m + 1, day, hour, minute, second);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// These names are more than log text: GetFederatedAuthURL puts them into the login address as the
// chosen provider, so changing one changes the request.
const char* AuthTypeName(AuthType type) {
    switch (type) {
        case AuthType::Phone:
            return "Phone";
        case AuthType::Google:
            return "Google";
        case AuthType::SignInWithApple:
            return "SignInWithApple";
        case AuthType::Facebook:
            return "Facebook";
        default:
            return "Unknown";
    }
}

bool IsFederated(AuthType type) {
    return type == AuthType::Google || type == AuthType::SignInWithApple || type == AuthType::Facebook;
}

// A claim that is missing or isn't a string comes back as empty text, which then fails the
// comparison with a non-empty expected value.
std::string ClaimText(const json::object& claims, const char* name) {
    const auto* v = claims.if_contains(name);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

// The JSON parser may hold a number as signed, unsigned or floating point, so the three kinds are
// taken one by one. A fraction is cut off: 1700000000.9 gives 1700000000. An unsigned value too
// large for the signed result gives nothing.
std::optional<std::int64_t> ClaimSeconds(const json::object& claims, const char* name) {
    const auto* v = claims.if_contains(name);
    if (!v) return std::nullopt;
    if (v->is_int64()) return v->as_int64();
    if (v->is_uint64() && v->as_uint64() < static_cast<std::uint64_t>(INT64_MAX)) return v->as_uint64();
    if (v->is_double()) return static_cast<std::int64_t>(v->as_double());
    return std::nullopt;
}

// A query component decoded as an OAuth redirect encodes it (form
// encoding: "%XX" and "+" for a blank); nothing for a broken escape.
std::optional<std::string> FormDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            auto hex = [](char h) -> int {
                if (h >= '0' && h <= '9') return h - '0';
                if (h >= 'a' && h <= 'f') return h - 'a' + 10;
                if (h >= 'A' && h <= 'F') return h - 'A' + 10;
                return -1;
            };
            // Two more characters must follow the percent sign. In "a%4" the sign is at index 1
            // and 1 + 2 reaches the size of 3, so the text is refused; in "%41" 0 + 2 is below 3
            // and the escape is read.
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // For "%2B" this is 2 * 16 + 11 = 43, the code of "+". An escaped plus therefore stays
            // a plus, while a bare one has become a blank above.
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Awaits a request through the pipeline, bounded: past the time-out the
// request is cancelled and the wait ends as "no answer".
template <typename TRequest>
auto SendBounded(std::shared_ptr<TRequest> request, int timeoutSeconds, const char* member)
    -> Engine::Task<typename TRequest::Response> {
    auto api = ServiceLocator::Get<Networking::INetworkApi>();
    if (!api) throw AuthUnavailableException("No network service is bound", 0);
    // The request runs as a task of its own and the timer's token ends just the wait for it. That
    // is why the request has to be cancelled separately after a time-out.
    auto done = Engine::Start(api->ExecuteRequest(request, member, __FILE__, __LINE__));
    Engine::CancellationTokenSource timer;
    timer.CancelAfter(timeoutSeconds * 1000);
    bool timedOut = false;
    try {
        co_return co_await done.Wait(timer.Token());
    } catch (const Engine::OperationCanceledException&) {
        // A cancellation can also come from the request itself. It is passed on as a cancellation
        // when the request has ended or the timer hasn't fired; otherwise it was the time-out,
        // which is reported as an unavailable provider.
        if (done.IsCompleted() || !timer.Token().IsCancellationRequested()) throw;
        timedOut = true;
    }
    if (timedOut) request->CancelRequest();
    throw AuthUnavailableException(std::string(member) + ": no answer from the identity provider within " +
                                       std::to_string(timeoutSeconds) + " s",
                                   0);
}

}  // namespace

// ---- set-up ----------------------------------------------------------------

void CognitoAPI::Init(const ApplicationConfigData& configData) {
    userPoolId = configData.UserPoolId;
    appClientId = configData.AppClientId;
    URLScheme = configData.UrlScheme + "://";
    // A zero or negative setting would make calls time out at once or not make sense, so it
    // becomes 30 seconds.
    timeoutSeconds = configData.SecondsRequestTimeout > 0 ? configData.SecondsRequestTimeout : 30;
    auto* appConfig = Config::ApplicationConfig::Instance();
    allowPlainHttp = appConfig && appConfig->GetServerConfig() == Config::ServerConfig::LOCAL;

    endpoint = UserPoolClient::EndpointFor(configData.IdentityProviderUrl, userPoolId);
    // The endpoint must end in a slash here: the next line drops that last character and joins the
    // pool id with a slash of its own. DecodeToken compares the result with the token's "iss"
    // claim letter by letter, so a doubled or missing slash would reject the pool's own tokens.
    if (endpoint.empty() || endpoint.back() != '/') endpoint += '/';
    issuer = endpoint.substr(0, endpoint.size() - 1) + "/" + userPoolId;
    // The key set lives at the endpoint + pool id; the key-set request puts
    // the region between a prefix and a suffix of the host.
    const std::string region = UserPoolClient::RegionOf(userPoolId);
    // The last occurrence of the region is taken as the split point. An empty region would be
    // "found" at the end of the text, so it is ruled out separately.
    if (const auto at = endpoint.rfind(region); !region.empty() && at != std::string::npos) {
        Networking::Requests::OAuthGetKeys::SetKeySetHost(endpoint.substr(0, at),
                                                          endpoint.substr(at + region.size()));
    } else {
        logger.Error(
            "The identity provider's address does not name the pool's region; its key set cannot be found");
    }

    try {
        user = UserAuthData::Restore();
    } catch (const std::exception& e) {
        // A damaged stored record is dropped: the player signs in again
        // instead of the start-up stopping here.
        logger.Warn("Discarding the stored sign-in state, which cannot be read: {0}", e.what());
        ResetUser();
    }
    // The empty argument makes UpdateCognitoUser take the number from the record just restored.
    if (user.Type == AuthType::Phone) UpdateCognitoUser("");
}

// A search with rfind from position 0 is a test of the beginning of the text. Plain http passes
// just on the LOCAL configuration; other addresses end in an exception, so callers need no result
// to look at.
void CognitoAPI::CheckTransport(const std::string& url) const {
    if (url.rfind("https://", 0) == 0) return;
    if (allowPlainHttp && url.rfind("http://", 0) == 0) return;
    throw std::runtime_error("The identity provider's address must use https on this stack");
}

// Callers get a new client for their call, so the answer date StartLoginAsync reads from it
// belongs to that call. The address check can throw, which is why callers ask for the client
// inside their try blocks.
UserPoolClient CognitoAPI::Client() const {
    CheckTransport(endpoint);
    return UserPoolClient(endpoint, timeoutSeconds);
}

// The user object is rebuilt just when the number differs, which keeps the session it holds for
// the same number. The pointer returned leads into cognitoUser and is no longer valid after
// ResetUser; it is null when no number is known and no user was made before.
CognitoAPI::CognitoUser* CognitoAPI::UpdateCognitoUser(const std::string& phoneNumber) {
    const std::string number = phoneNumber.empty() ? user.PhoneNumber.value_or("") : phoneNumber;
    if (!number.empty() && (!cognitoUser || cognitoUser->UserName != number))
        cognitoUser = GetCognitoUser(number);
    return cognitoUser ? &*cognitoUser : nullptr;
}

std::string CognitoAPI::GenerateRandomPassword() {
    using Platform::Identity::SecureRandom;
    auto pick = [](std::string_view set) {
        return set[SecureRandom::Below(static_cast<std::uint32_t>(set.size()))];
    };
    std::string password;
    // One character from each set comes first, so each kind of character is present whatever the
    // random draws give. Four more from sets picked at random follow, which makes the length the
    // number of sets plus 4.
    for (const auto& set : randomCharSets) password.push_back(pick(set));
    for (int i = 0; i < 4; ++i)
        password.push_back(pick(randomCharSets[SecureRandom::Below(randomCharSets.size())]));
    return password;
}

Platform::Identity::Bytes CognitoAPI::Base64UrlDecode(std::string_view input) {
    return Platform::Identity::Base64UrlDecode(input);
}

// ---- the record's owner -------------------------------------------------------

std::uint64_t CognitoAPI::ReplaceUser(UserAuthData next) {
    // Moving the generation on is what makes calls already under way lose: they noted the earlier
    // number and Owns tells them so after their wait. Replacing the record without this would let
    // a late answer overwrite it.
    ++recordGeneration;
    user = std::move(next);
    user.Save();
    return recordGeneration;
}

void CognitoAPI::RevokeLate(std::string refreshToken) {
    if (refreshToken.empty()) return;
    try {
        // The lambda captures nothing and takes what it needs as arguments, because those are kept
        // with the running coroutine while captures would be gone once the lambda object is. The
        // outer try is for Client(), which can throw before the coroutine starts.
        Engine::Spawn([](UserPoolClient client, std::string clientId, std::string token,
                         Utils::Logger log) -> Engine::Task<void> {
            try {
                co_await client.RevokeToken(clientId, token);
            } catch (const std::exception& e) {
                log.Warn("The refresh token of a late answer could not be revoked: {0}", e.what());
            }
        }(Client(), appClientId, std::move(refreshToken), logger));
    } catch (const std::exception& e) {
        logger.Warn("The refresh token of a late answer could not be revoked: {0}", e.what());
    }
}

void CognitoAPI::NoteProviderClock(const std::optional<std::string>& dateHeader) {
    if (!dateHeader) return;
    // The provider's time is stored together with the running time since start-up, which doesn't
    // jump when the player changes the device's clock. A date that can't be read leaves the
    // earlier reading in place.
    if (auto at = ParseHttpDate(*dateHeader))
        providerClock = ProviderClock{*at, Engine::Time::RealtimeSinceStartup()};
}

void CognitoAPI::CheckClock() const {
    if (!providerClock) return;
    // The provider's time is carried forward by the time passed since the reading. If it said
    // 12:00:00 at 50 s and it is now 170 s, the provider is at 12:02:00; a device showing 12:12:00
    // gives a skew of 600. A positive skew means the device is ahead, and both directions are held
    // to the same leeway.
    const Engine::DateTime providerNow =
        providerClock->providerTime +
        Engine::TimeSpan::FromSeconds(Engine::Time::RealtimeSinceStartup() - providerClock->realtime);
    const auto skew = static_cast<std::int64_t>((Engine::DateTime::UtcNow() - providerNow).TotalSeconds());
    if (skew > CLOCK_LEEWAY_SECONDS || skew < -CLOCK_LEEWAY_SECONDS) throw ClockSkewException(skew);
}

void CognitoAPI::LogFailure(const std::string& prefix, std::exception_ptr failure) const {
    if (IsOutage(failure)) {
        // Expected now and then: a warning, and no crash report.
        logger.Warn("{0}{1}", prefix, Utils::Extensions::GetMessage(failure));
    } else {
        LogError(logger, prefix, failure);
    }
}

// ---- phone sign-in -----------------------------------------------------------

Engine::Task<void> CognitoAPI::SignUpAsync(std::string phoneNumber) {
    const std::string number = Utils::ConversionUtils::FormatE164PhoneNumber(phoneNumber);
    const std::uint64_t owner = recordGeneration;
    std::exception_ptr failure;
    try {
        UserPoolClient::Attributes attributes;
        attributes.emplace_back("phone_number", number);
        auto client = Client();
        // The random password isn't kept: the sign-in that follows answers a challenge with a code
        // and has no use for it.
        co_await client.SignUp(appClientId, number, GenerateRandomPassword(), attributes);
    } catch (const UserPoolException& e) {
        // An existing player signs in.
        if (e.Type() != "UsernameExistsException") failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    // The failure is carried out of the try block and turned into the player's wording here, after
    // the one accepted error, an existing user name, has been let through.
    if (failure) ThrowForPlayer(failure);
    if (!Owns(owner)) throw Engine::OperationCanceledException("The sign-in was left before it started");
    UserAuthData next(number);
    next.IsSignedUp = true;
    next.IsConfirmed = true;
    ReplaceUser(std::move(next));
    UpdateCognitoUser(number);
    // StartLoginAsync notes the generation afresh, so the ReplaceUser above doesn't make it lose
    // its own ownership test.
    co_await StartLoginAsync(number);
}

Engine::Task<void> CognitoAPI::StartLoginAsync(std::string phoneNumber) {
    const std::string number = Utils::ConversionUtils::FormatE164PhoneNumber(phoneNumber);
    const std::uint64_t owner = recordGeneration;
    // The new user is built on the side and put in place after the ownership test below, so a
    // sign-in that was left doesn't disturb the user object of a later one.
    CognitoUser next = GetCognitoUser(number);
    UserPoolClient::Parameters parameters;
    parameters["USERNAME"] = number;
    const UserPoolClient::Parameters none;
    Platform::Identity::AuthResponse response;
    std::exception_ptr failure;
    try {
        auto client = Client();
        response = co_await client.InitiateAuth("CUSTOM_AUTH", appClientId, parameters, none);
        NoteProviderClock(client.LastAnswerDate());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) ThrowForPlayer(failure);
    logger.Info("StartWithCustomAuthAsync completed");
    // Two starts can overlap. If both noted generation 5, the first to finish moves it to 6
    // through ReplaceUser, and the second stops here without touching the record.
    if (!Owns(owner)) throw Engine::OperationCanceledException("The sign-in was left before it started");
    cognitoUser = std::move(next);
    // Both parts are needed to go on: FinishLoginAsync answers this kind of challenge and has to
    // send the session along with the code.
    if (response.ChallengeName.value_or("") != CUSTOM_CHALLENGE || !response.Session) {
        logger.Error("Error in StartLoginAsync: ChallengeName={0}",
                     response.ChallengeName.value_or("(none)"));
        throw std::runtime_error("Unexpected result for custom authentication");
    }
    // The record starts from scratch with just the number, so tokens of an earlier sign-in don't
    // stay next to the waiting session.
    UserAuthData record(number);
    record.IsSignedUp = true;
    record.IsConfirmed = true;
    record.AuthenticatingSessionId = response.Session;
    ReplaceUser(std::move(record));
}

Engine::Task<std::optional<std::string>> CognitoAPI::FinishLoginAsync(std::string code) {
    // StartLoginAsync must have stored a session and a number before this call. A call without
    // them is an error in the program, not a refused code, hence the different exception type.
    if (!user.IsAuthenticating() || !user.PhoneNumber)
        throw std::logic_error("No sign-in is waiting for a code");
    // A clock the tokens could not be checked with is told before the code
    // goes out, so the code is still good once the clock is right.
    CheckClock();
    const std::uint64_t owner = recordGeneration;
    const std::string number = *user.PhoneNumber;
    UpdateCognitoUser(number);
    UserPoolClient::Parameters answer;
    answer["USERNAME"] = number;
    answer["ANSWER"] = code;
    Platform::Identity::AuthResponse response;
    std::exception_ptr failure;
    try {
        auto client = Client();
        response = co_await client.RespondToAuthChallenge(appClientId, CUSTOM_CHALLENGE,
                                                          *user.AuthenticatingSessionId, answer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) ThrowForPlayer(failure);
    logger.Info("RespondToCustomAuthAsync completed");
    if (!Owns(owner)) {
        // The player went back, or signed out, while the code was checked.
        if (response.Result) RevokeLate(response.Result->RefreshToken);
        throw Engine::OperationCanceledException("The code check was left");
    }
    // An answer without tokens leaves the record as it was. The caller gets nothing once the alert
    // has been closed, which tells this case apart from the failures that throw.
    if (!response.Result) {
        logger.Error("Error in response to auth challenge process");
        co_await ShowAlertAsync("Error!", "Could not authenticate!");
        co_return std::nullopt;
    }
    // This call puts a new record in place of "user", so the lines after it work on the new one.
    // The session id is removed because the challenge has been answered.
    co_await UpdateIfAuthenticated(response, false, number, owner);
    user.IsSignedUp = true;
    user.IsConfirmed = true;
    user.AuthenticatingSessionId.reset();
    user.Save();
    co_return user.AccessToken;
}

Engine::Task<void> CognitoAPI::UpdateIfAuthenticated(const Platform::Identity::AuthResponse& response,
                                                     bool refreshing, std::optional<std::string> phoneNumber,
                                                     std::uint64_t owner) {
    if (!response.Result) co_return;
    const auto r = *response.Result;
    AuthSession session;
    std::exception_ptr failure;
    try {
        // The phone sign-in takes nothing from the ID token's claims, so it passes null for them;
        // the token is checked all the same.
        session = co_await VerifiedSession(r.AccessToken, r.IdToken, r.RefreshToken, nullptr);
    } catch (...) {
        failure = std::current_exception();
    }
    // On a refresh the token may be the stored one, which RefreshTokensPhone fills in when the
    // answer brings none. Revoking it here would sign the player out because a check failed, for
    // example over a clock.
    if (failure) {
        // A sign-in's tokens that are not stored are not left live either.
        if (!refreshing) RevokeLate(r.RefreshToken);
        std::rethrow_exception(failure);
    }
    // Here the token is revoked for a refresh as well, since the record it belonged to has been
    // replaced and nobody would use it again.
    if (!Owns(owner)) {
        RevokeLate(r.RefreshToken);
        throw Engine::OperationCanceledException("The sign-in record changed while its tokens were checked");
    }
    if (cognitoUser) cognitoUser->Session = session;
    UpdateUser(session, refreshing, phoneNumber, r.NewDeviceKey);
}

void CognitoAPI::UpdateUser(const AuthSession& session, bool refreshing,
                            const std::optional<std::string>& userId,
                            const std::optional<std::string>& deviceKey) {
    // The registration flag and the refresh token's expiry are read from the old record before it
    // is replaced, because the new one is built without them.
    const bool registered = user.IsRegistered;
    const Engine::DateTime refreshExpiry = user.RefreshExpirationTime;
    // Without a number the record starts as a phone record; UpdateUserFromOAuthTokens sets the
    // real type and the email right after this method returns.
    UserAuthData next = userId ? UserAuthData(*userId) : [] {
        UserAuthData d;
        d.Type = AuthType::Phone;
        return d;
    }();
    next.IsSignedUp = true;
    next.IsConfirmed = true;
    next.IsRegistered = registered;
    next.UpdateTokens(session, refreshing, refreshExpiry);
    // A refresh whose answer names no device key clears the stored one here, so RefreshTokensPhone
    // keeps a copy and puts it back.
    next.DeviceKey = deviceKey;
    // A new sign-in's record: a refresh of the old one still running loses.
    if (!refreshing) ++recordGeneration;
    user = std::move(next);
    user.Save();
}

// The generation stays the same here, so a refresh under way still counts. It doesn't lose the
// flag either, as UpdateUser reads it at the moment it writes the new record.
void CognitoAPI::SetUserRegistered() {
    user.IsRegistered = true;
    user.Save();
}

Engine::Task<void> CognitoAPI::LogoutAsync() {
    // Both values are taken before ResetUser empties the record; afterwards there would be no
    // token left to revoke.
    const bool revoke = user.IsAuthenticated() && user.RefreshToken && !user.RefreshToken->empty();
    const std::string refreshToken = revoke ? *user.RefreshToken : std::string();
    // The record goes first: a refresh or a code check still running finds
    // it moved on and stores nothing.
    ResetUser();
    if (!revoke) co_return;
    std::exception_ptr failure;
    try {
        auto client = Client();
        co_await client.RevokeToken(appClientId, refreshToken);
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed revocation is logged and not thrown, because the player is signed out on this
    // device already.
    if (failure) LogFailure("Error logging out: ", failure);
}

// The provider's clock reading goes too, so the next sign-in is judged by a fresh one. Saving the
// empty record makes the sign-out last over a restart.
void CognitoAPI::ResetUser() {
    ++recordGeneration;
    user = UserAuthData();
    user.Save();
    cognitoUser.reset();
    providerClock.reset();
}

// ---- the token check ---------------------------------------------------------

Engine::Task<void> CognitoAPI::CheckAndRefreshTokens() {
    // The order matters: a record that needs a new login is refused before a refresh is tried, and
    // one whose tokens are still good returns without touching the network.
    if (user.NeedsReAuth()) throw ReAuthRequiredException(REAUTH_MESSAGE);
    if (!user.NeedsRefresh()) co_return;
    // One refresh at a time: a caller that asks while one runs shares it
    // (and its failure), unless that one refreshes a record since replaced.
    if (!refreshInFlight || refreshInFlight->IsCompleted() || refreshGeneration != recordGeneration) {
        // A refresh leaves the generation unchanged, so callers during its run find an equal
        // number and share it. If it began at 7 and a sign-in has since made it 8, the next caller
        // starts a refresh of its own.
        refreshGeneration = recordGeneration;
        refreshInFlight = Engine::Start(RunRefresh());
    }
    // The handle is copied because refreshInFlight may be set to a newer refresh while this caller
    // is still waiting for the older one.
    auto shared = *refreshInFlight;
    co_await shared;
}

// Types other than Phone take the second branch; RefreshTokensOAuth returns at once for one that
// isn't federated.
Engine::Task<void> CognitoAPI::RunRefresh() {
    if (user.Type == AuthType::Phone) {
        co_await RefreshTokensPhone();
    } else {
        co_await RefreshTokensOAuth();
    }
}

Engine::Task<void> CognitoAPI::RefreshTokensPhone() {
    if (!user.NeedsRefresh() || !user.PhoneNumber || user.PhoneNumber->empty()) co_return;
    const std::uint64_t owner = recordGeneration;
    CognitoUser* provider = UpdateCognitoUser(*user.PhoneNumber);
    // A user object without a session takes over the record's tokens, so the two agree before the
    // refresh begins.
    if (provider && !provider->Session) {
        provider->Session =
            AuthSession{user.IdToken.value_or(""), user.AccessToken.value_or(""),
                        user.RefreshToken.value_or(""), user.AccessExpirationTime(), user.IssuedTime};
    }
    // The token is copied before the wait, for use in the request and again when the answer brings
    // none. An empty one can't be refreshed with, so the player is sent to log in without asking
    // the provider.
    const std::string storedRefreshToken = user.RefreshToken.value_or("");
    if (storedRefreshToken.empty()) {
        // Neither the number nor a token goes into the line.
        logger.Error(
            "Error in RefreshTokensPhone",
            std::runtime_error("Refresh token is null:\nUser.AccessToken present: " +
                               std::string(user.AccessToken ? "True" : "False") +
                               "\nIssuedTime: " + user.IssuedTime.ToIso8601() +
                               "\nAccessExpirationTime: " + user.AccessExpirationTime().ToIso8601()));
        throw ReAuthRequiredException(REAUTH_MESSAGE);
    }
    UserPoolClient::Parameters parameters;
    parameters["REFRESH_TOKEN"] = storedRefreshToken;
    if (user.DeviceKey && !user.DeviceKey->empty()) parameters["DEVICE_KEY"] = *user.DeviceKey;
    const std::optional<std::string> phoneNumber = user.PhoneNumber;

    std::exception_ptr failure;
    try {
        auto client = Client();
        const UserPoolClient::Parameters none;
        auto response = co_await client.InitiateAuth("REFRESH_TOKEN_AUTH", appClientId, parameters, none);
        // The provider does not hand out a new refresh token on a refresh.
        if (response.Result && response.Result->RefreshToken.empty())
            response.Result->RefreshToken = storedRefreshToken;
        if (!response.Result) throw std::runtime_error("The refresh came back without tokens");
        // UpdateIfAuthenticated replaces the device key with the answer's, which may be absent.
        // The copy restores the old one, so the next refresh can send it again.
        const std::optional<std::string> deviceKey = user.DeviceKey;
        co_await UpdateIfAuthenticated(response, true, phoneNumber, owner);
        if (!user.DeviceKey) user.DeviceKey = deviceKey;
        user.Save();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    // Signed out (or signed in anew) meanwhile: this refresh has nothing to keep.
    if (!Owns(owner)) throw ReAuthRequiredException(REAUTH_MESSAGE);
    // The full failure goes to the log first; what is thrown next carries wording meant for the
    // player.
    LogFailure("StartWithRefreshTokenAuthAsync exception: ", failure);
    ThrowRefreshFailure(failure);
}

// ---- federated sign-in ------------------------------------------------------

std::optional<std::string> CognitoAPI::UserPoolTokenUrl() {
    const auto& base = StateData::AppData.UserPoolOAuthUrl;
    if (!base || base->empty()) return std::nullopt;
    return *base + "/oauth2/token";
}

// Yields nothing when the app data has no login address, but throws when the address fails the
// transport check. Each call makes a new state value, so a redirect belonging to a login page
// opened earlier no longer matches.
std::optional<std::string> CognitoAPI::GetFederatedAuthURL(AuthType authType) {
    const auto& base = StateData::AppData.UserPoolOAuthUrl;
    if (!base || base->empty()) {
        logger.Error("GetFederatedAuthURL: the app data names no hosted login");
        return std::nullopt;
    }
    CheckTransport(*base);
    std::string url = FEDERATED_FULL_URL_FORMAT;
    auto fill = [&url](const std::string& slot, const std::string& value) {
        // Just the first occurrence of a slot is replaced, and a slot missing from the format is
        // passed over.
        if (auto at = url.find(slot); at != std::string::npos) url.replace(at, slot.size(), value);
    };
    fill("{0}", *base);
    fill("{1}", AuthTypeName(authType));
    fill("{2}", URLScheme);
    fill("{3}", appClientId);
    // The redirect must bring this value back: a code that arrives with any
    // other state was not asked for by this sign-in.
    pendingState = Platform::Identity::SecureRandom::Hex(16);
    url += "&state=" + pendingState;
    pendingAuthType = authType;
    return url;
}

std::optional<std::string> CognitoAPI::CodeFromRedirect(const std::string& redirectUrl,
                                                        const std::string& expectedState) {
    // With no sign-in pending the expected state is empty. Without this test a redirect with
    // "state=" would match it.
    if (expectedState.empty()) return std::nullopt;
    const auto question = redirectUrl.find('?');
    if (question == std::string::npos) return std::nullopt;
    std::string_view query(redirectUrl);
    query.remove_prefix(question + 1);
    // The fragment isn't part of the query and would otherwise stick to the last value. From
    // "code=ab%2Fc&state=9f#x" the loop reads the code "ab/c" and the state "9f".
    if (auto hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
    std::optional<std::string> code, state;
    while (!query.empty()) {
        // When no "&" is left, substr takes the rest of the text and the query becomes empty,
        // which ends the loop. Empty pairs and names without "=" are skipped.
        const auto amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos) continue;
        auto name = FormDecode(pair.substr(0, eq));
        auto value = FormDecode(pair.substr(eq + 1));
        // A broken escape refuses the whole redirect, even in a parameter that isn't used here.
        if (!name || !value) return std::nullopt;
        // A parameter given twice is a forged or broken redirect.
        if (*name == "code") {
            if (code) return std::nullopt;
            code = std::move(value);
        } else if (*name == "state") {
            if (state) return std::nullopt;
            state = std::move(value);
        }
    }
    if (!code || code->empty() || !state || *state != expectedState) return std::nullopt;
    return code;
}

// The pending state isn't cleared here, so the same redirect can pass again until
// FinishFederatedAuthAsync ends. That method's in-flight flag takes care of the repeat.
std::optional<std::string> CognitoAPI::ReadFederatedRedirect(const std::string& redirectUrl) {
    auto code = CodeFromRedirect(redirectUrl, pendingState);
    if (!code) logger.Warn("Ignoring a sign-in redirect without a code of the pending sign-in");
    return code;
}

Engine::Task<void> CognitoAPI::FinishFederatedAuthAsync(std::string code) {
    // A code is exchanged once: the same redirect delivered again while its
    // exchange runs is not a second sign-in.
    if (exchangeInFlight) {
        logger.Info("Ignoring a second redirect while the sign-in's code is being exchanged");
        co_return;
    }
    // The flag is set before the first wait, so a second delivery that comes in during the
    // exchange already finds it.
    exchangeInFlight = true;
    const std::uint64_t owner = recordGeneration;
    std::exception_ptr failure;
    try {
        const auto tokenUrl = UserPoolTokenUrl();
        if (!tokenUrl) throw std::runtime_error("The app data names no token endpoint");
        CheckTransport(*tokenUrl);
        auto request = std::make_shared<Networking::Requests::OAuthCodeToTokenRequest>(
            *tokenUrl, code, appClientId, URLScheme);
        // A code is good for one exchange: a second try could only fail.
        request->SetMaxAttempts(1);
        auto reply = co_await SendBounded(request, timeoutSeconds, "FinishFederatedAuthAsync");
        co_await UpdateUserFromOAuthTokens(reply, false, pendingAuthType, owner);
        // The flag is cleared before the callback runs, so a handler that reacts to the success
        // finds the exchange finished.
        exchangeInFlight = false;
        if (FederatedSignInSuccess) FederatedSignInSuccess();
    } catch (...) {
        failure = std::current_exception();
    }
    // Failed exchanges pass through here too. Clearing the state makes a later delivery of the
    // same redirect fail the match in CodeFromRedirect, and a new attempt needs a new login
    // address.
    exchangeInFlight = false;
    pendingAuthType = AuthType::Unknown;
    pendingState.clear();
    if (!failure) co_return;
    if (Utils::Extensions::IsCancellation(failure)) {
        // The player left the sign-in while its code was exchanged.
        logger.Info("The federated sign-in was left during its exchange");
        co_return;
    }
    LogFailure("Could not exchange Auth Code for Tokens: ", failure);
    // The callback comes before the alert, so its listener doesn't wait for the player to close
    // the dialog.
    if (FederatedSignInFailure) FederatedSignInFailure();
    co_await ShowOAuthErrorAsync("finish", failure);
}

Engine::Task<void> CognitoAPI::RefreshTokensOAuth() {
    if (!user.NeedsRefresh() || !IsFederated(user.Type)) co_return;
    const std::uint64_t owner = recordGeneration;
    std::exception_ptr failure;
    try {
        const auto tokenUrl = UserPoolTokenUrl();
        if (!tokenUrl) throw std::runtime_error("The app data names no token endpoint");
        CheckTransport(*tokenUrl);
        const std::string storedRefreshToken = user.RefreshToken.value_or("");
        auto request = std::make_shared<Networking::Requests::OAuthRefreshTokenRequest>(
            *tokenUrl, storedRefreshToken, appClientId);
        auto reply = co_await SendBounded(request, timeoutSeconds, "RefreshTokensOAuth");
        // When the reply brings no refresh token the one just used stays in force. Without this
        // the new record would hold an empty token and the next refresh would fail.
        if (!reply.RefreshToken || reply.RefreshToken->empty()) reply.RefreshToken = storedRefreshToken;
        co_await UpdateUserFromOAuthTokens(reply, true, user.Type, owner);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    // Signed out (or signed in anew) meanwhile: this refresh has nothing to keep.
    if (!Owns(owner)) throw ReAuthRequiredException(REAUTH_MESSAGE);
    LogFailure("Could not Refresh OAuth Token: ", failure);
    // The alert is not awaited: the request that asked fails now instead of
    // waiting for the player to close it. One alert at a time, however many
    // requests fail meanwhile.
    if (!refreshAlertShowing) {
        refreshAlertShowing = true;
        Engine::Spawn([](CognitoAPI* self, std::exception_ptr failure) -> Engine::Task<void> {
            std::exception_ptr alertFailure;
            try {
                co_await self->ShowOAuthErrorAsync("refresh", failure);
            } catch (...) {
                alertFailure = std::current_exception();
            }
            // The flag is cleared before a failure of the alert is thrown on, otherwise one failed
            // alert would keep later ones from showing. The coroutine holds a plain pointer, so
            // this object has to outlive the dialog.
            self->refreshAlertShowing = false;
            if (alertFailure) std::rethrow_exception(alertFailure);
        }(this, failure));
    }
    ThrowRefreshFailure(failure);
}

Engine::Task<void> CognitoAPI::UpdateUserFromOAuthTokens(Networking::NWOAuthTokenResponse response,
                                                         bool refreshing, AuthType authType,
                                                         std::uint64_t owner) {
    json::object idClaims;
    const std::string refreshToken = response.RefreshToken.value_or("");
    AuthSession session;
    std::exception_ptr failure;
    try {
        session = co_await VerifiedSession(response.AccessToken.value_or(""), response.IdToken.value_or(""),
                                           refreshToken, &idClaims);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A sign-in's tokens that are not stored are not left live either.
        if (!refreshing) RevokeLate(refreshToken);
        std::rethrow_exception(failure);
    }
    if (!Owns(owner)) {
        RevokeLate(refreshToken);
        throw Engine::OperationCanceledException("The sign-in record changed while its tokens were checked");
    }
    // UpdateUser builds and saves a phone record without a number; the type and email set below
    // complete it, and the second save stores them.
    UpdateUser(session, refreshing, std::nullopt, std::nullopt);
    if (!IsFederated(authType)) {
        logger.Error("UpdateUserFromOAuthTokens error! ",
                     std::runtime_error(std::string("Bad authType: ") + AuthTypeName(authType) + "!"));
    }
    user.Type = authType;
    const auto* email = idClaims.if_contains("email");
    // The email comes from the checked ID token, not from the reply. A claim that is missing or
    // isn't a string clears the address.
    user.Email = email && email->is_string() ? std::optional<std::string>(std::string(email->as_string()))
                                             : std::nullopt;
    user.Save();
}

// ---- token checks ------------------------------------------------------------

Engine::Task<AuthSession> CognitoAPI::VerifiedSession(std::string accessToken, std::string idToken,
                                                      std::string refreshToken, json::object* idClaims) {
    // Both tokens must pass before a session exists, so a good access token with a bad ID token
    // gives nothing. The session's issue and expiry times come from the access token.
    const json::object access = co_await DecodeToken(accessToken, TokenUse::Access);
    json::object id = co_await DecodeToken(idToken, TokenUse::Id);
    const auto issued = ClaimSeconds(access, "iat");
    const auto expires = ClaimSeconds(access, "exp");
    if (!issued || !expires) throw Platform::Identity::TokenException("the access token has no iat or exp");
    // The claims are handed over after the last check, so a caller's object is left untouched when
    // something throws.
    if (idClaims) *idClaims = std::move(id);
    co_return AuthSession{idToken, accessToken, refreshToken, Engine::DateTime::FromUnixSeconds(*expires),
                          Engine::DateTime::FromUnixSeconds(*issued)};
}

Engine::Task<void> CognitoAPI::FetchKeys() {
    CheckTransport(Networking::Requests::OAuthGetKeys::KeySetURL(userPoolId));
    auto request = std::make_shared<Networking::Requests::OAuthGetKeys>(userPoolId);
    // The key set is replaced once the answer has arrived; a failed fetch throws first and leaves
    // the earlier set in use.
    jwks = co_await SendBounded(request, timeoutSeconds, "DecodeToken");
}

Engine::Task<json::object> CognitoAPI::DecodeToken(std::string encodedToken, TokenUse use) {
    using Platform::Identity::TokenException;
    const auto token = Platform::Identity::SignedToken::Parse(encodedToken);
    const std::string kid = token.KeyId();
    // The search runs anew on each call because a fetch replaces the set. The pointer it returns
    // leads into jwks and must not be kept across a fetch.
    auto findKey = [&]() -> const Networking::NWOAuthGetKeysResponse::Key* {
        if (!jwks || !jwks->Keys) return nullptr;
        for (const auto& key : jwks->Keys)
            if (key.Kid && *key.Kid == kid) return &key;
        return nullptr;
    };
    bool fetched = false;
    // A set that was fetched just now isn't fetched again when it lacks the key. An older cached
    // set gets one more fetch, so one token costs at most one fetch here.
    if (!jwks || !jwks->Keys.Any()) {
        co_await FetchKeys();
        fetched = true;
    }
    if (!findKey() && !fetched) {
        // The pool may have rotated its keys since the set was fetched: one
        // more fetch, no more.
        co_await FetchKeys();
    }
    const auto* key = findKey();
    if (!key) throw TokenException("the token's key id is not in the pool's key set");
    // A key that names no type is taken as RSA; one that names another type or lacks its modulus
    // or exponent is refused.
    if (key->Kty.value_or("RSA") != "RSA" || !key->N || !key->E)
        throw TokenException("the pool's key for the token is not an RSA key");
    // The signature is checked before the claims are read, so the tests below work on what the
    // pool signed.
    if (!token.VerifyRs256(Base64UrlDecode(*key->N), Base64UrlDecode(*key->E)))
        throw TokenException("the token's signature does not verify");

    const auto& claims = token.Payload;
    const auto expires = ClaimSeconds(claims, "exp");
    if (!expires) throw TokenException("the token has no expiry");
    const Engine::DateTime now = Engine::DateTime::UtcNow();
    // With a leeway of L seconds, a token that expires at 1000 still passes at 999 + L and is
    // expired at 1000 + L.
    if (Engine::DateTime::FromUnixSeconds(*expires) + Engine::TimeSpan::FromSeconds(CLOCK_LEEWAY_SECONDS) <=
        now) {
        // The provider has just issued this token: expired already, it says
        // that this device's clock runs ahead.
        if (const auto issued = ClaimSeconds(claims, "iat"))
            throw ClockSkewException(now.UnixSeconds() - *issued);
        throw TokenException("the token has expired");
    }
    if (ClaimText(claims, "iss") != issuer) throw TokenException("the token was issued by another pool");
    const char* expectedUse = use == TokenUse::Access ? "access" : "id";
    if (ClaimText(claims, "token_use") != expectedUse)
        throw TokenException(std::string("the token is not an ") + expectedUse + " token");
    // The two kinds of token name the app in different claims. An "aud" given as a list isn't a
    // string, so ClaimText returns empty text for it and the token doesn't match.
    const char* audienceClaim = use == TokenUse::Access ? "client_id" : "aud";
    if (ClaimText(claims, audienceClaim) != appClientId) throw TokenException("the token is for another app");
    co_return claims;
}

// ---- alerts ----------------------------------------------------------------

Engine::Task<void> CognitoAPI::ShowOAuthErrorAsync(std::string context, std::exception_ptr failure) {
    std::string body = "Could not " + context + " authentication";
    // A clock that is off is the one failure the player can mend: say so.
    try {
        // A null failure isn't thrown, since rethrowing one isn't allowed; the general text is
        // then shown. The context word completes the sentence, as in "Could not refresh
        // authentication".
        if (failure) std::rethrow_exception(failure);
    } catch (const ClockSkewException& e) {
        body = e.Message();
    } catch (...) {
    }
    co_await ShowAlertAsync("Uh oh!", body);
}

Engine::Task<void> CognitoAPI::ShowAlertAsync(std::string title, std::string body) {
    auto dialogs = ServiceLocator::Get<Views::DialogManager>();
    // Without a dialog manager the alert is skipped and callers go on at once; otherwise they wait
    // here until the dialog call finishes.
    if (!dialogs) co_return;
    const std::vector<std::string> labels{Views::DialogManager::OK_LABEL};
    co_await dialogs->ShowAlertAsync(title, body, labels);
}

}  // namespace Quorvel::Common::Services
