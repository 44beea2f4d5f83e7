/*
 * Reads the system clock in UTC and turns instants and spans into short texts. Countdowns are
 * measured between UTC times, and the local offset is applied only for Now and for day-and-time
 * texts. The span texts pick their units by total minutes and then print the matching parts of the
 * span.
 */
#include "src/Shared/Services/TimeService.h"

#include <cctype>
#include <ctime>

#include "src/Shared/Utils/Format.h"

namespace Quorvel::Common::Services {

using Engine::DateTime;
using Engine::TimeSpan;
using Utils::Format;

namespace {
constexpr double kWeekMinutes = 10080;
constexpr double kDayMinutes = 1440;
}  // namespace

DateTime TimeService::Now() const { return ConvertToLocalTime(UTCNow()); }

DateTime TimeService::UTCNow() const { return DateTime::UtcNow(); }

// Prints the time as given, so a caller wanting local time converts first. Only the clock part is
// lowered, which keeps the weekday's capital, as in "Tue 3:05p".
std::string TimeService::ToDayAndTimeDisplayString(DateTime time) const {
    std::string clock = Format("{0:h:mmt}", time);
    // The cast matters because tolower is undefined for negative char values.
    for (auto& c : clock) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return Format("{0:ddd}", time) + " " + clock;
}

// Uses the offset in force at that instant, so daylight saving follows the date and not today.
// With an offset of 3600 seconds 12:00 becomes 13:00. If the lookup fails, the time comes back
// unchanged.
DateTime TimeService::ConvertToLocalTime(DateTime time) const {
    std::time_t seconds = static_cast<std::time_t>(time.UnixSeconds());
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return time;
    return time + TimeSpan::FromSeconds(static_cast<double>(local.tm_gmtoff));
}

TimeSpan TimeService::GetTimeSpan(DateTime dateTime) const { return dateTime - UTCNow(); }

std::string TimeService::FormatTimerFor(DateTime dateTime, TimeFormat timeFormat, bool dayFormatOverride) const {
    // One reading of the clock, so the span and the "in the future" test agree.
    DateTime now = UTCNow();
    TimeSpan span = dateTime - now;
    bool future = dateTime > now;
    // A span of exactly 24 hours already takes the weekday form; shorter ones fall through to the
    // countdown.
    if (future && dayFormatOverride && span >= TimeSpan::FromHours(24)) {
        return ToDayAndTimeDisplayString(ConvertToLocalTime(dateTime));
    }
    switch (timeFormat) {
        case TimeFormat::TimedUserActions: return future ? ConvertTimeSpanToString(span, 2) : "NO TIME";
        case TimeFormat::Goals: return future ? ConvertTimeSpanToString(span, 2) : "";
        case TimeFormat::Events:
            // The last five seconds and anything past share one text, so no count down to zero is
            // shown.
            return dateTime > now + TimeSpan::FromSeconds(5) ? ConvertTimeSpanToString(span, 2) : "a few moments";
        case TimeFormat::Standard:
        // Hours come from the whole span and so may pass 24: 30 hours, 5 minutes and 7 seconds
        // give "30:05:07".
        default: return future ? Format("{0}:{1:mm\\:ss}", span.WholeMilliseconds() / 3600000, span) : "";
    }
}

// Shows only the largest unit that fits, rounded down: 13 days give "1w".
std::string TimeService::ConvertToTimeAgoString(DateTime past) const {
    TimeSpan span = UTCNow() - past;
    double minutes = span.TotalMinutes();
    if (minutes >= kWeekMinutes) return Format("{0}w", span.Days() / 7);
    if (minutes >= kDayMinutes) return Format("{0}d", span.Days());
    if (minutes >= 60) return Format("{0}h", span.Hours());
    if (minutes >= 1) return Format("{0}m", span.Minutes());
    return Format("{0}s", span.Seconds());
}

// Starts at the largest unit that fits. A zero unit below it prints nothing but still uses up a
// place: with two units, 1 day and 5 minutes give "1d", and 8 days and 3 hours give "1w 1d".
std::string TimeService::ConvertTimeSpanToString(TimeSpan td, int totalUnits) const {
    std::string out;
    int count = 0;
    double minutes = td.TotalMinutes();
    bool wroteWeeks = false;
    if (minutes >= kWeekMinutes) {
        out += Format("{0}w", td.Days() / 7);
        wroteWeeks = true;
        count = 1;
    }
    if (count < totalUnits && minutes >= kDayMinutes) {
        // The remainder leaves out days already told as weeks.
        if (td.Days() % 7 >= 1) out += Format(wroteWeeks ? " {0}d" : "{0}d", td.Days() % 7);
        ++count;
    }
    if (count < totalUnits && minutes >= 60) {
        if (td.Hours() >= 1) out += Format(count > 0 ? " {0}h" : "{0}h", td.Hours());
        ++count;
    }
    if (count < totalUnits && minutes >= 1) {
        if (td.Minutes() >= 1) out += Format(count > 0 ? " {0}m" : "{0}m", td.Minutes());
        ++count;
    }
    // Seconds are printed even at zero, so one minute with two units gives "1m 0s".
    if (count < totalUnits) out += Format(count > 0 ? " {0}s" : "{0}s", td.Seconds());
    return out;
}

}  // namespace Quorvel::Common::Services
