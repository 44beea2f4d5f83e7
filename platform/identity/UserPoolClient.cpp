/*
 * Turns user-pool operations into JSON POSTs and their answers into structs or exceptions. Each
 * operation method builds a body and awaits Call, which sends it, sorts failures into Refused or
 * Unavailable and hands back the answer object; the two sign-in methods pass that on to
 * ReadAuthResponse. The client's one changing field is lastAnswerDate, overwritten by each reply,
 * so with overlapping calls it belongs to whichever finished last. Call uses the client and its
 * operation name again after suspending, so both must outlive the task.
 */
#include "platform/identity/UserPoolClient.h"

#include "engine/net/WebRequest.h"
#include "platform/identity/UserPoolException.h"

namespace Platform::Identity {
namespace {

namespace json = boost::json;
using Kind = UserPoolException::Kind;

constexpr const char* REGION_PLACEHOLDER = "{region}";
constexpr std::size_t MAX_ANSWER_BYTES = 256 * 1024;

json::object ToObject(const UserPoolClient::Parameters& parameters) {
    json::object o;
    for (const auto& [name, value] : parameters) o[name] = value;
    return o;
}

std::string Text(const json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

// Unlike Text, this keeps a missing field apart from one sent as an empty string.
std::optional<std::string> OptionalText(const json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    if (!v || !v->is_string()) return std::nullopt;
    return std::string(v->as_string());
}

// A text of the answer without control characters: a NUL would cut the
// exception's message short, the others have no place in a type or a message.
std::string Printable(std::string text) {
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    return text;
}

// "com.example#NotAuthorizedException" and "NotAuthorizedException:" name the same type.
std::string ShortType(std::string type) {
    // The namespace goes first, so a colon inside it cannot cut the name:
    // "a:b#UserNotFoundException:x" gives "UserNotFoundException".
    if (auto hash = type.rfind('#'); hash != std::string::npos) type.erase(0, hash + 1);
    if (auto colon = type.find(':'); colon != std::string::npos) type.erase(colon);
    return type;
}

// Error types that say "not now" rather than "no".
bool IsTransientType(const std::string& type) {
    // Call treats these as Unavailable even on a 4xx status, so a throttled sign-in is not
    // mistaken for a wrong code.
    return type == "InternalErrorException" || type == "TooManyRequestsException" ||
           type == "ServiceUnavailableException" || type == "ThrottlingException";
}

}  // namespace

// A time-out of zero, below zero or NaN becomes 30 seconds, so a call is not left without a bound.
UserPoolClient::UserPoolClient(std::string endpoint_, double timeoutSeconds_)
    : endpoint(std::move(endpoint_)), timeoutSeconds(timeoutSeconds_ > 0 ? timeoutSeconds_ : 30) {}

std::string UserPoolClient::RegionOf(const std::string& userPoolId) {
    // "eu-west-1_AbC" gives "eu-west-1"; without an underscore find returns npos and substr takes
    // the whole id.
    return userPoolId.substr(0, userPoolId.find('_'));
}

std::string UserPoolClient::EndpointFor(const std::string& endpointSetting, const std::string& userPoolId) {
    std::string url = endpointSetting.empty() ? std::string(DEFAULT_ENDPOINT) : endpointSetting;
    const std::string region = RegionOf(userPoolId);
    const std::string placeholder = REGION_PLACEHOLDER;
    // The search resumes behind the inserted region, so text just put in is not searched again and
    // the loop ends even if the region holds the placeholder itself. An address without the
    // placeholder comes back unchanged.
    for (auto at = url.find(placeholder); at != std::string::npos;
         at = url.find(placeholder, at + region.size()))
        url.replace(at, placeholder.size(), region);
    return url;
}

Engine::Task<json::object> UserPoolClient::Call(const std::string& operation, const json::object& body) {
    auto www = Engine::WebRequest::Post(endpoint, json::serialize(body), CONTENT_TYPE);
    www.SetRequestHeader("X-Amz-Target", std::string(TARGET_PREFIX) + operation);
    www.SetTimeoutSeconds(timeoutSeconds);
    // The body carries codes, passwords and refresh tokens: it goes to the
    // provider only, never where a redirect points (a 3xx is an error).
    www.SetMaxRedirects(0);
    const Engine::WebResponse reply = co_await www.SendAsync();
    // Taken before any check, so a refusal updates the provider's clock as well as a success does.
    lastAnswerDate = reply.GetResponseHeader("Date");
    const int status = static_cast<int>(reply.status);
    if (status == 0) {
        throw UserPoolException(Kind::Unavailable, "",
                                operation + ": no answer from the identity provider (" + reply.error + ")",
                                0);
    }
    if (reply.body.size() > MAX_ANSWER_BYTES) {
        throw UserPoolException(Kind::Unavailable, "",
                                operation + ": the identity provider's answer is too large", status);
    }
    boost::system::error_code ec;
    json::value parsed = json::parse(reply.body, ec);
    // Points into parsed, and stays null for bad JSON or another type. A success without an object
    // is an error below, while a failed call still gets an exception built from its status, as
    // when a gateway replies with HTML.
    const json::object* answer = !ec && parsed.is_object() ? &parsed.as_object() : nullptr;

    if (reply.IsSuccess()) {
        if (!answer) {
            throw UserPoolException(Kind::Unavailable, "",
                                    operation + ": the identity provider's answer is not a JSON object",
                                    status);
        }
        co_return *answer;
    }
    std::string type, message;
    if (answer) {
        type = ShortType(Printable(Text(*answer, "__type")));
        message = Printable(Text(*answer, "message"));
        if (message.empty()) message = Printable(Text(*answer, "Message"));
    }
    if (message.empty()) message = reply.error.empty() ? "HTTP " + std::to_string(status) : reply.error;
    // Refused needs a 4xx status and a named, lasting error type. A 400 with
    // NotAuthorizedException is Refused; a 400 with TooManyRequestsException, a 403 without a
    // type, a 302 and a 500 are Unavailable, as are 408 and 429 whatever they name.
    const bool refused = status >= 400 && status < 500 && status != 408 && status != 429 && !type.empty() &&
                         !IsTransientType(type);
    throw UserPoolException(refused ? Kind::Refused : Kind::Unavailable, type,
                            operation + (type.empty() ? "" : " " + type) + ": " + message, status);
}

// Reads leniently: a field that is missing or of the wrong type is left out or at its default and
// nothing is thrown, so callers must check which of ChallengeName and Result is set.
AuthResponse UserPoolClient::ReadAuthResponse(const json::object& answer) {
    AuthResponse r;
    r.ChallengeName = OptionalText(answer, "ChallengeName");
    r.Session = OptionalText(answer, "Session");
    if (const auto* p = answer.if_contains("ChallengeParameters"); p && p->is_object()) {
        for (const auto& [name, value] : p->as_object())
            if (value.is_string()) r.ChallengeParameters[std::string(name)] = std::string(value.as_string());
    }
    if (const auto* a = answer.if_contains("AuthenticationResult"); a && a->is_object()) {
        const auto& o = a->as_object();
        AuthenticationResult result;
        result.AccessToken = Text(o, "AccessToken");
        result.IdToken = Text(o, "IdToken");
        result.RefreshToken = Text(o, "RefreshToken");
        result.TokenType = Text(o, "TokenType");
        // An integer such as 3600 is taken; a fraction or a text leaves 0.
        if (const auto* e = o.if_contains("ExpiresIn"); e && e->is_int64())
            result.ExpiresIn = static_cast<int>(e->as_int64());
        if (const auto* d = o.if_contains("NewDeviceMetadata"); d && d->is_object())
            result.NewDeviceKey = OptionalText(d->as_object(), "DeviceKey");
        r.Result = std::move(result);
    }
    return r;
}

Engine::Task<void> UserPoolClient::SignUp(const std::string& clientId, const std::string& username,
                                          const std::string& password, const Attributes& attributes) {
    // An array of Name/Value objects keeps the caller's order and any duplicates, unlike the
    // map-based parameters.
    json::array attrs;
    for (const auto& [name, value] : attributes)
        attrs.push_back(json::object{{"Name", name}, {"Value", value}});
    json::object body{{"ClientId", clientId},
                      {"Username", username},
                      {"Password", password},
                      {"UserAttributes", std::move(attrs)}};
    // The answer is dropped: returning without an exception is the success signal.
    co_await Call("SignUp", body);
}

Engine::Task<AuthResponse> UserPoolClient::InitiateAuth(const std::string& authFlow,
                                                        const std::string& clientId,
                                                        const Parameters& authParameters,
                                                        const Parameters& clientMetadata) {
    json::object body{{"AuthFlow", authFlow},
                      {"ClientId", clientId},
                      {"AuthParameters", ToObject(authParameters)},
                      {"ClientMetadata", ToObject(clientMetadata)}};
    co_return ReadAuthResponse(co_await Call("InitiateAuth", body));
}

Engine::Task<AuthResponse> UserPoolClient::RespondToAuthChallenge(const std::string& clientId,
                                                                  const std::string& challengeName,
                                                                  const std::string& session,
                                                                  const Parameters& challengeResponses) {
    json::object body{{"ClientId", clientId},
                      {"ChallengeName", challengeName},
                      {"Session", session},
                      {"ChallengeResponses", ToObject(challengeResponses)}};
    // The answer may be a further challenge, so a sign-in can take several rounds, each sending
    // the Session of the answer before.
    co_return ReadAuthResponse(co_await Call("RespondToAuthChallenge", body));
}

Engine::Task<void> UserPoolClient::RevokeToken(const std::string& clientId, const std::string& token) {
    json::object body{{"ClientId", clientId}, {"Token", token}};
    co_await Call("RevokeToken", body);
}

}  // namespace Platform::Identity
