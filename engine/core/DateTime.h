#pragma once
// Engine::DateTime: a point in time in UTC, as a count of 100-nanosecond
// ticks from 0001-01-01T00:00:00 (tick 0, MinValue) to
// 9999-12-31T23:59:59.9999999 (MaxValue). Engine::TimeSpan: a signed count
// of the same ticks.
//
// Nothing here wraps around or rolls over: a date built from parts that do
// not exist (month 13, 30 February, hour 24) and a sum that leaves the range
// throw std::out_of_range; a span made from a number that is not finite or
// does not fit, and a span sum that overflows, throw std::overflow_error.
// The parsers return nothing instead of throwing.

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

namespace detail {
[[noreturn]] void ThrowSpanOverflow();
[[noreturn]] void ThrowDateOutOfRange();
// ticks = value * ticksPerUnit, truncated toward zero; throws when `value`
// is not finite or the result does not fit.
std::int64_t TicksFromDouble(double value, double ticksPerUnit);

constexpr std::int64_t CheckedAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) ThrowSpanOverflow();
    return r;
}
constexpr std::int64_t CheckedSub(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_sub_overflow(a, b, &r)) ThrowSpanOverflow();
    return r;
}
}  // namespace detail

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    static const TimeSpan Zero;
    static const TimeSpan MinValue;
    static const TimeSpan MaxValue;

    constexpr TimeSpan() = default;

    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    static TimeSpan FromMilliseconds(double v) {
        return TimeSpan(detail::TicksFromDouble(v, TicksPerMillisecond));
    }
    static TimeSpan FromSeconds(double v) { return TimeSpan(detail::TicksFromDouble(v, TicksPerSecond)); }
    static TimeSpan FromMinutes(double v) { return TimeSpan(detail::TicksFromDouble(v, TicksPerMinute)); }
    static TimeSpan FromHours(double v) { return TimeSpan(detail::TicksFromDouble(v, TicksPerHour)); }
    static TimeSpan FromDays(double v) { return TimeSpan(detail::TicksFromDouble(v, TicksPerDay)); }

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    // Components, truncated toward zero.
    constexpr std::int64_t Days() const { return ticks_ / TicksPerDay; }
    constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }
    // Whole milliseconds, truncated toward zero.
    constexpr std::int64_t WholeMilliseconds() const { return ticks_ / TicksPerMillisecond; }

    constexpr auto operator<=>(const TimeSpan&) const = default;
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(detail::CheckedAdd(ticks_, o.ticks_)); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(detail::CheckedSub(ticks_, o.ticks_)); }
    constexpr TimeSpan operator-() const { return TimeSpan(detail::CheckedSub(0, ticks_)); }

private:
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    std::int64_t ticks_ = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{};
inline constexpr TimeSpan TimeSpan::MinValue = TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::min());
inline constexpr TimeSpan TimeSpan::MaxValue = TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::max());

class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    static const DateTime MinValue;
    static const DateTime MaxValue;

    constexpr DateTime() = default;  // MinValue

    // The wall clock (UTC), to the millisecond; tests pin it with SetNowOverride.
    static DateTime UtcNow();
    static void SetNowOverride(std::optional<DateTime> now);

    static constexpr DateTime FromTicks(std::int64_t ticks) {
        if (ticks < 0 || ticks > MaxTicks) detail::ThrowDateOutOfRange();
        return DateTime(ticks);
    }
    static constexpr DateTime FromUnixMilliseconds(std::int64_t v) {
        constexpr std::int64_t lo = -UnixEpochTicks / TimeSpan::TicksPerMillisecond;
        constexpr std::int64_t hi = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
        if (v < lo || v > hi) detail::ThrowDateOutOfRange();
        return DateTime(UnixEpochTicks + v * TimeSpan::TicksPerMillisecond);
    }
    static constexpr DateTime FromUnixSeconds(std::int64_t v) {
        constexpr std::int64_t lo = -UnixEpochTicks / TimeSpan::TicksPerSecond;
        constexpr std::int64_t hi = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
        if (v < lo || v > hi) detail::ThrowDateOutOfRange();
        return DateTime(UnixEpochTicks + v * TimeSpan::TicksPerSecond);
    }
    // Throws std::out_of_range for a part outside its range (month 1..12,
    // day within the month, hour 0..23, minute and second 0..59,
    // millisecond 0..999, year 1..9999).
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);

    constexpr std::int64_t Ticks() const { return ticks_; }
    // Floor division: a date before the epoch gives the earlier whole unit.
    constexpr std::int64_t UnixMilliseconds() const {
        return FloorDiv(ticks_ - UnixEpochTicks, TimeSpan::TicksPerMillisecond);
    }
    constexpr std::int64_t UnixSeconds() const {
        return FloorDiv(ticks_ - UnixEpochTicks, TimeSpan::TicksPerSecond);
    }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfWeek() const;  // 0 = Sunday

    // ISO 8601 in UTC with milliseconds (what the server reads):
    // "2026-12-26T06:54:39.123Z" (the fraction only when it is not zero,
    // unless alwaysMillis; ticks below a millisecond are not written).
    std::string ToIso8601(bool alwaysMillis = false) const;
    // The round-trip form, all seven fraction digits:
    // "2026-12-26T06:54:39.1234567Z".
    std::string ToIso8601Ticks() const;
    // Accepts "YYYY-MM-DD", "YYYY-MM-DDTHH:MM[:SS[.fffffff]]" with "Z",
    // "+HH:MM", "+HHMM", "+HH", "-HH:MM" or no zone (taken as UTC); fraction
    // digits past the seventh are dropped. Returns nothing when the text is
    // not such a date or lies outside MinValue..MaxValue.
    static std::optional<DateTime> ParseIso8601(std::string_view text);
    // What the invariant culture's date parser reads: ISO 8601 as above,
    // "MM/dd/yyyy" with an optional time "HH:mm[:ss[.f...]]" and an optional
    // "AM"/"PM", and dates with English month names ("Friday, 04 July 2031
    // 12:00:00", "Jul 4, 2031"). Times without a zone are taken as UTC.
    static std::optional<DateTime> Parse(std::string_view text);

    constexpr auto operator<=>(const DateTime&) const = default;
    constexpr DateTime operator+(TimeSpan t) const {
        // Both within range first, so nothing overflows the 64-bit sum.
        if (t.Ticks() > MaxTicks - ticks_ || t.Ticks() < -ticks_) detail::ThrowDateOutOfRange();
        return DateTime(ticks_ + t.Ticks());
    }
    constexpr DateTime operator-(TimeSpan t) const {
        if (t.Ticks() < ticks_ - MaxTicks || t.Ticks() > ticks_) detail::ThrowDateOutOfRange();
        return DateTime(ticks_ - t.Ticks());
    }
    constexpr TimeSpan operator-(DateTime o) const { return TimeSpan::FromTicks(ticks_ - o.ticks_); }

private:
    constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}
    static constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
        return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
    }
    std::int64_t ticks_ = 0;
};

inline constexpr DateTime DateTime::MinValue{};
inline constexpr DateTime DateTime::MaxValue = DateTime::FromTicks(DateTime::MaxTicks);

}  // namespace Engine
