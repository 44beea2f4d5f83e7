/*
 * Pins the exact text that Format and FormatArgs produce for numbers, time spans, dates and other
 * values, and the exception raised for ill-formed formats. Number cases form a table passed to
 * FormatArgs one argument at a time; the other tests call the variadic Format directly.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "src/Shared/Utils/Format.h"

using namespace Quorvel::Common::Utils;
using Engine::DateTime;
using Engine::TimeSpan;

namespace {

struct Case {
    const char* format;
    FormatArg arg;
    const char* expected;
};

}  // namespace

TEST(Format, NumbersTable) {
    // DecimalValue holds an unscaled integer and its number of decimals, so {50, 2} is 0.50 and
    // {1500, 2} is 15.00. D3 pads the digits and not the sign, -0.001 at two decimals loses its
    // sign, and a positive width aligns right while a negative one aligns left.
    const Case cases[] = {
        {"{0}", 5, "5"},
        {"{0}", -42, "-42"},
        {"{0}", std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {"{0}", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {"{0}", 1.5, "1.5"},
        {"{0:00}", 7, "07"},
        {"{0:00}", 123, "123"},
        {"{0:00}x", 7, "07x"},
        {"{0:D3}", -7, "-007"},
        {"{0:N0}", 1234567, "1,234,567"},
        {"{0:n0}", 999, "999"},
        {"{0:N2}", 1234.5, "1,234.50"},
        {"{0:N2}", 2.675, "2.68"},  // half away from zero on 15 digits
        {"{0:N2}", -0.001, "0.00"},
        {"{0:F2}", 3.14159, "3.14"},
        {"{0:F0}", 2.5, "3"},
        {"{0:F1}", -2.25, "-2.3"},
        {"{0:X2}", 255, "FF"},
        {"{0:x}", 255, "ff"},
        {"{0:P0}", 0.456, "46%"},
        {"{0:#,##0}", 0, "0"},
        {"{0:#,##0}", 1234567, "1,234,567"},
        {"{0:#,##0}", std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {"{0:#,##0}", -1234, "-1,234"},
        {"{0:$#,##0.00}", DecimalValue{50, 2}, "$0.50"},
        {"{0:$#,##0.00}", DecimalValue{123456789012345, 2}, "$1,234,567,890,123.45"},
        {"{0:$#,#0}", DecimalValue{1500, 2}, "$15"},
        {"{0:(###) ###-####}", 5551234567LL, "(555) 123-4567"},
        {"{0:#,##0;(#,##0)}", -1234, "(1,234)"},
        {"{0:0.##}", 1.5, "1.5"},
        {"{0:0.##}", 2.0, "2"},
        {"{0:'#'0}", 4, "#4"},
        {"{0,5}", 42, "   42"},
        {"{0,-5}|", 42, "42   |"},
        {"{{{0}}}", 1, "{1}"},
    };
    for (const auto& c : cases) {
        // The single argument is viewed as a span of length one, without a copy.
        EXPECT_EQ(FormatArgs(c.format, std::span<const FormatArg>(&c.arg, 1)), c.expected) << c.format;
    }
}

TEST(Format, TimeSpansAndDates) {
    TimeSpan span = TimeSpan::FromHours(26) + TimeSpan::FromMinutes(3) + TimeSpan::FromSeconds(4);
    // The span is 1 day 2 h 3 min 4 s, so its own hour part would be 2; the total of 26 is passed
    // separately. The colon inside the specifier needs its backslash.
    EXPECT_EQ(Format("{0}:{1:mm\\:ss}", 26, span), "26:03:04");
    // Gives the seconds part and not the total: 65 s is 1 min 5 s.
    EXPECT_EQ(Format("{0:ss}", TimeSpan::FromSeconds(65)), "05");
    EXPECT_EQ(Format("{0:%m}", TimeSpan::FromSeconds(65)), "1");
    EXPECT_EQ(Format("{0:c}", span), "1.02:03:04");
    // 3723004 ms is 1 h, 2 min, 3 s and 4 ms.
    EXPECT_EQ(Format("{0:hh\\:mm\\:ss\\.fff}", TimeSpan::FromMilliseconds(3723004)), "01:02:03.004");

    DateTime tuesday = DateTime::FromParts(2024, 3, 5, 15, 5, 9, 120);  // a Tuesday
    EXPECT_EQ(Format("{0:ddd}", tuesday), "Tue");
    EXPECT_EQ(Format("{0:dddd, MMMM d}", tuesday), "Tuesday, March 5");
    EXPECT_EQ(Format("{0:h:mmt}", tuesday), "3:05P");
    EXPECT_EQ(Format("{0:HH:mm:ss tt}", tuesday), "15:05:09 PM");
    // Hour 0 is written as 12 on the 12-hour clock.
    EXPECT_EQ(Format("{0:h:mm tt}", DateTime::FromParts(2024, 3, 5, 0, 7)), "12:07 AM");
    EXPECT_EQ(Format("{0:O}", tuesday), "2024-03-05T15:05:09.1200000Z");
    EXPECT_EQ(Format("{0:yyyy-MM-dd}", tuesday), "2024-03-05");
}

TEST(Format, OtherValues) {
    std::runtime_error e("broken");
    // A null argument becomes empty text, and a bool is written with a capital letter.
    EXPECT_EQ(Format("{0} {1} [{2}] {3}", "text", true, nullptr, std::string("s")), "text True [] s");
    EXPECT_EQ(Format("{0}", e), "std.runtime_error: broken");
    EXPECT_EQ(Format("{0:N2}", "not a number"), "not a number");  // texts ignore the specifier
}

TEST(Format, IllFormedFormatsFailClearly) {
    // The single argument is 1.5, so {1} points past the end and D fails because it takes whole
    // numbers only.
    const char* bad[] = {"{", "}", "{0", "{x}", "{1}", "{0:}}}extra}", "a {0,} b", "{0:Q}", "{0:D}"};
    // One argument of each kind that the specifier may refuse.
    for (const char* f : bad) {
        EXPECT_THROW(Format(f, 1.5), FormatException) << f;
    }
    // The same pattern with the colon escaped is accepted above; a bare colon is refused.
    EXPECT_THROW(Format("{0:mm:ss}", TimeSpan::FromSeconds(5)), FormatException);
    EXPECT_THROW(Format("{0:'open}", 5), FormatException);
    try {
        Format("Total {1}", 5);
        // Reached only if nothing was thrown; the catch is there to read the message.
        FAIL();
    } catch (const FormatException& ex) {
        EXPECT_NE(std::string(ex.what()).find("Index (zero based)"), std::string::npos);
    }
}
