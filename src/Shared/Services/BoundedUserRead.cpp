/*
 * Reads the player's record within a time bound and, apart from that, sorts a failed request by
 * whether the server may have acted on it.
 */
#include "src/Shared/Services/BoundedUserRead.h"

#include "engine/core/Cancellation.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/JsonReadException.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Services/TaskExtensions.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

Engine::Task<std::optional<Networking::NWUser>> ReadUserWithin(std::shared_ptr<Networking::INetworkApi> api,
                                                               int boundMs, const char* after) {
    static const Utils::Logger log{std::string("BoundedUserRead")};
    try {
        // A time-out, a refusal and a broken reply all arrive as exceptions, so the one catch
        // below turns each of them into an empty result.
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

bool AnswerInDoubt(const std::exception_ptr& failure) {
    if (!failure) return false;
    try {
        std::rethrow_exception(failure);
    } catch (const Engine::OperationCanceledException&) {
        return false;
    } catch (const Networking::NetworkException& e) {
        // An error code is the server's own verdict, so it settles the matter before the status is
        // looked at, even beside a 5xx.
        if (e.ErrCode() != Networking::ErrCode::None) return false;
        const int status = e.StatusCode();
        // Without an error code, 404 gives false, while 408, 503 and a status of 0 give true.
        return !(status >= 400 && status <= 499 && status != 408);
    } catch (const Networking::JsonReadException&) {
        // A reply that could not be read: the server acted on what it read.
        return true;
    } catch (...) {
        // Anything else came before or without a verdict of the server.
        return false;
    }
}

}  // namespace Quorvel::Common::Services
