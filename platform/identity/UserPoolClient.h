#pragma once
// UserPoolClient: the identity provider's user-pool operations over its JSON
// protocol. Every call is a POST of a JSON object to the endpoint with
//     Content-Type: application/x-amz-json-1.1
//     X-Amz-Target: AWSCognitoIdentityProviderService.<Operation>
// answered by a JSON object; an error is a 4xx/5xx answer whose object holds
// "__type" and "message". Failures throw UserPoolException (Refused or
// Unavailable). Every call is bounded by the client's time-out.
//
// Nothing of a request or an answer is logged here: both carry phone numbers,
// codes and tokens.

#include <boost/json.hpp>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Task.h"

namespace Platform::Identity {

struct AuthenticationResult {
    std::string AccessToken;
    std::string IdToken;
    std::string RefreshToken;  // empty when the answer carries none (a refresh)
    std::string TokenType;
    int ExpiresIn = 0;
    std::optional<std::string> NewDeviceKey;
};

// The answer of InitiateAuth and RespondToAuthChallenge: either a challenge
// (name, session, parameters) or an authentication result.
struct AuthResponse {
    std::optional<std::string> ChallengeName;
    std::optional<std::string> Session;
    std::map<std::string, std::string> ChallengeParameters;
    std::optional<AuthenticationResult> Result;
};

class UserPoolClient {
public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    using Parameters = std::map<std::string, std::string>;

    static constexpr const char* CONTENT_TYPE = "application/x-amz-json-1.1";
    static constexpr const char* TARGET_PREFIX = "AWSCognitoIdentityProviderService.";
    // The provider's regional endpoint; "{region}" stands for the pool's region.
    static constexpr const char* DEFAULT_ENDPOINT = "https://cognito-idp.{region}.amazonaws.com/";

    UserPoolClient(std::string endpoint, double timeoutSeconds);

    // The pool's region: its id up to the first "_" (the whole id without one).
    static std::string RegionOf(const std::string& userPoolId);
    // The endpoint setting with "{region}" replaced by the pool's region.
    static std::string EndpointFor(const std::string& endpointSetting, const std::string& userPoolId);

    const std::string& Endpoint() const { return endpoint; }
    // The "Date" header of the last answer (the provider's clock), as sent.
    const std::optional<std::string>& LastAnswerDate() const { return lastAnswerDate; }

    Engine::Task<void> SignUp(const std::string& clientId, const std::string& username,
                              const std::string& password, const Attributes& attributes);
    Engine::Task<AuthResponse> InitiateAuth(const std::string& authFlow, const std::string& clientId,
                                            const Parameters& authParameters,
                                            const Parameters& clientMetadata);
    Engine::Task<AuthResponse> RespondToAuthChallenge(const std::string& clientId,
                                                      const std::string& challengeName,
                                                      const std::string& session,
                                                      const Parameters& challengeResponses);
    Engine::Task<void> RevokeToken(const std::string& clientId, const std::string& token);

    // One call: the operation's answer object, or UserPoolException.
    Engine::Task<boost::json::object> Call(const std::string& operation, const boost::json::object& body);

private:
    static AuthResponse ReadAuthResponse(const boost::json::object& answer);

    std::string endpoint;
    double timeoutSeconds;
    std::optional<std::string> lastAnswerDate;
};

}  // namespace Platform::Identity
