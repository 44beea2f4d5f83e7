/*
 * Fetches a user pool's public signing keys. The constructor fixes the full URL from the pool id
 * and the process-wide host parts, and sending uses that URL, not the pipeline's host.
 */
#include "src/Shared/Networking/Requests/OAuthGetKeys.h"

#include "src/Shared/Networking/ObjCustomJsonConverter.h"

namespace Quorvel::Common::Networking::Requests {

namespace {
// A function-local static is built on first use, so static initialization order does not matter.
std::string& HostPrefix() {
    static std::string prefix = OAuthGetKeys::DEFAULT_HOST_PREFIX;
    return prefix;
}
std::string& HostSuffix() {
    static std::string suffix = OAuthGetKeys::DEFAULT_HOST_SUFFIX;
    return suffix;
}
}  // namespace

OAuthGetKeys::OAuthGetKeys(const std::string& userPoolId) {
    url = KeySetURL(userPoolId);
    SetMockDataKeys(MakeMockKeys(url));
}

std::string OAuthGetKeys::KeySetURL(const std::string& userPoolId) {
    // The region is the text before the first underscore: "eu-west-1_Abc" gives "eu-west-1", while
    // the whole id goes into the path. Without an underscore the whole id serves as region.
    const std::string region = userPoolId.substr(0, userPoolId.find('_'));
    return HostPrefix() + region + HostSuffix() + userPoolId + "/.well-known/jwks.json";
}

// Affects only requests constructed afterwards; existing ones keep their URL.
void OAuthGetKeys::SetKeySetHost(std::string prefix, std::string suffix) {
    HostPrefix() = std::move(prefix);
    HostSuffix() = std::move(suffix);
}

NWOAuthGetKeysResponse OAuthGetKeys::ExtractResponseText(std::optional<std::string_view> data) {
    return ObjCustomJsonConverter<NWOAuthGetKeysResponse>::ReadJson(data.value_or(std::string_view()));
}

std::shared_ptr<Engine::WebRequest> OAuthGetKeys::CreateWebRequestInternal(const std::string&) {
    auto www = std::make_shared<Engine::WebRequest>(*url, "GET");
    // The keys that sign-in trusts come from the provider itself: a
    // redirect elsewhere is an error, not another key set.
    www->SetMaxRedirects(0);
    return www;
}

}  // namespace Quorvel::Common::Networking::Requests
