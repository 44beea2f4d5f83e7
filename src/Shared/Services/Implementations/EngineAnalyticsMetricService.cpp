/*
 * The public methods choose an event name and its parameters and hand both to Send, which makes
 * the single SDK call and checks its result. No state changes between calls.
 */
#include "src/Shared/Services/Implementations/EngineAnalyticsMetricService.h"

namespace Quorvel::Common::Services {

EngineAnalyticsMetricService::EngineAnalyticsMetricService(std::shared_ptr<Platform::IAnalyticsSdk> analytics)
    : analytics(std::move(analytics)) {}

void EngineAnalyticsMetricService::Send(const std::string& name,
                                        const Platform::AnalyticsParameters& parameters) {
    // A null SDK counts as one that answered NotInitialized, so the callers need no check of their
    // own and the warning below covers both cases.
    const auto result =
        analytics ? analytics->CustomEvent(name, parameters) : Platform::AnalyticsResult::NotInitialized;
    if (result != Platform::AnalyticsResult::Ok) {
        logger.Warn("Could not log " + name + " event for Analytics. Received '" +
                    Platform::ToString(result));
    }
}

void EngineAnalyticsMetricService::SendPushNoteTotalMetric(const std::string& eventId) {
    Send("push_note_total", {{"eventId", eventId}});
}

void EngineAnalyticsMetricService::SendPushNoteOpenedMetric(const std::string& eventId) {
    Send("push_note_opened", {{"eventId", eventId}});
}

void EngineAnalyticsMetricService::SendLocationMetric(const std::string& eventName,
                                                      const std::string& location) {
    Send(eventName, {{"location", location}});
}

// Both numbers are widened to 64-bit integers for the parameter list, which loses no value.
void EngineAnalyticsMetricService::SendFtueStepMetric(const std::string& ftueKey, int version, int step) {
    Send("ftue_step_complete",
         {{"key", ftueKey}, {"version", std::int64_t{version}}, {"step", std::int64_t{step}}});
}

}  // namespace Quorvel::Common::Services
