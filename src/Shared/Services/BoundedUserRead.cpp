#include "src/Shared/Services/BoundedUserRead.h"

#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Services/TaskExtensions.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

Engine::Task<std::optional<Networking::NWUser>> ReadUserWithin(std::shared_ptr<Networking::INetworkApi> api,
                                                               int boundMs, const char* after) {
    static const Utils::Logger log{std::string("BoundedUserRead")};
    try {
        co_return co_await Utils::TaskExtensions::WithWaitCancellation(
            api->ExecuteRequest(std::make_shared<Networking::Requests::GetUserRequest>(
                                    Networking::NWUserProjection::standard),
                                "ReadUserWithin", __FILE__, __LINE__),
            {}, boundMs);
    } catch (...) {
        log.Warn("Could not read the user after {0}", after);
    }
    co_return std::nullopt;
}

}  // namespace Quorvel::Common::Services
