#pragma once
// Uploads the user's profile picture to the game server as a multipart form
// with one file part: field "file", file name "profilepic.jpg", type
// "image/jpg". An own-server request (API headers, time-out, token check); the
// reply is the user record.

#include <cstdint>
#include <memory>
#include <vector>

#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class ProfilePictureRequest : public PostRequest<NWUser, std::vector<std::uint8_t>> {
public:
    explicit ProfilePictureRequest(std::vector<std::uint8_t> payload) {
        requestData = std::make_shared<std::vector<std::uint8_t>>(std::move(payload));
    }

    void SetAdditionalRequestData(Engine::WebRequest&) override {}

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::PROFILE_PICTURE; }

    std::shared_ptr<Engine::WebRequest> CreateWebRequestInternal(const std::string& host) override {
        url = ConstructFullURL(host, Path());
        Engine::MultipartForm form;
        const std::vector<std::uint8_t> empty;
        const auto& bytes = requestData ? *requestData : empty;
        form.AddFile("file", std::string(bytes.begin(), bytes.end()), "profilepic.jpg", "image/jpg");
        return std::make_shared<Engine::WebRequest>(Engine::WebRequest::PostMultipart(*url, std::move(form)));
    }
};

}  // namespace Quorvel::Common::Networking::Requests
