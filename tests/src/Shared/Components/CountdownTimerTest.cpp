// The countdown timer: the texts of the default renderer for a table of
// remaining times, the live count on the virtual clock with its completion,
// the long wait for far targets, and the time service's countdown with its
// default format.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Timers/CountdownTimer.h"
#include "src/Shared/Services/TimeService.h"
#include "src/Shared/Services/UITimerCountdown.h"
#include "tests/src/Shared/Components/WidgetsTestSupport.h"

using namespace Quorvel::Common::Components;
using Engine::DateTime;
using Engine::TimeSpan;
using Quorvel::Common::Services::TimeService;

namespace {

// UTC follows the virtual clock; local time is UTC.
class VirtualClock : public TimeService {
public:
    // Time starts at midnight on 2 January 2024 and moves only with the engine's unscaled time, so
    // running the host for 1.0 also moves this clock one second, and the tests never wait on real
    // time.
    DateTime UTCNow() const override {
        return DateTime::FromParts(2024, 1, 2) + TimeSpan::FromSeconds(Engine::Time::UnscaledTime());
    }
    DateTime ConvertToLocalTime(DateTime t) const override { return t; }
};

// Adds up raw ticks, so the parts need not fit a calendar day: Span(30, 0, 0) is thirty hours and
// Span(24, 59, 59) is one second short of twenty-five.
TimeSpan Span(int h, int m, int s, int ms = 0) {
    return TimeSpan::FromTicks(h * TimeSpan::TicksPerHour + m * TimeSpan::TicksPerMinute +
                               s * TimeSpan::TicksPerSecond + ms * TimeSpan::TicksPerMillisecond);
}

// The timer and its label sit on one object, and the same clock goes to the timer and to each
// config, so the target and the time left are measured on one scale.
struct TimerTest : WidgetsTests::WidgetsTest {
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    CountdownTimer* timer = nullptr;
    Engine::Text* label = nullptr;
    TimerTest() {
        auto* go = Engine::GameObject::Create<Engine::RectTransform>("Timer", canvas);
        label = go->AddComponent<Engine::Text>();
        timer = go->AddComponent<CountdownTimer>();
        timer->textField = label;
        timer->timeService = clock;
    }
    // The target is an absolute moment, fixed when this is called. Frames run between this call
    // and StartNewCountdown would shorten the count.
    std::shared_ptr<CountdownTimer::CountdownConfig> Config(TimeSpan fromNow) {
        return std::make_shared<CountdownTimer::CountdownConfig>(clock->UTCNow() + fromNow, clock);
    }
};

}  // namespace

// Each remaining time is handed straight to the renderer, so no frames run and the 2030 target
// only satisfies the config's constructor.
TEST(CountdownTextTest, TheDefaultRendererForATableOfRemainingTimes) {
    struct Case {
        TimeSpan remaining;
        bool leadingZeroes;
        CountdownTimer::Delimeters delimeters;
        const char* text;
    };
    const CountdownTimer::Delimeters colons{":", ":", ""};
    const CountdownTimer::Delimeters units{"h ", "m ", "s"};
    // Hours are a running total that does not wrap at a day (123:59:59), and fractions are cut,
    // not rounded, so 9.999 s gives 00:00:09. With colons the seconds keep two digits even without
    // leading zeroes (09), while the unit delimiters give 9s.
    const Case cases[] = {
        {Span(5, 3, 7), true, colons, "05:03:07"},
        {Span(0, 0, 9), true, colons, "00:00:09"},
        {Span(0, 0, 9, 999), true, colons, "00:00:09"},
        {Span(30, 0, 0), true, colons, "30:00:00"},
        {Span(123, 59, 59), true, colons, "123:59:59"},
        {Span(0, 0, 0), true, colons, "00:00:00"},
        {Span(0, 3, 7), false, colons, "3:07"},
        {Span(0, 0, 9), false, colons, "09"},
        {Span(1, 0, 5), false, colons, "1:05"},
        {Span(2, 5, 9), true, units, "02h 05m 9s"},
        {Span(0, 0, 9), false, units, "9s"},
    };
    auto clock = std::make_shared<VirtualClock>();
    for (const auto& c : cases) {
        CountdownTimer::CountdownConfig config(DateTime::FromParts(2030, 1, 1), clock);
        config.LeadingZeroes = c.leadingZeroes;
        config.Delimeters = c.delimeters;
        // A fresh buffer for each row, so that no result depends on text left by the row before.
        std::string sb;
        EXPECT_EQ(CountdownTimer::ParseTimeSpan(c.remaining, config, sb), c.text) << c.text;
    }
}

