// A warm log line is built in the logger's reused buffer: once a line of its
// length has been written, writing it again allocates nothing, and the line
// reads as it did, byte for byte, also when a listener logs in turn.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "src/Shared/Utils/Logger.h"
#include "support/AllocationCounter.h"

using namespace Quorvel::Common::Utils;

namespace {

// Keeps the last line in a buffer with room for it, so keeping it allocates nothing.
struct LastLine {
    std::string text;
    int lines = 0;
    LastLine() { text.reserve(512); }
};

struct QuietLog {
    QuietLog() { Engine::Log::SetEchoToStderr(false); }
    ~QuietLog() { Engine::Log::SetEchoToStderr(true); }
};

}  // namespace

TEST(WarmLoggerTest, AWarmLineAllocatesNothingAndReadsTheSame) {
    QuietLog quiet;
    LastLine last;
    auto listener = Engine::Log::AddListener([&last](const Engine::LogEntry& e) {
        last.text.assign(e.text);
        ++last.lines;
    });
    const Logger logger(std::string("StateEndStandardGame of the match"));
    const std::string from = "StateResolveRoundStandardGame";
    const std::string to = "StateEndStandardGame";
    struct Case {
        const char* name;
        std::function<void()> write;
        const char* expected;
    };
    const Case cases[] = {
        {"texts and a number",
         [&] { logger.Info("Exit {0} to {1} after {2} rounds", from, to, 7); },
         "[StateEndStandardGame of the match] Exit StateResolveRoundStandardGame to StateEndStandardGame after "
         "7 rounds"},
        {"aligned texts",
         [&] { logger.Warn("{0,-24}|{1,24}|", to, "short"); },
         "[StateEndStandardGame of the match] StateEndStandardGame    |                   short|"},
        {"a bool and braces", [&] { logger.Error("{{done}} {0}", true); },
         "[StateEndStandardGame of the match] {done} True"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();  // the buffer takes its room
        AllocationCounter::Start();
        c.write();
        EXPECT_EQ(AllocationCounter::Stop(), 0);
        EXPECT_EQ(last.text, c.expected);
    }
}

// A listener that logs while a line is written gets a buffer of its own: the
// outer line is not overwritten by the inner one.
TEST(WarmLoggerTest, ALineLoggedFromAListenerKeepsTheOuterLine) {
    QuietLog quiet;
    std::vector<std::string> seen;
    const Logger inner(std::string("Inner"));
    auto first = Engine::Log::AddListener([&](const Engine::LogEntry& e) {
        seen.emplace_back(e.text);
        if (e.text.find("outer") != std::string::npos) inner.Info("inner line {0}", 2);
    });
    // Registered later: it gets the outer line after the inner one was written.
    std::vector<std::string> seenLater;
    auto second = Engine::Log::AddListener([&](const Engine::LogEntry& e) { seenLater.emplace_back(e.text); });
    Logger(std::string("Outer")).Info("outer line {0}", 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"[Outer] outer line 1", "[Inner] inner line 2"}));
    EXPECT_EQ(seenLater, (std::vector<std::string>{"[Inner] inner line 2", "[Outer] outer line 1"}));
}
