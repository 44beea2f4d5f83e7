#pragma once
// Always the one canned text it was made with (placeholders filled per lookup).

#include <memory>
#include <string>

#include "src/Shared/Networking/MockData/MockApiResponse.h"

namespace Quorvel::Common::Networking::MockData {

class SingleMockDataSource : public IMockDataSource {
public:
    explicit SingleMockDataSource(std::string data) : data(std::move(data)) {}

    std::shared_ptr<IMockResponse> GetData(const std::optional<Requests::MockKeys>&) override {
        auto response = std::make_shared<MockApiResponse>();
        response->SetResponse(data);
        response->SetMockDataFound(true);
        return response;
    }

private:
    std::string data;
};

}  // namespace Quorvel::Common::Networking::MockData
