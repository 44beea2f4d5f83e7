/*
 * Supplies a source of special events even when none is bound: the fallback answers with empty
 * data, so callers need no null check.
 */
#include "src/Shared/Views/Bars/SpecialEventsReader.h"

#include "src/Shared/ServiceLocator.h"

namespace Quorvel::Common::Views::Bars {

std::shared_ptr<ISpecialEventsReader> ISpecialEventsReader::Resolve() {
    if (auto bound = Services::ServiceLocator::Get<ISpecialEventsReader>()) return bound;
    // The fallback is not stored, so a reader bound later is picked up by the next call.
    return std::make_shared<NoSpecialEventsReader>();
}

Engine::Task<Networking::NWSpecialEventsData> NoSpecialEventsReader::GetAllSpecialEvents(bool) {
    Networking::NWSpecialEventsData none{};
    none.ResetState();
    co_return none;
}

Engine::Task<Quorvel::List<Networking::NWSpecialEvent>>
NoSpecialEventsReader::GetCurrentAndLastSpecialEvents() {
    co_return Quorvel::List<Networking::NWSpecialEvent>::Empty();
}

}  // namespace Quorvel::Common::Views::Bars
