/*
 * Marks the user registered through the sign-in service once registration has succeeded, or does
 * nothing when the service locator has none.
 */
#include "src/Shared/Networking/Requests/RegisterRequest.h"

#include "src/Shared/Networking/IAuthService.h"
#include "src/Shared/ServiceLocator.h"

namespace Quorvel::Common::Networking::Requests {

Engine::Task<void> RegisterRequest::OnRequestSuccessAsync(NWUser) {
    if (auto auth = Services::ServiceLocator::Get<Services::IAuthService>()) auth->SetUserRegistered();
    return Engine::CompletedTask();
}

}  // namespace Quorvel::Common::Networking::Requests
