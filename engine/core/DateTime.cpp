#include "engine/core/DateTime.h"

#include <fmt/format.h>

#include <cctype>

namespace Engine {
namespace {

// Days since 1970-01-01 for a civil date (proleptic Gregorian), after
// Howard Hinnant's algorithms.
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t y;
    unsigned m, d;
};

constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

constexpr std::int64_t kDayMs = 86400000;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::optional<DateTime>& NowOverride() {
    static std::optional<DateTime> v;
    return v;
}

}  // namespace

const DateTime DateTime::MinValue{DaysFromCivil(1, 1, 1) * kDayMs};
const DateTime DateTime::MaxValue{DaysFromCivil(9999, 12, 31) * kDayMs + kDayMs - 1};

DateTime DateTime::UtcNow() {
    if (NowOverride()) return *NowOverride();
    using namespace std::chrono;
    return {duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count()};
}

void DateTime::SetNowOverride(std::optional<DateTime> now) {
    NowOverride() = now;
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return {days * kDayMs + hour * 3600000LL + minute * 60000LL + second * 1000LL + millisecond};
}

int DateTime::Year() const {
    return static_cast<int>(CivilFromDays(FloorDiv(ms, kDayMs)).y);
}
int DateTime::Month() const {
    return static_cast<int>(CivilFromDays(FloorDiv(ms, kDayMs)).m);
}
int DateTime::Day() const {
    return static_cast<int>(CivilFromDays(FloorDiv(ms, kDayMs)).d);
}
int DateTime::Hour() const {
    return static_cast<int>((ms - FloorDiv(ms, kDayMs) * kDayMs) / 3600000);
}
int DateTime::Minute() const {
    return static_cast<int>((ms - FloorDiv(ms, kDayMs) * kDayMs) / 60000 % 60);
}
int DateTime::Second() const {
    return static_cast<int>((ms - FloorDiv(ms, kDayMs) * kDayMs) / 1000 % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>((ms - FloorDiv(ms, kDayMs) * kDayMs) % 1000);
}
int DateTime::DayOfWeek() const {
    std::int64_t days = FloorDiv(ms, kDayMs);
    return static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
}

std::string DateTime::ToIso8601(bool alwaysMillis) const {
    std::int64_t days = FloorDiv(ms, kDayMs);
    auto c = CivilFromDays(days);
    std::int64_t rem = ms - days * kDayMs;
    int h = static_cast<int>(rem / 3600000), mi = static_cast<int>(rem / 60000 % 60),
        s = static_cast<int>(rem / 1000 % 60), f = static_cast<int>(rem % 1000);
    if (f != 0 || alwaysMillis) {
        return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", c.y, c.m, c.d, h, mi, s, f);
    }
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", c.y, c.m, c.d, h, mi, s);
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view t) {
    std::size_t i = 0;
    auto digits = [&](int n, int& out) {
        if (i + static_cast<std::size_t>(n) > t.size()) return false;
        int v = 0;
        for (int k = 0; k < n; ++k) {
            char ch = t[i + static_cast<std::size_t>(k)];
            if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
            v = v * 10 + (ch - '0');
        }
        out = v;
        i += static_cast<std::size_t>(n);
        return true;
    };
    auto expect = [&](char ch) {
        if (i < t.size() && t[i] == ch) {
            ++i;
            return true;
        }
        return false;
    };
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, frac = 0;
    if (!digits(4, y) || !expect('-') || !digits(2, mo) || !expect('-') || !digits(2, d)) return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31) return std::nullopt;
    static constexpr int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kMonthDays[mo - 1] || (mo == 2 && d == 29 && !leap)) return std::nullopt;
    std::int64_t offsetMs = 0;
    if (i < t.size() && (t[i] == 'T' || t[i] == 't' || t[i] == ' ')) {
        ++i;
        if (!digits(2, h) || !expect(':') || !digits(2, mi)) return std::nullopt;
        if (expect(':')) {
            if (!digits(2, s)) return std::nullopt;
            if (expect('.') || expect(',')) {
                int n = 0;
                int scale = 100;
                while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
                    if (n < 3) frac += (t[i] - '0') * scale;
                    scale /= 10;
                    ++n;
                    ++i;
                }
                if (n == 0) return std::nullopt;
            }
        }
        if (h > 23 || mi > 59 || s > 59) return std::nullopt;
        if (expect('Z') || expect('z')) {
        } else if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            int sign = t[i] == '-' ? -1 : 1;
            ++i;
            int oh = 0, om = 0;
            if (!digits(2, oh)) return std::nullopt;
            expect(':');
            if (i < t.size() && !digits(2, om)) return std::nullopt;
            if (oh > 14 || om > 59) return std::nullopt;
            offsetMs = sign * (oh * 3600000LL + om * 60000LL);
        }
    }
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    if (i != t.size()) return std::nullopt;
    DateTime r = FromParts(y, mo, d, h, mi, s, frac) - TimeSpan{offsetMs};
    if (r < MinValue || r > MaxValue) return std::nullopt;
    return r;
}

}  // namespace Engine
