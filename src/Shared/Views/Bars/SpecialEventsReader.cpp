#include "src/Shared/Views/Bars/SpecialEventsReader.h"

#include <stdexcept>

#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/Implementations/SharedValueService.h"

namespace Quorvel::Common::Views::Bars {

using Services::ServiceLocator;

std::shared_ptr<ISpecialEventsReader> ISpecialEventsReader::Resolve() {
    if (auto bound = ServiceLocator::Get<ISpecialEventsReader>()) return bound;
    return std::make_shared<SharedValueSpecialEventsReader>();
}

Engine::Task<Networking::NWSpecialEventsData> SharedValueSpecialEventsReader::GetAllSpecialEvents(
    bool force) {
    auto shared = ServiceLocator::Get<Services::SharedValueService>();
    if (!shared) throw std::runtime_error("No shared value service to read the special events from");
    co_return co_await shared->Get<Networking::NWSpecialEventsData>(
        Services::SharedValueKeys::SPECIAL_EVENTS(), force);
}

Engine::Task<Quorvel::List<Networking::NWSpecialEvent>>
SharedValueSpecialEventsReader::GetCurrentAndLastSpecialEvents() {
    Networking::NWSpecialEventsData data = co_await GetAllSpecialEvents(false);
    Quorvel::List<Networking::NWSpecialEvent> events;
    for (const auto& e : data.Current) events.Add(e);
    for (const auto& e : data.Last) events.Add(e);
    co_return events;
}

}  // namespace Quorvel::Common::Views::Bars
