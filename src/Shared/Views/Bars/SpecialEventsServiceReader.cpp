/*
 * Forwards both reads to the special-events service, looked up anew on each call, so a service
 * bound after start-up is picked up by the next read.
 */
#include "src/Shared/Views/Bars/SpecialEventsServiceReader.h"

#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"

namespace Quorvel::Common::Views::Bars {

Engine::Task<Networking::NWSpecialEventsData> SpecialEventsServiceReader::GetAllSpecialEvents(bool force) {
    auto service = Services::ServiceLocator::Get<Services::SpecialEventsService>();
    if (!service) {
        // A missing service is no error here: the caller gets a record in its reset state and can
        // read it as usual.
        Networking::NWSpecialEventsData none{};
        none.ResetState();
        co_return none;
    }
    auto read = service->GetAllSpecialEvents(force);
    co_return co_await std::move(read);
}

Engine::Task<Quorvel::List<Networking::NWSpecialEvent>>
SpecialEventsServiceReader::GetCurrentAndLastSpecialEvents() {
    auto service = Services::ServiceLocator::Get<Services::SpecialEventsService>();
    if (!service) co_return Quorvel::List<Networking::NWSpecialEvent>::Empty();
    auto read = service->GetCurrentAndLastSpecialEvents();
    co_return co_await std::move(read);
}

}  // namespace Quorvel::Common::Views::Bars
