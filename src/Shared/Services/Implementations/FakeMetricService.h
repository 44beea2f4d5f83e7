/*
 * Each send method turns its arguments into one log line and returns, so events can be followed in
 * a run without an analytics SDK.
 */
#pragma once
// FakeMetricService: the metric service of fake-server runs: every event is
// logged at Debug instead of being sent.

#include <fmt/format.h>

#include "src/Shared/Services/IMetricService.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

class FakeMetricService final : public IMetricService {
public:
    void SendPushNoteTotalMetric(const std::string& eventId) override {
        logger.Debug("Received push note total metric with eventId " + eventId);
    }
    void SendPushNoteOpenedMetric(const std::string& eventId) override {
        logger.Debug("Received push note opened metric with eventId " + eventId);
    }
    void SendLocationMetric(const std::string& eventName, const std::string& location) override {
        logger.Debug("Received location event '" + eventName + "' with location '" + location + "'");
    }
    // The placeholders are filled by position, which spares converting the two integers to text:
    // key "intro", version 2 and step 3 give "ftueKey 'intro' and version '2' for step '3'".
    void SendFtueStepMetric(const std::string& ftueKey, int version, int step) override {
        logger.Debug("Received ftue event for ftueKey '{0}' and version '{1}' for step '{2}'", ftueKey,
                     version, step);
    }

private:
    Utils::Logger logger = Utils::Logger::GetLogger<FakeMetricService>();
};

}  // namespace Quorvel::Common::Services
