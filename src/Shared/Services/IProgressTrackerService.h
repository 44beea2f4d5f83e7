#pragma once
// IProgressTrackerService: Progress trackers of goals.

namespace Quorvel::Common::Services {

class IProgressTrackerService {
public:
    virtual ~IProgressTrackerService() = default;
};

}  // namespace Quorvel::Common::Services
