#pragma once
// Always the texture at one resource path (loaded when the answer is read).

#include <memory>
#include <string>

#include "src/Shared/Networking/MockData/MockResourceAssetResponse.h"

namespace Quorvel::Common::Networking::MockData {

class SingleMockImageSource : public IMockDataSource {
public:
    explicit SingleMockImageSource(std::string path) : path(std::move(path)) {}

    std::shared_ptr<IMockResponse> GetData(const std::optional<Requests::MockKeys>&) override {
        auto response = std::make_shared<MockResourceAssetResponse>();
        response->SetMockDataFound(true);
        response->Path = path;
        return response;
    }

private:
    std::string path;
};

}  // namespace Quorvel::Common::Networking::MockData
