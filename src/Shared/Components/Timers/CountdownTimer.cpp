/*
 * Drives a label from one coroutine at a time, either a slow wait for far targets or a per-frame
 * count. StartNewCountdown picks the routine, and the slow one calls it again when the target
 * comes within a day. The time service supplies the starting distance, after which both routines
 * subtract elapsed real time. The shared config carries the remaining milliseconds, the rendering
 * hooks and the completion callback between them.
 */
#include "src/Shared/Components/Timers/CountdownTimer.h"

#include <cstdio>

#include "engine/core/Runtime.h"

namespace Quorvel::Common::Components {

namespace {
constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

// Without a time service the distance is 0, so the target counts as reached.
std::int64_t MillisecondsTo(const Services::ITimeService* time, Engine::DateTime target) {
    return time ? time->GetTimeSpan(target).WholeMilliseconds() : 0;
}
}  // namespace

CountdownTimer::CountdownConfig::CountdownConfig(Engine::DateTime targetTime,
                                                 std::shared_ptr<Services::ITimeService> time)
    : TargetTime(targetTime), timeService(std::move(time)) {
    UpdateForCurrentTime();
}

void CountdownTimer::CountdownConfig::UpdateForCurrentTime() {
    MillisecondsToTargetTime = MillisecondsTo(timeService.get(), TargetTime);
}

// With leading zeroes the unit is written even when it is 0; without them a value below 1 is
// dropped together with its delimiter, so 3 gives "3:" and 0 gives nothing.
void CountdownTimer::AppendManual(std::int64_t value, bool leadingZeroes, const std::string& delimeter,
                                  std::string& sb) {
    if (leadingZeroes) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
        sb += buffer;
        sb += delimeter;
    } else if (value >= 1) {
        sb += std::to_string(value);
        sb += delimeter;
    }
}

std::string CountdownTimer::ParseTimeSpan(Engine::TimeSpan span, const CountdownConfig& config,
                                          std::string& sb) {
    // Hours come from the total ticks and do not wrap at a day: a span of 25 hours gives 25.
    AppendManual(span.Ticks() / Engine::TimeSpan::TicksPerHour, config.LeadingZeroes, config.Delimeters.Hours,
                 sb);
    AppendManual(span.Minutes(), config.LeadingZeroes, config.Delimeters.Minutes, sb);
    const int seconds = span.Seconds();
    // With no delimiter after them, seconds are padded to two digits by hand, so 7 becomes "07".
    // With a delimiter such as "s" they are not padded and give "7s".
    if (config.Delimeters.Seconds.empty()) {
        const int s = seconds < 0 ? -seconds : seconds;  // 0..59
        sb += static_cast<char>('0' + s / 10);
        sb += static_cast<char>('0' + s % 10);
    } else {
        sb += std::to_string(seconds);
        sb += config.Delimeters.Seconds;
    }
    return sb;
}

// No wait can carry the remaining time below 24 hours: 25 hours less one hour is 24 hours, and
// 1441 minutes less one is 1440. Below that the one-second steps find the crossing closely.
double CountdownTimer::LongWaitSeconds(Engine::TimeSpan shown) {
    if (shown >= Engine::TimeSpan::FromHours(25)) return 3600;
    if (shown >= Engine::TimeSpan::FromMinutes(1441)) return 60;
    return 1;
}

void CountdownTimer::Write(const std::string& text) {
    if (textField) textField->SetText(text);
}

// A running routine is not stopped by this, so its next write replaces the text. Call Stop first
// if the text is to stay.
void CountdownTimer::SetOverrideText(const std::string& value) {
    Write(value);
}

void CountdownTimer::Stop() {
    if (countdownHandle.IsValid()) Engine::Timing::KillCoroutine(countdownHandle);
    countdownHandle = Engine::CoroutineHandle();
}

// Only the coroutine rests; the stopwatch it measures with runs on, so after Resume the label
// jumps ahead by the time spent paused.
void CountdownTimer::Pause() {
    if (countdownHandle.IsValid()) Engine::Timing::PauseCoroutine(countdownHandle);
}

