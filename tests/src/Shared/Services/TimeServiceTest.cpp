/*
 * Compares the texts TimeService makes for countdowns, elapsed times, durations and weekdays with
 * exact strings. The fixture freezes the clock at one UTC instant and sets the process time zone
 * to UTC, so inputs built by adding spans to that instant, or subtracting them, give the same text
 * on any machine. The table tests use non-fatal checks and print the span, so one run can report
 * several wrong rows.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "src/Shared/Services/TimeService.h"

using namespace Quorvel::Common::Services;
using Engine::DateTime;
using Engine::TimeSpan;

namespace {

struct TimeFixture : ::testing::Test {
    TimeService time;
    DateTime now = DateTime::FromParts(2024, 3, 5, 12, 0, 0);  // a Tuesday, UTC
    std::string oldTz;
    TimeFixture() {
        // Copied into a string before setenv, which may invalidate the pointer from getenv. An
        // unset TZ leaves oldTz empty, and the destructor then unsets it again.
        if (const char* tz = std::getenv("TZ")) oldTz = tz;
        setenv("TZ", "UTC", 1);
        // The C library may keep the zone it read earlier; tzset makes it read the new TZ.
        tzset();
        DateTime::SetNowOverride(now);
    }
    ~TimeFixture() override {
        DateTime::SetNowOverride(std::nullopt);
        if (oldTz.empty()) {
            unsetenv("TZ");
        } else {
            setenv("TZ", oldTz.c_str(), 1);
        }
        tzset();
    }
    static TimeSpan Span(int days, int hours, int minutes, int seconds) {
        // Span(1, 2, 3, 4) is 26 h, then 1563 min, then 93784 s. Negative parts give a negative
        // span, which the tests use for the other side of now.
        return TimeSpan::FromSeconds(((days * 24.0 + hours) * 60 + minutes) * 60 + seconds);
    }
};

}  // namespace

TEST_F(TimeFixture, CountdownTextsByFormat) {
    struct Case {
        TimeSpan ahead;
        TimeFormat format;
        bool dayOverride;
        const char* expected;
    };
    // Standard lets hours run past 24. Events switches from words to seconds between 5 s and 6 s.
    // An end already past reads differently by format. The day override changes the 30 h rows but
    // not the 23 h ones; Tuesday 12:00 plus 30 h is Wednesday 18:00.
    const Case cases[] = {
        {Span(1, 2, 3, 4), TimeFormat::Standard, false, "26:03:04"},
        {Span(0, 0, 9, 5), TimeFormat::Standard, false, "0:09:05"},
        {Span(0, 0, 0, 0), TimeFormat::Standard, false, ""},  // now is not the future
        {Span(0, 0, 0, -5), TimeFormat::Standard, false, ""},
        {Span(0, 0, 0, 4), TimeFormat::Events, false, "a few moments"},
        {Span(0, 0, 0, 5), TimeFormat::Events, false, "a few moments"},
        {Span(0, 0, 0, 6), TimeFormat::Events, false, "6s"},
        {Span(0, 0, 0, -60), TimeFormat::Events, false, "a few moments"},
        {Span(0, 0, 0, -1), TimeFormat::TimedUserActions, false, "NO TIME"},
        {Span(0, 0, 0, -1), TimeFormat::Goals, false, ""},
        {Span(2, 5, 0, 0), TimeFormat::Goals, false, "2d 5h"},
        {Span(10, 3, 0, 0), TimeFormat::TimedUserActions, false, "1w 3d"},
        {Span(1, 6, 0, 0), TimeFormat::Goals, true, "Wed 6:00p"},  // 30 h ahead: day-and-time in every format
        {Span(1, 6, 0, 0), TimeFormat::Standard, true, "Wed 6:00p"},
        {Span(0, 23, 0, 0), TimeFormat::Standard, true, "23:00:00"},
        {Span(0, 23, 0, 0), TimeFormat::Events, true, "23h"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(time.FormatTimerFor(now + c.ahead, c.format, c.dayOverride), c.expected)
            << c.ahead.WholeMilliseconds() << " ms, format " << static_cast<int>(c.format);
    }
}

TEST_F(TimeFixture, TimeAgoTexts) {
    // Only the largest unit is kept and the rest is dropped: 15 days is 2w, 59 min 59 s is 59m.
    // The last row lies 5 s in the future and keeps its sign.
    const std::pair<TimeSpan, const char*> cases[] = {
        {Span(0, 0, 0, 59), "59s"}, {Span(0, 0, 1, 0), "1m"},    {Span(0, 0, 59, 59), "59m"},
        {Span(0, 1, 1, 0), "1h"},   {Span(0, 23, 59, 0), "23h"}, {Span(1, 0, 0, 0), "1d"},
        {Span(6, 23, 0, 0), "6d"},  {Span(7, 0, 0, 0), "1w"},    {Span(15, 0, 0, 0), "2w"},
        {Span(0, 0, 0, -5), "-5s"},
    };
    for (const auto& [ago, text] : cases)
        EXPECT_EQ(time.ConvertToTimeAgoString(now - ago), text) << ago.WholeMilliseconds();
}

TEST_F(TimeFixture, DurationTexts) {
    struct Case {
        TimeSpan span;
        int units;
        const char* expected;
    };
    // The unit limit counts places from the largest non-zero unit down, and zero places use it up
    // without being printed. So 14 d 2 h with two units covers weeks and days and gives 2w, while
    // 1 d 10 s needs four to reach the seconds.
    const Case cases[] = {
        {Span(10, 3, 0, 0), 2, "1w 3d"},  {Span(14, 2, 0, 0), 2, "2w"},     {Span(2, 5, 0, 0), 2, "2d 5h"},
        {Span(0, 3, 0, 5), 2, "3h"},      {Span(0, 0, 5, 30), 2, "5m 30s"}, {Span(0, 0, 0, 45), 2, "45s"},
        {Span(3, 4, 0, 0), 1, "3d"},      {Span(7, 0, 5, 0), 3, "1w"},      {Span(0, 0, 0, 0), 2, "0s"},
        {Span(1, 0, 0, 10), 4, "1d 10s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(time.ConvertTimeSpanToString(c.span, c.units), c.expected) << c.span.WholeMilliseconds();
}

TEST_F(TimeFixture, DayAndTimeAndClock) {
    EXPECT_EQ(time.ToDayAndTimeDisplayString(DateTime::FromParts(2024, 3, 5, 15, 5)), "Tue 3:05p");
    // Hour 0 must show as 12 with an a, not as 0.
    EXPECT_EQ(time.ToDayAndTimeDisplayString(DateTime::FromParts(2024, 3, 10, 0, 30)), "Sun 12:30a");
    EXPECT_EQ(time.UTCNow(), now);
    EXPECT_EQ(time.Now(), now);  // TZ=UTC
    EXPECT_EQ(time.GetTimeSpan(now + Span(0, 0, 0, 30)), Span(0, 0, 0, 30));
}
