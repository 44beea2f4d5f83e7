#pragma once
// BaseMockProvider: answers whole requests by their exact run-time class (type
// arguments included; a subclass of a registered class is not matched) from
// the source registered for it, handing the source the request's mock data
// keys as they stand. An unregistered class is not found.

#include <map>
#include <memory>
#include <typeindex>

#include "src/Shared/Networking/MockData/IMockResponse.h"

namespace Quorvel::Common::Networking::MockData {

class BaseMockProvider : public IMockProvider {
public:
    std::shared_ptr<IMockResponse> GetDataForRequest(const Requests::IApiRequest<>& request) override;

protected:
    BaseMockProvider() = default;

    template <typename TRequest>
    void Register(std::shared_ptr<IMockDataSource> source) {
        data[typeid(TRequest)] = std::move(source);
    }

    std::map<std::type_index, std::shared_ptr<IMockDataSource>> data;
};

}  // namespace Quorvel::Common::Networking::MockData
