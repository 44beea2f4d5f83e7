#pragma once
// The result of one mock lookup: whether data was found, and the canned value
// (a whole server reply text as std::string, or an asset such as a texture
// handle). Not found is a response object of its own, never a null pointer.
//
// IMockDataSource picks a response from a request's mock data keys (absent
// keys are possible) or from the tutorial's state; IMockProvider answers whole
// requests by their class.

#include <any>
#include <memory>
#include <optional>

#include "src/Shared/Networking/Requests/IApiRequest.h"
#include "src/Shared/Networking/Requests/MockKey.h"

namespace Quorvel::Common::Networking::MockData {

class IMockResponse {
public:
    virtual ~IMockResponse() = default;
    virtual bool MockDataFound() const = 0;
    virtual std::any Response() const = 0;
};

class IMockDataSource {
public:
    virtual ~IMockDataSource() = default;
    virtual std::shared_ptr<IMockResponse> GetData(const std::optional<Requests::MockKeys>& args) = 0;
};

class IMockProvider {
public:
    virtual ~IMockProvider() = default;
    virtual std::shared_ptr<IMockResponse> GetDataForRequest(const Requests::IApiRequest<>& request) = 0;
};

}  // namespace Quorvel::Common::Networking::MockData
