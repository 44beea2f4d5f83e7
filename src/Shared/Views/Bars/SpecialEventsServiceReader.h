#pragma once
// SpecialEventsServiceReader: the bars' reads of special events, answered by
// the special-events service bound in the service locator (none bound: no
// events).

#include "src/Shared/Views/Bars/SpecialEventsReader.h"

namespace Quorvel::Common::Views::Bars {

class SpecialEventsServiceReader final : public ISpecialEventsReader {
public:
    Engine::Task<Networking::NWSpecialEventsData> GetAllSpecialEvents(bool force) override;
    Engine::Task<Quorvel::List<Networking::NWSpecialEvent>> GetCurrentAndLastSpecialEvents() override;
};

}  // namespace Quorvel::Common::Views::Bars
