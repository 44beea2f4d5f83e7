#pragma once
// EngineAnalyticsMetricService: Analytics events through the engine log (the desktop has no analytics
// backend).

#include "engine/core/Log.h"
#include "src/Shared/Services/IMetricService.h"

namespace Quorvel::Common::Services {

class EngineAnalyticsMetricService final : public IMetricService {
public:
    void SendEvent(const std::string& name) override { Engine::Log::Info("metric: " + name); }
};

}  // namespace Quorvel::Common::Services
