/*
 * Checks date and time-span arithmetic, parsing and formatting through one table of cases. Each
 * row holds a function that turns its result into text with Show, Throws or std::to_string, and
 * the loop at the end calls it and compares that text with the expected one. Because refusals and
 * exceptions become words too, good and bad input share the same table and the same comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"

using namespace Engine;

namespace {

// Every case computes a text: a date as its round-trip text with all seven
// fraction digits, a number, "refused" for a parse that gives nothing, or
// "throws" for an operation that raises instead of computing garbage.
std::string Show(DateTime d) {
    return d.ToIso8601Ticks();
}
// Must stay below the DateTime overload. If that one were not yet declared here, *d would convert
// back to an optional and this function would call itself without end.
std::string Show(std::optional<DateTime> d) {
    return d ? Show(*d) : "refused";
}
// Runs an operation only to see whether it raises, so its result is dropped and it may return a
// date or a span alike. Both out_of_range and overflow_error count as a refusal, so a row does not
// say which of the two it expects. An exception of another type passes through, which fails the
// test and skips the rows after it.
template <typename F>
std::string Throws(F&& f) {
    try {
        (void)f();
    } catch (const std::out_of_range&) {
        return "throws";
    } catch (const std::overflow_error&) {
        return "throws";
    }
    // No row expects this word, so an operation that should have raised but returned a value shows
    // up as a plain mismatch.
    return "computed";
}

struct DateCase {
    const char* name;
    // Called from the loop, not while the table is built. std::function lets lambdas with and
    // without captures sit in one vector.
    std::function<std::string()> compute;
    std::string expected;
};

}  // namespace

TEST(DateTimeTest, Cases) {
    // Neither infinity nor NaN has a tick count, and converting such a double to an integer is
    // undefined in C++, so the range check must come before the conversion. NaN also compares
    // false with every limit, so a check that asks only "too large or too small" would let it
    // through.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A tick is 100 ns, so 1.5 ms is 15000 ticks. The 3652059 days of years 1 to 9999, at
    // 864000000000 ticks each, put the latest tick at 3155378975999999999. An offset is subtracted
    // to reach UTC: 05:30+05:30 is midnight. Slashed dates are month first, so 07/04/2031 is 4
    // July and 13/04/2031 is refused, not read as 13 April. On the twelve-hour clock 1:05:09 PM is
    // 13:05:09, 12:00 AM is 00:00, and 13:00 PM is refused. A short fraction is filled on the
    // right: .25 gives .2500000.
    const std::vector<DateCase> cases = {
        // 100-nanosecond ticks from 0001-01-01.
        {"earliest is tick 0", [] { return std::to_string(DateTime::MinValue.Ticks()); }, "0"},
        {"latest tick", [] { return std::to_string(DateTime::MaxValue.Ticks()); }, "3155378975999999999"},
        {"latest date", [] { return Show(DateTime::MaxValue); }, "9999-12-31T23:59:59.9999999Z"},
        {"one tick after the earliest is a real date",
         [] { return Show(DateTime::MinValue + TimeSpan::FromTicks(1)); }, "0001-01-01T00:00:00.0000001Z"},
        {"one tick after the earliest differs from it",
         [] { return std::to_string(DateTime::MinValue + TimeSpan::FromTicks(1) != DateTime::MinValue); },
         "1"},
        {"one second before the latest", [] { return Show(DateTime::MaxValue - TimeSpan::FromSeconds(1)); },
         "9999-12-31T23:59:58.9999999Z"},
        {"the epoch", [] { return Show(DateTime::FromUnixMilliseconds(0)); }, "1970-01-01T00:00:00.0000000Z"},
        {"unix milliseconds round-trip",
         [] { return std::to_string(DateTime::FromUnixMilliseconds(1798000000123).UnixMilliseconds()); },
         "1798000000123"},
        // Parsing keeps seven fraction digits.
        {"seven fraction digits", [] { return Show(DateTime::ParseIso8601("2031-07-04T12:00:00.1234567Z")); },
         "2031-07-04T12:00:00.1234567Z"},
        {"server date", [] { return Show(DateTime::ParseIso8601("9999-12-31T23:59:59.000Z")); },
         "9999-12-31T23:59:59.0000000Z"},
        {"offset", [] { return Show(DateTime::ParseIso8601("2020-01-01T05:30+05:30")); },
         "2020-01-01T00:00:00.0000000Z"},
        {"compact offset", [] { return Show(DateTime::ParseIso8601("2020-01-01T05:00+0500")); },
         "2020-01-01T00:00:00.0000000Z"},
        {"offset without minutes after its colon",
         [] { return Show(DateTime::ParseIso8601("2020-01-01T00:00+05:")); }, "refused"},
        {"offset with one minute digit", [] { return Show(DateTime::ParseIso8601("2020-01-01T00:00+05:3")); },
         "refused"},
        {"offset sign alone", [] { return Show(DateTime::ParseIso8601("2020-01-01T00:00+")); }, "refused"},
        {"30 February", [] { return Show(DateTime::ParseIso8601("2021-02-30")); }, "refused"},
        // Out-of-range parts are refused instead of rolling over.
        {"month 13", [] { return Throws([] { return DateTime::FromParts(2020, 13, 1); }); }, "throws"},
        {"month 0", [] { return Throws([] { return DateTime::FromParts(2020, 0, 1); }); }, "throws"},
        {"29 February of a common year",
         [] { return Throws([] { return DateTime::FromParts(2021, 2, 29); }); }, "throws"},
        {"hour 24", [] { return Throws([] { return DateTime::FromParts(2020, 1, 1, 24); }); }, "throws"},
        {"second 60", [] { return Throws([] { return DateTime::FromParts(2020, 1, 1, 0, 0, 60); }); },
         "throws"},
        {"millisecond 1000",
         [] { return Throws([] { return DateTime::FromParts(2020, 1, 1, 0, 0, 0, 1000); }); }, "throws"},
        {"year 10000", [] { return Throws([] { return DateTime::FromParts(10000, 1, 1); }); }, "throws"},
        {"29 February of a leap year", [] { return Show(DateTime::FromParts(2024, 2, 29, 23, 59, 59, 999)); },
         "2024-02-29T23:59:59.9990000Z"},
        // Spans from huge or non-finite numbers, and sums past the range.
        {"span of infinite seconds", [=] { return Throws([=] { return TimeSpan::FromSeconds(inf); }); },
         "throws"},
        {"span of NaN seconds", [=] { return Throws([=] { return TimeSpan::FromSeconds(nan); }); }, "throws"},
        {"span of 1e300 days", [] { return Throws([] { return TimeSpan::FromDays(1e300); }); }, "throws"},
        {"span of 1.5 ms", [] { return std::to_string(TimeSpan::FromMilliseconds(1.5).Ticks()); }, "15000"},
        {"latest plus a tick",
         [] { return Throws([] { return DateTime::MaxValue + TimeSpan::FromTicks(1); }); }, "throws"},
        {"earliest minus a day",
         [] { return Throws([] { return DateTime::MinValue - TimeSpan::FromDays(1); }); }, "throws"},
        {"latest plus the largest span",
         [] { return Throws([] { return DateTime::MaxValue + TimeSpan::MaxValue; }); }, "throws"},
        {"earliest minus the smallest span",
         [] { return Throws([] { return DateTime::MinValue + TimeSpan::MinValue; }); }, "throws"},
        {"a day before the latest plus a day is fine",
         [] { return Show(DateTime::MaxValue - TimeSpan::FromDays(1) + TimeSpan::FromDays(1)); },
         "9999-12-31T23:59:59.9999999Z"},
        // Texts of the invariant culture's date parser.
        {"invariant date and time", [] { return Show(DateTime::Parse("07/04/2031 12:00:00")); },
         "2031-07-04T12:00:00.0000000Z"},
        {"invariant date", [] { return Show(DateTime::Parse("7/4/2031")); }, "2031-07-04T00:00:00.0000000Z"},
        {"invariant twelve-hour clock", [] { return Show(DateTime::Parse("07/04/2031 1:05:09 PM")); },
         "2031-07-04T13:05:09.0000000Z"},
        {"invariant midnight in twelve-hour clock",
         [] { return Show(DateTime::Parse("07/04/2031 12:00 AM")); }, "2031-07-04T00:00:00.0000000Z"},
        {"invariant with fraction", [] { return Show(DateTime::Parse("07/04/2031 12:00:00.25")); },
         "2031-07-04T12:00:00.2500000Z"},
        {"long date", [] { return Show(DateTime::Parse("Friday, 04 July 2031 12:00:00")); },
         "2031-07-04T12:00:00.0000000Z"},
        {"month name first", [] { return Show(DateTime::Parse("Jul 4, 2031")); },
         "2031-07-04T00:00:00.0000000Z"},
        {"ISO through the invariant parser", [] { return Show(DateTime::Parse("2031-07-04T12:00:00Z")); },
         "2031-07-04T12:00:00.0000000Z"},
        {"day 32 refused", [] { return Show(DateTime::Parse("07/32/2031")); }, "refused"},
        {"month 13 refused", [] { return Show(DateTime::Parse("13/04/2031")); }, "refused"},
        {"hour 13 PM refused", [] { return Show(DateTime::Parse("07/04/2031 13:00 PM")); }, "refused"},
        {"words refused", [] { return Show(DateTime::Parse("soon")); }, "refused"},
        {"trailing text refused", [] { return Show(DateTime::Parse("07/04/2031 12:00:00 x")); }, "refused"},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each wrong row by its
        // name.
        EXPECT_EQ(c.compute(), c.expected) << c.name;
    }
}
