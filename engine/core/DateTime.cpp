/*
 * Converts between tick counts and calendar dates, and reads and writes dates as text. Ticks
 * become whole days plus a time of day, and two inverse functions map days to year, month and day
 * through 400-year eras. Both parsers walk the text with one forward cursor, check the parts, and
 * only then compute ticks; text they can't read gives an empty result, while bad parts passed in
 * as numbers throw. The current time comes from the system clock unless a process-wide override is
 * set.
 */
#include "engine/core/DateTime.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>

namespace Engine {
namespace {

// Days since 1970-01-01 for a civil date (proleptic Gregorian), after
// Howard Hinnant's algorithms.
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February are counted at the end of the previous year, so that a leap day is the
    // last day of its year and no later month shifts. 1970-01-01 becomes year 1969 here, with yoe
    // 369, doy 306 and doe 135080; adding 4 * 146097 and taking off 719468 gives day 0.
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

// Inverse of DaysFromCivil: the day is split into a 400-year era of 146097 days, then a year, a
// month and a day, with years starting in March.
constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. On the last day of an era, doe 146096, this
    // is (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would give 400, a year past
    // the era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March as 0, so 10 and 11 are January and February, which belong to the
    // next civil year; the return adds that year back.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

constexpr std::int64_t kDay = TimeSpan::TicksPerDay;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDays = DateTime::UnixEpochTicks / kDay;

// A static inside the function is built on first use, so the override can be set or read during
// static initialization too.
std::optional<DateTime>& NowOverride() {
    static std::optional<DateTime> v;
    return v;
}

bool IsLeap(int y) {
    // 1900 is not a leap year, 2000 is.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// m must be 1..12, as it indexes the table.
int DaysInMonth(int y, int m) {
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kMonthDays[m - 1];
}

bool ValidParts(int y, int mo, int d, int h, int mi, int s) {
    // The month is tested before DaysInMonth runs, and the short circuit keeps a bad month away
    // from its table.
    return y >= 1 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= DaysInMonth(y, mo) && h >= 0 &&
           h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}

// Ticks of a valid civil date and time of day.
std::int64_t TicksOf(int y, int mo, int d, int h, int mi, int s, std::int64_t fractionTicks) {
    // The sum is the day count from 0001-01-01: 1970-01-01 gives 0 + 719162.
    std::int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) + kEpochDays;
    return days * kDay + h * TimeSpan::TicksPerHour + mi * TimeSpan::TicksPerMinute +
           s * TimeSpan::TicksPerSecond + fractionTicks;
}

// Expects ticks of zero or more, as a DateTime holds; division truncates toward zero and would
// pick the wrong day for negative ones.
Civil CivilOf(std::int64_t ticks) {
    return CivilFromDays(ticks / kDay - kEpochDays);
}

std::int64_t TimeOfDay(std::int64_t ticks) {
    return ticks % kDay;
}

// Applies a zone offset (in ticks, east positive) to a local time; nothing
// when the result leaves the range.
std::optional<DateTime> FromLocalTicks(std::int64_t localTicks, std::int64_t offsetTicks) {
    // 01:00 at +03:00 on 0001-01-01 would fall before tick 0. The range is tested here because
    // FromTicks throws, and the parsers must return nothing instead.
    std::int64_t t = localTicks - offsetTicks;
    if (t < 0 || t > DateTime::MaxTicks) return std::nullopt;
    return DateTime::FromTicks(t);
}

// A small cursor over the text being parsed.
struct Reader {
    // A view, not a copy: the text must outlive the reader.
    std::string_view t;
    std::size_t i = 0;

