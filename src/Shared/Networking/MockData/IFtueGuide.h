#pragma once
// IFtueGuide: what the guide-driven mock sources read of the first-time guide:
// the ids of its steps in order, the index of the current step, and whether
// the guide has been destroyed. The guide binds itself in the service
// container under this interface while it exists.

#include <string>
#include <vector>

namespace Quorvel::Common::Networking::MockData {

class IFtueGuide {
public:
    virtual ~IFtueGuide() = default;
    virtual std::vector<std::string> StepIds() const = 0;
    virtual int StepIndex() const = 0;
    virtual bool IsDestroyed() const = 0;
};

}  // namespace Quorvel::Common::Networking::MockData
