#pragma once
// CountdownTimer: counts a label down to a target time with second
// precision and calls back once the target has passed.
//
// A target 24 hours or more away shows the target's local weekday and time
// ("Tue 5:00p") and checks back (every hour from 25 hours, every minute from
// 1441 minutes, then every second) until it is under 24 hours away; then the
// live count runs once a frame and rewrites the label at each change of
// second. Remaining times follow a stopwatch of real time, so a change of
// the device clock does not move a running count.
//
// Default rendering (ParseTimeSpan): total hours, minutes and seconds with
// the delimiters after each; with LeadingZeroes hours and minutes have two
// digits and always show ("05:03:07", "00:00:09"), without them empty
// leading units are left out ("3:07", "09").

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Task.h"
#include "engine/core/Timing.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "src/Shared/Services/ITimeService.h"

namespace Quorvel::Common::Components {

class CountdownTimer : public Engine::Component {
public:
    struct Delimeters {
        std::string Hours = ":", Minutes = ":", Seconds;
    };

    class CountdownConfig {
    public:
        CountdownConfig(Engine::DateTime targetTime, std::shared_ptr<Services::ITimeService> timeService);

        Engine::DateTime TargetTime;
        CountdownTimer::Delimeters Delimeters;
        bool LeadingZeroes = true;
        // When not empty, shown instead of the count in the last 60 seconds.
        std::string UnderMinuteText;
        std::function<void()> OnCompleteCallback = [] {};
        std::int64_t MillisecondsToTargetTime = 0;
        // Post-processes each text; a null result (nullopt) keeps the text.
        std::function<std::optional<std::string>(const std::string&)> TextFormatter;
        std::function<std::string(Engine::TimeSpan, const CountdownConfig&, std::string&)> ParseTimeSpan;

        // Recomputes MillisecondsToTargetTime from the time service's now.
        void UpdateForCurrentTime();

    private:
        std::shared_ptr<Services::ITimeService> timeService;
    };

    Engine::Text* textField = nullptr;
    std::shared_ptr<Services::ITimeService> timeService;

    bool IsRunning() const { return countdownHandle.IsValid(); }
    void StartNewCountdown(std::shared_ptr<CountdownConfig> config);
    void Stop();
    void Pause();
    void Resume();
    void SetOverrideText(const std::string& value);

    static std::string ParseTimeSpan(Engine::TimeSpan timeSpan, const CountdownConfig& config,
                                     std::string& sb);
    static void AppendManual(std::int64_t value, bool leadingZeroes, const std::string& delimeter,
                             std::string& sb);
    // The wait of the long-wait routine before its next check.
    static double LongWaitSeconds(Engine::TimeSpan shownRemaining);

protected:
    bool WantsUpdate() const override { return false; }
    void OnDestroy() override { Stop(); }

private:
    Engine::Task<void> LongWait(std::shared_ptr<CountdownConfig> config);
    Engine::Task<void> Count(std::shared_ptr<CountdownConfig> config);
    void Write(const std::string& text);

    Engine::CoroutineHandle countdownHandle;
};

}  // namespace Quorvel::Common::Components
