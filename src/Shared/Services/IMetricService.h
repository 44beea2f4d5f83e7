#pragma once
// IMetricService: Analytics custom events.

#include <string>

namespace Quorvel::Common::Services {

class IMetricService {
public:
    virtual ~IMetricService() = default;
    virtual void SendEvent(const std::string& name) = 0;
};

}  // namespace Quorvel::Common::Services
