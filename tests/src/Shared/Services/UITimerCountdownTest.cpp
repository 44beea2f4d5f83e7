/*
 * Runs UITimerCountdown on a test host with a clock that follows the engine's unscaled time, so
 * running the host moves both the component's refreshes and the time left. CreateUICountdown ties
 * a countdown to an object and returns its config; the With calls fill that in, and StartCountdown
 * checks it and delivers the first text at once. Later texts come only while the host runs. The
 * tests cover a full run to the end, rejected setups and replacement on the same object.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "src/Shared/Services/TimeService.h"
#include "src/Shared/Services/UITimerCountdown.h"
#include "support/LogCapture.h"

using namespace Quorvel::Common::Services;
using Engine::DateTime;
using Engine::TimeSpan;

namespace {

// The virtual clock as UTC; the formatted time is the whole seconds left.
class CountdownClock : public TimeService {
public:
    DateTime UTCNow() const override {
        // The start date is arbitrary, since end times are built from this same clock and only
        // differences matter.
        return DateTime::FromParts(2024, 1, 1) + TimeSpan::FromSeconds(Engine::Time::UnscaledTime());
    }
    std::string FormatTimerFor(DateTime end, TimeFormat format, bool dayOverride) const override {
        lastFormat = format;
        lastOverride = dayOverride;
        // The cast drops the fraction, so 3.5 s left reads as 3.
        return std::to_string(static_cast<long long>(GetTimeSpan(end).TotalMilliseconds() / 1000));
    }
    // Mutable because the const override above records its arguments here, letting a test see what
    // the countdown passed on.
    mutable TimeFormat lastFormat = TimeFormat::Standard;
    mutable bool lastOverride = false;
};

struct CountdownFixture : ::testing::Test {
    // Members are built in declaration order, so the host exists before the object below is
    // created and is destroyed after the other members.
    Engine::TestHost host;
    TestSupport::LogCapture log;
    std::shared_ptr<CountdownClock> clock = std::make_shared<CountdownClock>();
    Engine::GameObject* object = Engine::GameObject::Create("countdown");
    // Counted from the clock's current time, so a call made after the host has run gives a later
    // end.
    DateTime End(double seconds) const { return clock->UTCNow() + TimeSpan::FromSeconds(seconds); }
};

}  // namespace

TEST_F(CountdownFixture, CallbackGetsEachRefreshAndAFinalInactiveOne) {
    std::vector<std::tuple<std::string, std::string, bool>> calls;
    auto config = CreateUICountdown(*object, End(3.5), clock);
    config->WithTextFormat("Ends in {0}")
        .WithId("daily")
        .WithTimeFormat(TimeFormat::Goals)
        .WithDayFormatOverride()
        .WithDayFormatOverride()
        .WithFormatCallback([&](const std::string& id, const std::string& text, bool active) {
            calls.emplace_back(id, text, active);
        })
        .StartCountdown();
    // No frame has run yet, so this call came from StartCountdown itself. The assert also guards
    // the calls[0] read.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], std::make_tuple(std::string("daily"), std::string("Ends in 3"), true));
    EXPECT_EQ(clock->lastFormat, TimeFormat::Goals);
    EXPECT_TRUE(clock->lastOverride);
    // The override was requested twice above and is still on, so the call sets the flag rather
    // than toggling it.
    EXPECT_TRUE(config->DayFormatOverride);
    // Six seconds passes the 3.5 s end, so the closing inactive call is among those recorded.
    host.RunFor(6);
    ASSERT_GE(calls.size(), 4u);
    EXPECT_FALSE(std::get<2>(calls.back()));
    for (std::size_t i = 0; i + 1 < calls.size(); ++i) EXPECT_TRUE(std::get<2>(calls[i])) << i;
    const auto count = calls.size();
    host.RunFor(3);
    EXPECT_EQ(calls.size(), count);  // stopped
    EXPECT_EQ(config->GetValue(), std::get<1>(calls.back()));
}

TEST_F(CountdownFixture, TextFieldIsWrittenAndBadSetupsDestroyTheComponent) {
    auto* text = Engine::GameObject::Create("label")->AddComponent<Engine::Text>();
    CreateUICountdown(*object, End(100), clock)->WithTextFormat("{0}s").WithTextField(text).StartCountdown();
    EXPECT_EQ(text->GetText(), "100s");

    struct Case {
        const char* what;
        std::function<void(UITimerCountdown::CountdownTimerConfig&)> setUp;
    };
    // Each row spoils one requirement. The last one sets no text format, which is acceptable by
    // itself, as the replacement test below starts without one; only the empty id is at fault.
    const Case cases[] = {
        {"no text field or callback", [](auto& c) { c.WithTextFormat("{0}"); }},
        {"empty format", [&](auto& c) { c.WithTextField(text).WithTextFormat(""); }},
        {"empty id", [&](auto& c) { c.WithTextField(text).WithId(""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new holder for each row, so the component lookup sees only this row's countdown.
        auto* holder = Engine::GameObject::Create("holder");
        auto config = CreateUICountdown(*holder, End(100), clock);
        c.setUp(*config);
        config->StartCountdown();
        // Frames run before the lookup, so the component may be removed after StartCountdown
        // returns.
        host.RunFrames(2);
        EXPECT_EQ(holder->GetComponent<UITimerCountdown>(), nullptr);
        EXPECT_EQ(config->GetValue(), "");
        config->StartCountdown();  // its component is gone: nothing happens
        ASSERT_FALSE(log.Texts(Engine::LogLevel::Warning).empty());
        EXPECT_NE(log.Texts(Engine::LogLevel::Warning).back().find("Not setup properly for key: "),
                  std::string::npos);
    }
}

TEST_F(CountdownFixture, ANewCountdownReplacesTheOldOne) {
    int oldCalls = 0;
    auto first = CreateUICountdown(*object, End(100), clock);
    first->WithFormatCallback([&](auto&, auto&, bool) { ++oldCalls; }).StartCountdown();
    auto second = CreateUICountdown(*object, End(50), clock);
    second->WithFormatCallback([](auto&, auto&, bool) {}).StartCountdown();
    host.RunFor(3);
    // The single call is the one made by the first StartCountdown. Creating the second countdown
    // on the same object retires the first before any frame runs, so three more seconds add
    // nothing.
    EXPECT_EQ(oldCalls, 1);
    EXPECT_EQ(object->GetComponents<UITimerCountdown>().size(), 1u);
    // The first config outlives its component and then reads as empty, while the second reports
    // its current text.
    EXPECT_EQ(first->GetValue(), "");
    EXPECT_FALSE(second->GetValue().empty());
}
