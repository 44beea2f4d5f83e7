/*
 * Decides at construction whether there is a session to close, and after a sent request signs the
 * user out locally, on success and failure alike.
 */
#include "src/Shared/Networking/Requests/SessionFinishRequest.h"

#include "src/Shared/Networking/IAuthService.h"
#include "src/Shared/ServiceLocator.h"

namespace Quorvel::Common::Networking::Requests {

SessionFinishRequest::SessionFinishRequest() {
    checkAuth = false;
    // A non-null object makes the body go out as JSON; a null pointer would mean an empty body and
    // no Content-Type.
    requestData = std::make_shared<NullNetworkObject>();
    auto auth = Services::ServiceLocator::Get<Services::IAuthService>();
    if (!auth || !auth->User().IsAuthenticated()) CompleteEarly(std::make_shared<NullNetworkObject>());
}

void SessionFinishRequest::CompleteEarly(Response response) {
    earlyResponse = std::move(response);
    isComplete = true;
}

Engine::Task<void> SessionFinishRequest::LogoutIfAuthenticated() {
    auto auth = Services::ServiceLocator::Get<Services::IAuthService>();
    // Checked again here because the sign-in state may have changed since the constructor looked
    // at it.
    if (auth && auth->User().IsAuthenticated()) co_await auth->LogoutAsync();
}

Engine::Task<void> SessionFinishRequest::OnRequestSuccessAsync(Response) {
    return LogoutIfAuthenticated();
}

Engine::Task<void> SessionFinishRequest::OnRequestFailureAsync(NWError) {
    return LogoutIfAuthenticated();
}

}  // namespace Quorvel::Common::Networking::Requests
