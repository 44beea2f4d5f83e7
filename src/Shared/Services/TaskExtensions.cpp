/*
 * Looks the scope service up once and keeps it; a lookup that finds nothing is repeated on the
 * next call.
 */
#include "src/Shared/Services/TaskExtensions.h"

#include "src/Shared/ServiceLocator.h"

namespace Quorvel::Common::Utils {

std::shared_ptr<Services::IScopedExecutionService> TaskExtensions::ScopedExecutionService() {
    if (!scopedExecutionService) {
        scopedExecutionService = Services::ServiceLocator::Get<Services::IScopedExecutionService>();
    }
    return scopedExecutionService;
}

}  // namespace Quorvel::Common::Utils
