#pragma once
// ProgressTrackerService: Progress trackers of goals (filled by its own issue).

#include "src/Shared/Services/IProgressTrackerService.h"

namespace Quorvel::Common::Services {

class ProgressTrackerService final : public IProgressTrackerService {
public:
};

}  // namespace Quorvel::Common::Services
