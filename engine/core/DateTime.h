#pragma once
// Engine::DateTime: a point in time in UTC, milliseconds since the Unix epoch.
// MinValue and MaxValue are the earliest (0001-01-01T00:00:00Z) and latest
// (9999-12-31T23:59:59.999Z) dates that can be represented.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct TimeSpan {
    std::int64_t ms = 0;

    static constexpr TimeSpan FromMilliseconds(std::int64_t v) { return {v}; }
    static constexpr TimeSpan FromSeconds(double s) { return {static_cast<std::int64_t>(s * 1000.0)}; }
    static constexpr TimeSpan FromMinutes(double m) { return FromSeconds(m * 60.0); }
    static constexpr TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }
    static constexpr TimeSpan FromDays(double d) { return FromSeconds(d * 86400.0); }

    constexpr double TotalMilliseconds() const { return static_cast<double>(ms); }
    constexpr double TotalSeconds() const { return static_cast<double>(ms) / 1000.0; }
    constexpr double TotalMinutes() const { return TotalSeconds() / 60.0; }
    constexpr double TotalHours() const { return TotalSeconds() / 3600.0; }
    constexpr double TotalDays() const { return TotalSeconds() / 86400.0; }
    // Components as .NET gives them: truncated toward zero.
    constexpr std::int64_t Days() const { return ms / 86400000; }
    constexpr int Hours() const { return static_cast<int>((ms / 3600000) % 24); }
    constexpr int Minutes() const { return static_cast<int>((ms / 60000) % 60); }
    constexpr int Seconds() const { return static_cast<int>((ms / 1000) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ms % 1000); }

    constexpr auto operator<=>(const TimeSpan&) const = default;
    constexpr TimeSpan operator+(TimeSpan o) const { return {ms + o.ms}; }
    constexpr TimeSpan operator-(TimeSpan o) const { return {ms - o.ms}; }
    constexpr TimeSpan operator-() const { return {-ms}; }
};

struct DateTime {
    std::int64_t ms = 0;  // since 1970-01-01T00:00:00Z

    static const DateTime MinValue;
    static const DateTime MaxValue;

    // The wall clock (UTC). Tests can pin it with SetNowOverride.
    static DateTime UtcNow();
    static void SetNowOverride(std::optional<DateTime> now);

    static constexpr DateTime FromUnixMilliseconds(std::int64_t v) { return {v}; }
    static constexpr DateTime FromUnixSeconds(std::int64_t v) { return {v * 1000}; }
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);

    constexpr std::int64_t UnixMilliseconds() const { return ms; }
    constexpr std::int64_t UnixSeconds() const { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfWeek() const;  // 0 = Sunday

    // ISO 8601 in UTC: "2026-12-26T06:54:39.123Z" (milliseconds only when set,
    // unless alwaysMillis).
    std::string ToIso8601(bool alwaysMillis = false) const;
    // Accepts "YYYY-MM-DD", "YYYY-MM-DDTHH:MM[:SS[.fff...]]" with "Z", "+HH:MM",
    // "+HHMM", "-HH:MM" or no zone (taken as UTC). Returns nothing when the
    // text is not such a date or lies outside MinValue..MaxValue.
    static std::optional<DateTime> ParseIso8601(std::string_view text);

    constexpr auto operator<=>(const DateTime&) const = default;
    constexpr DateTime operator+(TimeSpan t) const { return {ms + t.ms}; }
    constexpr DateTime operator-(TimeSpan t) const { return {ms - t.ms}; }
    constexpr TimeSpan operator-(DateTime o) const { return {ms - o.ms}; }
};

}  // namespace Engine
