#pragma once
// ISpecialEventsReader: the reads of special events that the bars make (the
// grouped lists, and all of them in one sequence). The bars take
// the reader bound in the service locator (the app binds one over the
// special-events service at start-up). Without one there are no events to
// show.

#include <memory>

#include "engine/core/Task.h"
#include "src/Shared/List.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Networking/Records/NWSpecialEventsData.h"

namespace Quorvel::Common::Views::Bars {

class ISpecialEventsReader {
public:
    virtual ~ISpecialEventsReader() = default;
    virtual Engine::Task<Networking::NWSpecialEventsData> GetAllSpecialEvents(bool force) = 0;
    // The current events, then the last ones, then the next ones.
    virtual Engine::Task<Quorvel::List<Networking::NWSpecialEvent>> GetCurrentAndLastSpecialEvents() = 0;

    // The bound reader, or one that knows no events.
    static std::shared_ptr<ISpecialEventsReader> Resolve();
};

class NoSpecialEventsReader final : public ISpecialEventsReader {
public:
    Engine::Task<Networking::NWSpecialEventsData> GetAllSpecialEvents(bool force) override;
    Engine::Task<Quorvel::List<Networking::NWSpecialEvent>> GetCurrentAndLastSpecialEvents() override;
};

}  // namespace Quorvel::Common::Views::Bars
