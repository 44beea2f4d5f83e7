#pragma once
// Helpers of the request tests: build a request's web request for a host the
// way the pipeline does (CreateWebRequest, then SetAdditionalRequestData) and
// read back what would be sent.

#include <memory>
#include <optional>
#include <string>

#include "src/Shared/Networking/Requests/IApiRequest.h"

namespace RequestTests {

inline constexpr const char* HOST = "https://api.example.test/v2";

struct Built {
    std::string method;
    std::string url;
    std::optional<std::string> body;
    std::optional<std::string> contentType;
    std::shared_ptr<Engine::WebRequest> www;
};

inline Built Build(Quorvel::Common::Networking::Requests::IApiRequest<>& request,
                   const std::string& host = HOST) {
    Built b;
    b.www = request.CreateWebRequest(host);
    request.SetAdditionalRequestData(*b.www);
    b.method = b.www->Method();
    b.url = b.www->Url();
    if (const std::string* raw = b.www->RawBodyBytes()) b.body = *raw;
    b.contentType = b.www->GetRequestHeader("Content-Type");
    return b;
}

}  // namespace RequestTests