void CountdownTimer::Resume() {
    if (countdownHandle.IsValid()) Engine::Timing::ResumeCoroutine(countdownHandle);
}

void CountdownTimer::StartNewCountdown(std::shared_ptr<CountdownConfig> config) {
    // Stopping first keeps two routines from writing to the same label. A null config therefore
    // just ends the current countdown.
    Stop();
    if (!config) return;
    // This fresh reading only chooses the routine. Count starts from the config's own
    // MillisecondsToTargetTime, so a config made earlier needs UpdateForCurrentTime before it is
    // passed in.
    const std::int64_t remaining = MillisecondsTo(timeService.get(), config->TargetTime);
    if (remaining >= kDayMs && timeService) {
        Write(timeService->ToDayAndTimeDisplayString(timeService->ConvertToLocalTime(config->TargetTime)));
        countdownHandle = Engine::Timing::RunCoroutine(LongWait(config), *this);
    } else {
        countdownHandle = Engine::Timing::RunCoroutine(Count(config), *this);
    }
}

Engine::Task<void> CountdownTimer::LongWait(std::shared_ptr<CountdownConfig> config) {
    const auto first = timeService->GetTimeSpan(config->TargetTime);
    const double started = Engine::Time::RealtimeSinceStartup();
    auto shown = first;
    for (;;) {
        if (shown < Engine::TimeSpan::FromHours(24)) {
            // Count starts from this stored value, which is hours old by now. StartNewCountdown
            // also asks the time service again, and goes back to a long wait if that still reports
            // a day or more.
            config->UpdateForCurrentTime();
            StartNewCountdown(config);  // ends this routine
            co_return;
        }
        shown = first - Engine::TimeSpan::FromSeconds(Engine::Time::RealtimeSinceStartup() - started);
        co_await Engine::Timing::WaitForSeconds(LongWaitSeconds(shown));
    }
}

Engine::Task<void> CountdownTimer::Count(std::shared_ptr<CountdownConfig> config) {
    // A target already past starts at 0, so the label shows zero once before the callback runs on
    // a later frame.
    if (config->MillisecondsToTargetTime < 0) config->MillisecondsToTargetTime = 0;
    if (!config->ParseTimeSpan) config->ParseTimeSpan = &CountdownTimer::ParseTimeSpan;
    std::string sb;
    const double started = Engine::Time::RealtimeSinceStartup();
    std::int64_t remaining = config->MillisecondsToTargetTime;
    // No second of a remaining time is -1, so the first pass writes the label at once.
    int previousSecond = -1;
    for (bool first = true;; first = false) {
        if (!first) {
            // Elapsed time is measured from the fixed start and not summed per frame, so rounding
            // does not build up: 2.5 seconds into a count of 5000 ms leaves 2500, shown as 2
            // seconds.
            const auto elapsed =
                static_cast<std::int64_t>((Engine::Time::RealtimeSinceStartup() - started) * 1000);
            remaining = config->MillisecondsToTargetTime - elapsed;
        }
        // Exactly 0 is still shown; completion needs the remaining time to drop below it.
        if (remaining < 0) {
            if (config->OnCompleteCallback) config->OnCompleteCallback();
            co_return;
        }
        const auto span = Engine::TimeSpan::FromTicks(remaining * Engine::TimeSpan::TicksPerMillisecond);
        if (span.Seconds() != previousSecond) {
            sb.clear();
            std::string text = config->ParseTimeSpan(span, *config, sb);
            if (config->TextFormatter) {
                if (auto formatted = config->TextFormatter(text)) text = std::move(*formatted);
            }
            // Applied after TextFormatter, so this text replaces the formatted one and is not
            // formatted itself.
            if (!config->UnderMinuteText.empty() && span <= Engine::TimeSpan::FromSeconds(60))
                text = config->UnderMinuteText;
            Write(text);
            previousSecond = span.Seconds();
        }
        co_await Engine::Timing::WaitForOneFrame();
    }
}

}  // namespace Quorvel::Common::Components
