/*
 * Builds the session-opening request and brings the local sign-in state into line with its
 * outcome.
 */
#include "src/Shared/Networking/Requests/SessionStartRequest.h"

#include "src/Shared/Networking/IAuthService.h"
#include "src/Shared/Networking/Requests/QueryValue.h"
#include "src/Shared/ServiceLocator.h"

namespace Quorvel::Common::Networking::Requests {

SessionStartRequest::SessionStartRequest(NWUserProjection projection) {
    queryParams.Set("projection", QueryValue(projection));
    // Left null, this pointer would make the POST go out with an empty body and no Content-Type.
    requestData = std::make_shared<NullNetworkObject>();
}

Engine::Task<void> SessionStartRequest::OnRequestSuccessAsync(NWUser) {
    if (auto auth = Services::ServiceLocator::Get<Services::IAuthService>()) auth->SetUserRegistered();
    return Engine::CompletedTask();
}

Engine::Task<void> SessionStartRequest::OnRequestFailureAsync(NWError error) {
    // Any other status, such as 500, leaves the sign-in state untouched here.
    if (error.StatusCode == 401) {
        if (auto auth = Services::ServiceLocator::Get<Services::IAuthService>()) co_await auth->LogoutAsync();
    }
}

}  // namespace Quorvel::Common::Networking::Requests