TEST(CountdownTextTest, LongWaitsGrowWithTheRemainingTime) {
    struct Case {
        TimeSpan shown;
        double wait;
    };
    // The wait shrinks near 24 hours so that it does not jump over that limit. From 25:00:00 a
    // wait of 3600 s ends at 24:00:00, and from 24:01:00 a wait of 60 s ends there too.
    const Case cases[] = {
        {Span(25, 0, 0), 3600}, {Span(48, 0, 0), 3600}, {Span(24, 59, 59), 60},
        {Span(24, 1, 0), 60},   {Span(24, 0, 59), 1},   {Span(24, 0, 0), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountdownTimer::LongWaitSeconds(c.shown), c.wait) << c.shown.TotalSeconds();
}

TEST_F(TimerTest, TheCountTicksEachSecondAndCompletesOnceAfterTheTarget) {
    // The odd half second keeps the checks away from the second boundaries: 3.5 s shows as 3, and
    // after one second 2.5 s shows as 2.
    auto config = Config(TimeSpan::FromMilliseconds(3500));
    int completed = 0;
    config->OnCompleteCallback = [&] { ++completed; };
    std::vector<std::string> shown;
    // The formatter serves as a recorder. The exact list checked below shows that it runs once per
    // new text, since a call on each frame would add repeats.
    config->TextFormatter = [&](const std::string& t) -> std::optional<std::string> {
        shown.push_back(t);
        return std::nullopt;  // keeps the rendered text
    };
    timer->StartNewCountdown(config);
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_EQ(label->GetText(), "00:00:03");
    host.RunFor(1.0);
    EXPECT_EQ(label->GetText(), "00:00:02");
    host.RunFor(3.0);
    EXPECT_EQ(label->GetText(), "00:00:00");
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"00:00:03", "00:00:02", "00:00:01", "00:00:00"}));
    // Runs well past the target to show that the callback does not fire again.
    host.RunFor(2.0);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(timer->IsRunning()) << "the handle is kept until Stop";
    timer->Stop();
    EXPECT_FALSE(timer->IsRunning());
}

TEST_F(TimerTest, UnderAMinuteTheTextTakesOverFromSixtySeconds) {
    // At 1.0 s there are 60.5 s left and the digits stay. At 1.6 s there are 59.9 s left and the
    // fixed text replaces them, so the switch goes by the exact time left.
    auto config = Config(TimeSpan::FromMilliseconds(61500));
    config->UnderMinuteText = "Almost!";
    timer->StartNewCountdown(config);
    EXPECT_EQ(label->GetText(), "00:01:01");
    host.RunFor(1.0);  // 60.5 s left
    EXPECT_EQ(label->GetText(), "00:01:00");
    host.RunFor(0.6);
    EXPECT_EQ(label->GetText(), "Almost!");
    // The override reaches the label at once, with no frame run in between.
    timer->SetOverrideText("paused");
    EXPECT_EQ(label->GetText(), "paused");
}

TEST_F(TimerTest, APastTargetShowsZeroThenCompletes) {
    // The time left is negative here, yet the label shows zero. Completion arrives on a later
    // frame and not inside StartNewCountdown, so the caller's next lines run before the callback.
    auto config = Config(-TimeSpan::FromSeconds(5));
    int completed = 0;
    config->OnCompleteCallback = [&] { ++completed; };
    timer->StartNewCountdown(config);
    EXPECT_EQ(label->GetText(), "00:00:00");
    EXPECT_EQ(completed, 0);
    Frames(2);
    EXPECT_EQ(completed, 1);
}

TEST_F(TimerTest, AFarTargetShowsItsDayAndSwitchesToTheCountUnderADay) {
    // Exactly 24 hours still counts as far. LongWaitSeconds gives 1 s for it, so the day text is
    // still there at 0.5 s, and at 2.5 s the live count has about 23:59:57 left.
    auto config = Config(TimeSpan::FromHours(24));
    timer->StartNewCountdown(config);
    const std::string day = clock->ToDayAndTimeDisplayString(config->TargetTime);
    EXPECT_EQ(label->GetText(), day);
    host.RunFor(0.5);
    EXPECT_EQ(label->GetText(), day);
    host.RunFor(2.0);  // one wait of 1 s, then the live count
    EXPECT_EQ(label->GetText().substr(0, 3), "23:");
}

TEST_F(TimerTest, TheDefaultCountdownFormatShowsTheFormattedTime) {
    auto* holder = Engine::GameObject::Create<Engine::RectTransform>("Holder", canvas);
    auto* text = holder->AddComponent<Engine::Text>();
    auto config =
        Quorvel::Common::Services::CreateUICountdown(*holder, clock->UTCNow() + Span(2, 0, 0), clock);
    config->WithTextField(text).StartCountdown();
    // No frame has run since the start, so the clock still reads the same and both texts describe
    // the same two hours. The check for a non-empty text keeps two blank strings from passing as a
    // match.
    const std::string expected =
        clock->FormatTimerFor(config->EndTime, Quorvel::Common::Services::TimeFormat::Standard, false);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(text->GetText(), expected);
}
