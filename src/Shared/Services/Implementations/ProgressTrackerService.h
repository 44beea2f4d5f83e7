#pragma once
// ProgressTrackerService: Progress trackers of goals (not built yet: it does nothing).

#include "src/Shared/Services/IProgressTrackerService.h"

namespace Quorvel::Common::Services {

class ProgressTrackerService final : public IProgressTrackerService {
public:
};

}  // namespace Quorvel::Common::Services
