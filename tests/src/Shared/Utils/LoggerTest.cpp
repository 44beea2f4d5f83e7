/*
 * Checks what one Logger call sets off: the written line, the error hook, and the upload to the
 * crash reporter. A call formats its text, adds the name prefix, and treats an exception given as
 * the last argument separately, appending its message and reporting it. The fixture captures all
 * three outputs through global settings and removes the hook and reporter afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Cancellation.h"
#include "platform/crashreport/CrashReporting.h"
#include "platform/crashreport/RecordingCrashReporter.h"
#include "src/Shared/Utils/DetailedMessageException.h"
#include "src/Shared/Utils/Extensions.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Utils/QuorvelException.h"
#include "support/LogCapture.h"

using namespace Quorvel::Common;
using namespace Quorvel::Common::Utils;
using Engine::LogLevel;

namespace {

// The bool records whether the logged error came with an exception.
struct RecordingHandler : ILogErrorHandler {
    std::vector<std::pair<std::string, bool>> calls;
    void HandleLoggedError(const std::string& message, bool containedException) override {
        calls.emplace_back(message, containedException);
    }
};

// Metadata as it stood when each exception reached the exception log.
class DataException : public QuorvelException {
public:
    using QuorvelException::QuorvelException;
};

class Detailed : public DetailedMessageException {
public:
    using DetailedMessageException::DetailedMessageException;
    // Wraps the plain message, so a test can tell which of the two texts was used.
    std::string DetailedMessage() const override { return "detailed: " + message_; }
};

struct LoggerFixture : ::testing::Test {
    TestSupport::LogCapture log;
    std::shared_ptr<Platform::RecordingCrashReporter> reporter =
        std::make_shared<Platform::RecordingCrashReporter>();
    RecordingHandler hook;
    LoggerFixture() {
        Platform::CrashReporting::SetCurrent(reporter);
        // The logger keeps a plain pointer to this member, so the destructor must clear it before
        // the hook is gone.
        Logger::ActiveLogErrorHandler = &hook;
    }
    ~LoggerFixture() override {
        Logger::ActiveLogErrorHandler = nullptr;
        Platform::CrashReporting::SetCurrent(nullptr);
    }
};

}  // namespace

TEST_F(LoggerFixture, LineFormatsByCase) {
    struct Case {
        std::optional<std::string> name;
        Logger::Level level;
        LogLevel written;
        std::string expected;
    };
    // Debug and Max are both written as Info, and a missing name drops the bracketed prefix
    // altogether.
    const Case cases[] = {
        {std::nullopt, Logger::Level::Info, LogLevel::Info, "count 5"},
        {"Shop", Logger::Level::Debug, LogLevel::Info, "[Shop] count 5"},
        {"Shop", Logger::Level::Info, LogLevel::Info, "[Shop] count 5"},
        {"Shop", Logger::Level::Warn, LogLevel::Warning, "[Shop] count 5"},
        {"Shop", Logger::Level::Error, LogLevel::Error, "[Shop] count 5"},
        {"Shop", Logger::Level::Max, LogLevel::Info, "[Shop] count 5"},
    };
    for (const auto& c : cases) {
        // The capture is emptied for each case, but the hook is not, so its calls add up over the
        // whole loop.
        log.lines.clear();
        Logger(c.name).Log(c.level, "count {0}", {5});
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, c.written);
        EXPECT_EQ(log.lines[0].text, c.expected);
    }
    EXPECT_EQ(Logger::GetLogger<Logger>().Name(), "Quorvel.Common.Utils.Logger");
    // Only the error line reached the hook, without an exception.
    ASSERT_EQ(hook.calls.size(), 1u);
    EXPECT_EQ(hook.calls[0], std::make_pair(std::string("[Shop] count 5"), false));
}

TEST_F(LoggerFixture, AnIllFormedFormatWritesTheRawTextAfterAnErrorLine) {
    // The open brace makes the format invalid. The text is still written at its own level, but raw
    // and without the [Shop] prefix.
    Logger("Shop").Warn("50% off {today");
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines[0].text.rfind("Format exception in Logger.Log: ", 0), 0u);
    EXPECT_EQ(log.lines[1].level, LogLevel::Warning);
    EXPECT_EQ(log.lines[1].text, "50% off {today");
    EXPECT_TRUE(hook.calls.empty());  // the format error line is not an Error call
}

TEST_F(LoggerFixture, AnExceptionAsLastArgumentIsAppendedAndUploadedWithItsData) {
    DataException ex("disk full");
    // Longer than the 1024 characters that reach the reporter's metadata.
    ex.Data().Set("path", std::string(5000, 'p'));
    ex.Data().Set("empty", "");
    std::map<std::string, std::string> seen;
    // Takes its copy while the exception entry is being logged, the one moment when the metadata
    // is filled; after Error returns it is empty again.
    auto probe = Engine::Log::AddListener([&](const Engine::LogEntry& e) {
        if (e.level == LogLevel::Exception) seen = reporter->Metadata();
    });
    // The format has no placeholder, so the exception's message is joined to the end of the text.
    Logger("Save").Error("Saving failed: ", ex);

    auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "[Save] Saving failed: disk full");
    ASSERT_EQ(hook.calls.size(), 1u);
    EXPECT_TRUE(hook.calls[0].second);
    ASSERT_EQ(reporter->Reports().size(), 1u);
    EXPECT_EQ(seen.at("path"), std::string(1024, 'p'));
    EXPECT_TRUE(reporter->Metadata().empty());  // cleared after the exception log
}

TEST_F(LoggerFixture, CancellationsAreNeverUploadedAndANullLastArgumentIsJustAnArgument) {
    Engine::OperationCanceledException cancelled;
    // The line is still written with the exception's message; only the upload is left out.
    Logger("Net").Error("Stopped: ", cancelled);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"[Net] Stopped: The operation was canceled."});
    EXPECT_TRUE(reporter->Reports().empty());

    // A null is not taken for an exception: it fills {0} with empty text, which leaves the
    // trailing space.
    Logger("Net").Info("value {0}", nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Info).back(), "[Net] value ");
    EXPECT_TRUE(reporter->Reports().empty());
}

TEST_F(LoggerFixture, ExceptionsAreUploadedAtEveryLevelAndDetailedOnesWithTheirDetail) {
    Detailed ex("short");
    // Even at Debug the exception is uploaded. The log line carries the short message while the
    // report carries the detailed one.
    Logger().Debug("Note: ", ex);
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"Note: short"});
    ASSERT_EQ(reporter->Reports().size(), 1u);
    EXPECT_EQ(reporter->Reports()[0].message, "detailed: short");
    // The flag is off once the call returns, so later readers get the short message again.
    EXPECT_FALSE(ex.EnableDetailedMessage);
    EXPECT_EQ(Extensions::GetMessage(ex), "short");
}

TEST(Extensions, GetMessageFallsBackToTheTypeName) {
    // An empty message is replaced by the type name without its namespace.
    EXPECT_EQ(Extensions::GetMessage(QuorvelException("")), "QuorvelException");
    EXPECT_EQ(Extensions::GetMessage(std::runtime_error("x")), "x");
}
