/*
 * Looks up the source under the request's run-time class and passes on its answer; a class without
 * a source gets a default-made MockApiResponse.
 */
#include "src/Shared/Networking/MockData/BaseMockProvider.h"

#include "src/Shared/Networking/MockData/MockApiResponse.h"

namespace Quorvel::Common::Networking::MockData {

std::shared_ptr<IMockResponse> BaseMockProvider::GetDataForRequest(const Requests::IApiRequest<>& request) {
    auto it = data.find(typeid(request));
    if (it == data.end()) return std::make_shared<MockApiResponse>();
    return it->second->GetData(request.MockDataKeys());
}

}  // namespace Quorvel::Common::Networking::MockData
