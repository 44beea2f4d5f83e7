#pragma once
// SpecialEventsService: reads and actions on special events and tournaments
// (filled by its own issue).

namespace Quorvel::Common::Services {

class SpecialEventsService {
public:
    SpecialEventsService() = default;
};

}  // namespace Quorvel::Common::Services