    bool AtEnd() const { return i >= t.size(); }
    char Peek() const { return AtEnd() ? '\0' : t[i]; }
    // The cast matters because isdigit is undefined for a negative char, which bytes past ASCII
    // can be.
    bool Digit() const { return !AtEnd() && std::isdigit(static_cast<unsigned char>(t[i])); }
    void SkipSpaces() {
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    }
    bool Expect(char ch) {
        // Peek also gives '\0' at the end, so AtEnd tells a real NUL character from the end of the
        // text.
        if (Peek() == ch && !AtEnd()) {
            ++i;
            return true;
        }
        return false;
    }
    // Exactly n digits.
    bool Digits(int n, int& out) {
        // The length is checked first, so the loop stays inside the text. On failure neither the
        // cursor nor out changes.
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
    }
    // minDigits..maxDigits digits.
    bool Number(int minDigits, int maxDigits, int& out) {
        int v = 0, n = 0;
        while (n < maxDigits && Digit()) {
            v = v * 10 + (t[i] - '0');
            ++i;
            ++n;
        }
        // A further digit means the run is too long: "123" with a maximum of 2 fails rather than
        // leaving "3" behind. The cursor has moved by then, so a caller must give up on failure.
        if (n < minDigits || Digit()) return false;
        out = v;
        return true;
    }
    // A fraction after its separator: at least one digit; seven are kept.
    bool Fraction(std::int64_t& ticks) {
        std::int64_t v = 0;
        int n = 0;
        while (Digit()) {
            // Digits past the seventh are consumed but not added, which also bounds v.
            if (n < 7) v = v * 10 + (t[i] - '0');
            ++n;
            ++i;
        }
        if (n == 0) return false;
        // Pads to seven digits, since one tick is the seventh decimal of a second: ".5" becomes
        // 5000000.
        for (int k = n; k < 7; ++k) v *= 10;
        ticks = v;
        return true;
    }
    // A word of letters.
    std::string Word() {
        // Lower-cased for the name tables; empty when the cursor is not on a letter.
        std::string w;
        while (!AtEnd() && std::isalpha(static_cast<unsigned char>(t[i]))) {
            w += static_cast<char>(std::tolower(static_cast<unsigned char>(t[i])));
            ++i;
        }
        return w;
    }
};

// "HH:mm[:ss[.f...]]" with an optional AM/PM designator.
bool ReadTime(Reader& r, int& h, int& mi, int& s, std::int64_t& frac) {
    // Only the shape is checked here. An hour such as 99 passes when no designator follows, and
    // the caller must reject it with ValidParts.
    if (!r.Number(1, 2, h) || !r.Expect(':') || !r.Digits(2, mi)) return false;
    s = 0;
    frac = 0;
    if (r.Expect(':')) {
        if (!r.Digits(2, s)) return false;
        if (r.Expect('.') && !r.Fraction(frac)) return false;
    }
    // The word after the time may not be a designator: in "12:00 Z" it is "z", and the cursor goes
    // back so that the caller can read it.
    auto mark = r.i;
    r.SkipSpaces();
    std::string designator = r.Word();
    if (designator == "am" || designator == "pm") {
        if (h < 1 || h > 12) return false;
        // 12 AM is hour 0 and 12 PM stays 12; 1 PM becomes 13.
        if (designator == "am" && h == 12) h = 0;
        if (designator == "pm" && h != 12) h += 12;
    } else {
        r.i = mark;
    }
    return true;
}

// Takes a lower-case word, as Reader::Word gives, and returns 1..12, or 0 when it is no month.
int MonthFromName(const std::string& w) {
    static constexpr const char* kNames[] = {"january",   "february", "march",    "april",
                                             "may",       "june",     "july",     "august",
                                             "september", "october",  "november", "december"};
    if (w.size() < 3) return 0;
    for (int m = 0; m < 12; ++m) {
        std::string_view name = kNames[m];
        // Only full names and three-letter forms match, so the four-letter "sept" needs its own
        // case.
        if (w == name || (w.size() == 3 && name.substr(0, 3) == w) || (w == "sept" && m == 8)) return m + 1;
    }
    return 0;
}

// Full or three-letter names in lower case, as for months.
bool IsDayName(const std::string& w) {
    static constexpr const char* kNames[] = {"sunday",   "monday", "tuesday", "wednesday",
                                             "thursday", "friday", "saturday"};
    for (std::string_view name : kNames) {
        if (w == name || (w.size() == 3 && name.substr(0, 3) == w)) return true;
    }
    return false;
}

// The non-ISO forms of the invariant culture.
std::optional<DateTime> ParseInvariantForms(std::string_view text) {
    Reader r{text};
    r.SkipSpaces();
    int y = 0, mo = 0, d = 0;
    if (r.Digit()) {
        int first = 0;
        if (!r.Number(1, 4, first)) return std::nullopt;
        if (r.Expect('/')) {
            // MM/dd/yyyy, or yyyy/MM/dd.
            int second = 0, third = 0;
            if (!r.Number(1, 2, second) || !r.Expect('/') || !r.Number(1, 4, third)) return std::nullopt;
            // Above 31 the first number can't be a month or a day, so it is the year:
            // "2031/07/04". Otherwise the month comes first, and "25/12/2031" fails later in
            // ValidParts as month 25.
            if (first > 31) {
                y = first, mo = second, d = third;
            } else {
                mo = first, d = second, y = third;
            }
        } else {
            // "04 July 2031"
            d = first;
            r.SkipSpaces();
            mo = MonthFromName(r.Word());
            r.SkipSpaces();
            if (!mo || !r.Number(4, 4, y)) return std::nullopt;
        }
    } else {
        std::string w = r.Word();
        if (IsDayName(w)) {
            r.Expect(',');
            r.SkipSpaces();
            // The rest starts with a digit, so the inner call takes the numeric branch and goes no
            // deeper. The day name is not compared with the date.
            if (r.Digit()) return ParseInvariantForms(text.substr(r.i));
            w = r.Word();
        }
        // "July 4, 2031"
        mo = MonthFromName(w);
        r.SkipSpaces();
        if (!mo || !r.Number(1, 2, d)) return std::nullopt;
        r.Expect(',');
        r.SkipSpaces();
        if (!r.Number(4, 4, y)) return std::nullopt;
    }
    int h = 0, mi = 0, s = 0;
    std::int64_t frac = 0;
    r.SkipSpaces();
    // The time is optional; anything else found here is left for the AtEnd test to reject.
    if (r.Digit() && !ReadTime(r, h, mi, s, frac)) return std::nullopt;
    r.SkipSpaces();
    if (r.Expect('Z') || r.Expect('z')) r.SkipSpaces();
    if (!r.AtEnd()) return std::nullopt;
    // Must come before TicksOf, which would turn 30 February into a day in March.
    if (!ValidParts(y, mo, d, h, mi, s)) return std::nullopt;
    // The offset is 0 because these forms accept no zone but "Z".
    return FromLocalTicks(TicksOf(y, mo, d, h, mi, s, frac), 0);
}

}  // namespace

namespace detail {

// This and ThrowDateOutOfRange are not constexpr, so a constant expression in the header that
// reaches one fails to compile.
void ThrowSpanOverflow() {
    throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
}

void ThrowDateOutOfRange() {
    throw std::out_of_range(
        "The date is outside the range of representable dates (0001-01-01 to 9999-12-31).");
}

std::int64_t TicksFromDouble(double value, double ticksPerUnit) {
    if (std::isnan(value))
        throw std::overflow_error("TimeSpan does not accept a value that is not a number.");
    double ticks = value * ticksPerUnit;
    // 2^63 is exactly representable; everything at or past it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    // Tested before the cast, since converting a double that does not fit is undefined. Infinities
    // fail here too; -2^63 itself fits.
    if (!(ticks < kLimit && ticks >= -kLimit)) ThrowSpanOverflow();
    return static_cast<std::int64_t>(ticks);
}

}  // namespace detail

DateTime DateTime::UtcNow() {
    // The override is returned as set, without cutting it to the millisecond.
    if (NowOverride()) return *NowOverride();
    using namespace std::chrono;
    // To the millisecond: the precision dates are stored and sent with, so a
    // time written out and read back compares equal to the one in memory.
    auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return FromUnixMilliseconds(ms);
}

// An empty value brings the system clock back.
void DateTime::SetNowOverride(std::optional<DateTime> now) {
    NowOverride() = now;
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
    // ValidParts knows nothing of milliseconds, so they are checked beside it.
    if (!ValidParts(year, month, day, hour, minute, second) || millisecond < 0 || millisecond > 999) {
        throw std::out_of_range(
            fmt::format("DateTime::FromParts: {:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03} is not a "
                        "date and time of day",
                        year, month, day, hour, minute, second, millisecond));
    }
    return FromTicks(
        TicksOf(year, month, day, hour, minute, second, millisecond * TimeSpan::TicksPerMillisecond));
}

// Year, Month and Day each redo the whole conversion; code that needs all three can call CivilOf
// once, as the formatters do.
int DateTime::Year() const {
    return static_cast<int>(CivilOf(ticks_).y);
}
int DateTime::Month() const {
    return static_cast<int>(CivilOf(ticks_).m);
}
int DateTime::Day() const {
    return static_cast<int>(CivilOf(ticks_).d);
}
int DateTime::Hour() const {
    return static_cast<int>(TimeOfDay(ticks_) / TimeSpan::TicksPerHour);
}
int DateTime::Minute() const {
    // Minutes since midnight, less the whole hours: 13:05 is 785, and 785 % 60 is 5.
    return static_cast<int>(TimeOfDay(ticks_) / TimeSpan::TicksPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(TimeOfDay(ticks_) / TimeSpan::TicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(TimeOfDay(ticks_) / TimeSpan::TicksPerMillisecond % 1000);
}
int DateTime::DayOfWeek() const {
    // Day 0 gives 1, Monday. 1970-01-01 is day 719162, and 719163 % 7 is 4, Thursday.
    return static_cast<int>((ticks_ / kDay + 1) % 7);  // 0001-01-01 was a Monday
}

std::string DateTime::ToIso8601(bool alwaysMillis) const {
    auto c = CivilOf(ticks_);
    int f = Millisecond();
    if (f != 0 || alwaysMillis) {
        return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", c.y, c.m, c.d, Hour(), Minute(),
                           Second(), f);
    }
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", c.y, c.m, c.d, Hour(), Minute(), Second());
}

std::string DateTime::ToIso8601Ticks() const {
    auto c = CivilOf(ticks_);
    // No need to take the day off first, as a day is a whole number of seconds. ParseIso8601 reads
    // these seven digits back to the same tick.
    std::int64_t frac = ticks_ % TimeSpan::TicksPerSecond;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}Z", c.y, c.m, c.d, Hour(), Minute(),
                       Second(), frac);
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    Reader r{text};
    r.SkipSpaces();
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    std::int64_t frac = 0;
    if (!r.Digits(4, y) || !r.Expect('-') || !r.Digits(2, mo) || !r.Expect('-') || !r.Digits(2, d)) {
        return std::nullopt;
    }
    // Only the date is known yet, so the time goes in as zeros and gets its own range test below.
    if (!ValidParts(y, mo, d, 0, 0, 0)) return std::nullopt;
    std::int64_t offset = 0;
    if (r.Peek() == 'T' || r.Peek() == 't' || r.Peek() == ' ') {
        ++r.i;
        if (!r.Digits(2, h) || !r.Expect(':') || !r.Digits(2, mi)) return std::nullopt;
        if (r.Expect(':')) {
            if (!r.Digits(2, s)) return std::nullopt;
            if ((r.Expect('.') || r.Expect(',')) && !r.Fraction(frac)) return std::nullopt;
        }
        if (h > 23 || mi > 59 || s > 59) return std::nullopt;
        // Nothing to do for "Z" but consume it: the offset is already 0.
        if (r.Expect('Z') || r.Expect('z')) {
        } else if (r.Peek() == '+' || r.Peek() == '-') {
            int sign = r.Peek() == '-' ? -1 : 1;
            ++r.i;
            int oh = 0, om = 0;
            if (!r.Digits(2, oh)) return std::nullopt;
            if (r.Expect(':')) {
                // A colon is always followed by the two minute digits.
                if (!r.Digits(2, om)) return std::nullopt;
            } else if (r.Digit()) {
                // Without a colon the minutes may be missing, but a lone digit is refused: "+05"
                // and "+0530" pass, "+053" does not.
                if (!r.Digits(2, om)) return std::nullopt;
            }
            if (oh > 14 || om > 59) return std::nullopt;
            // East is positive and is subtracted later: 12:00+02:00 becomes 10:00 UTC.
            offset = sign * (oh * TimeSpan::TicksPerHour + om * TimeSpan::TicksPerMinute);
        }
    }
    r.SkipSpaces();
    if (!r.AtEnd()) return std::nullopt;
    return FromLocalTicks(TicksOf(y, mo, d, h, mi, s, frac), offset);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // ISO text refused for a bad part, such as "2031-02-30", is not reread as something else:
    // after the first number the other forms want a slash or a month name, not a dash.
    if (auto iso = ParseIso8601(text)) return iso;
    return ParseInvariantForms(text);
}

}  // namespace Engine
