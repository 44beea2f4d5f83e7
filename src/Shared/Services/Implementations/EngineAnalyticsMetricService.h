#pragma once
// EngineAnalyticsMetricService: the app's analytics events as custom events
// of the analytics SDK (on the desktop: JSON lines in the data folder). A
// failed send is logged at Warn and dropped; nothing is retried or queued.
// The first-time guide's step event carries the guide's key, version and
// step, not the player's user name: analytics never receive who the player is.

#include <memory>

#include "platform/analytics/IAnalyticsSdk.h"
#include "src/Shared/Services/IMetricService.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

class EngineAnalyticsMetricService final : public IMetricService {
public:
    explicit EngineAnalyticsMetricService(std::shared_ptr<Platform::IAnalyticsSdk> analytics);

    void SendPushNoteTotalMetric(const std::string& eventId) override;
    void SendPushNoteOpenedMetric(const std::string& eventId) override;
    void SendLocationMetric(const std::string& eventName, const std::string& location) override;
    void SendFtueStepMetric(const std::string& ftueKey, int version, int step) override;

private:
    void Send(const std::string& name, const Platform::AnalyticsParameters& parameters);
    std::shared_ptr<Platform::IAnalyticsSdk> analytics;
    Utils::Logger logger = Utils::Logger::GetLogger<EngineAnalyticsMetricService>();
};

}  // namespace Quorvel::Common::Services
