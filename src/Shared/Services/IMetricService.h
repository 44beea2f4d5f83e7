#pragma once
// IMetricService: the app's analytics events. None returns a result: a
// failure to send is only logged.

#include <string>

namespace Quorvel::Common::Services {

class IMetricService {
public:
    virtual ~IMetricService() = default;
    virtual void SendPushNoteTotalMetric(const std::string& eventId) = 0;
    virtual void SendPushNoteOpenedMetric(const std::string& eventId) = 0;
    virtual void SendLocationMetric(const std::string& eventName, const std::string& location) = 0;
    virtual void SendFtueStepMetric(const std::string& ftueKey, int version, int step) = 0;
};

}  // namespace Quorvel::Common::Services
