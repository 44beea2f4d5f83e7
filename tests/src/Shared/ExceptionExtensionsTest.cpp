/*
 * Checks how an exception is turned into the text of an error dialog, and how the standard
 * handling task logs it and then waits for that dialog to close. The fixture installs a recording
 * presenter as the dialog manager source, so a test reads the texts that reached it and decides
 * itself when the dialog closes. Log output is captured and compared by level and by text. Tasks
 * run on the test host, either to their end or a few frames at a time where a test must look at a
 * report that is still waiting.
 */
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "src/Shared/ErrorDialogTexts.h"
#include "src/Shared/ExceptionExtensions.h"
#include "src/Shared/INetworkFailureInfo.h"
#include "src/Shared/Utils/DetailedMessageException.h"
#include "src/Shared/Utils/QuorvelException.h"
#include "support/LogCapture.h"

using namespace Quorvel::Common;
using namespace Quorvel::Common::Utils;

namespace {

// Stands in for the request pipeline's NetworkException.
class FakeNetworkException : public DetailedMessageException, public INetworkFailureInfo {
public:
    FakeNetworkException(std::string message, int code, int status)
        : DetailedMessageException(std::move(message)), code_(code), status_(status) {}
    int ErrorCodeValue() const override { return code_; }
    int StatusCodeValue() const override { return status_; }
    // The two getters return different texts so that a test can tell from the result which of them
    // Choose used.
    ErrorDialogText ErrorCodeTexts() const override { return {"code title", "code body"}; }
    ErrorDialogText StatusTexts() const override { return {"status title", "status body"}; }

private:
    int code_, status_;
};

// ShowError records the chosen text before it suspends on closed, so a test can inspect shown
// while the dialog still counts as open. The returned task ends only after the test completes
// closed.
struct Presenter : IErrorDialogPresenter {
    std::vector<ErrorDialogText> shown;
    Engine::TaskCompletionSource<> closed;
    Engine::Task<void> ShowError(std::exception_ptr e, std::optional<std::string> context) override {
        shown.push_back(ErrorDialogTexts::Choose(e, context));
        co_await closed;
    }
};

struct HandlingFixture : ::testing::Test {
    Engine::TestHost host;
    TestSupport::LogCapture log;
    std::shared_ptr<Presenter> presenter = std::make_shared<Presenter>();
    HandlingFixture() {
        // The lambda captures this and the source is static, so the destructor has to clear it;
        // otherwise it would still point at a destroyed fixture when a later test reports an
        // error.
        ExceptionExtensions::SetDialogManagerSource([this] { return presenter; });
    }
    ~HandlingFixture() override { ExceptionExtensions::SetDialogManagerSource(nullptr); }

    template <typename E>
    static std::exception_ptr Ptr(E e) {
        // E is deduced from the argument, so the stored exception keeps its concrete type, which
        // the handling needs in order to tell a cancellation or a network failure from other
        // exceptions.
        return std::make_exception_ptr(std::move(e));
    }
};

}  // namespace

TEST(ErrorDialogTexts, ChoiceByExceptionKind) {
    struct Case {
        std::exception_ptr exception;
        std::optional<std::string> context;
        ErrorDialogText expected;
    };
    // The rows fix the order of choice for network failures. A non-zero code wins even when a
    // status is present (12 with 400 gives the code texts), a status counts only when the code is
    // 0 (0 with 503), and 0 with 0 means that no answer came. For other exceptions the context
    // goes into the title, and an empty message is replaced by the type name.
    const Case cases[] = {
        {std::make_exception_ptr(FakeNetworkException("busy", 12, 400)), {}, {"code title", "code body"}},
        {std::make_exception_ptr(FakeNetworkException("busy", 1, 0)), {}, {"code title", "code body"}},
        {std::make_exception_ptr(FakeNetworkException("no answer", 0, 0)),
         {},
         {"Network Error", ErrorDialogTexts::NETWORK_UNAVAILABLE_BODY}},
        {std::make_exception_ptr(FakeNetworkException("gone", 0, 503)), {}, {"status title", "status body"}},
        {std::make_exception_ptr(QuorvelException("bad")), {}, {"An error occurred", "bad"}},
        {std::make_exception_ptr(std::runtime_error("bad")),
         std::string("saving"),
         {"Error occurred while saving", "bad"}},
        {std::make_exception_ptr(QuorvelException("")), {}, {"An error occurred", "QuorvelException"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorDialogTexts::Choose(c.exception, c.context), c.expected);
}

TEST_F(HandlingFixture, CancellationsAreIgnoredEntirely) {
    // Run returning at all is part of the check: closed is never completed here, so a cancellation
    // that opened a dialog would keep the task waiting.
    host.Run(ExceptionExtensions::StandardExceptionHandling(Ptr(Engine::OperationCanceledException()),
                                                            "Load: ", Logger("Screen")));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(presenter->shown.empty());
}

TEST_F(HandlingFixture, LogsByLevelUploadsWhenAskedAndWaitsForTheDialog) {
    // Started rather than run to its end, because the task cannot finish until the test completes
    // closed further down.
    auto done = Engine::Start(ExceptionExtensions::StandardExceptionHandling(
        Ptr(QuorvelException("disk full")), "Saving failed: ", Logger("Save")));
    host.RunFrames(2);
    EXPECT_FALSE(done.IsCompleted());  // the dialog is open
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(presenter->shown[0], (ErrorDialogText{"An error occurred", "disk full"}));
    presenter->closed.SetResult();
    host.RunFrames(1);
    EXPECT_TRUE(done.IsCompleted());
    // The line is built from the logger name in brackets, the prefix exactly as passed, and the
    // exception's message, so the caller's prefix must bring its own separator.
    EXPECT_EQ(log.Texts(Engine::LogLevel::Error),
              std::vector<std::string>{"[Save] Saving failed: disk full"});
    EXPECT_EQ(log.Texts(Engine::LogLevel::Exception).size(), 1u);

    struct Case {
        Logger::Level level;
        bool upload;
        Engine::LogLevel written;
        std::string line;
    };
    presenter->closed.SetResult();
    // Debug is written at Info and Max at Error. In the row without upload the line ends after the
    // prefix and no exception entry follows, so the message text appears only together with the
    // upload.
    const Case cases[] = {
        {Logger::Level::Debug, true, Engine::LogLevel::Info, "[Save] Note: disk full"},
        {Logger::Level::Warn, true, Engine::LogLevel::Warning, "[Save] Note: disk full"},
        {Logger::Level::Max, true, Engine::LogLevel::Error, "[Save] Note: disk full"},
        {Logger::Level::Error, false, Engine::LogLevel::Error, "[Save] Note: "},
    };
    for (const auto& c : cases) {
        log.lines.clear();
        host.Run(ExceptionExtensions::StandardExceptionHandling(
            Ptr(QuorvelException("disk full")), "Note: ", Logger("Save"), false, c.upload, c.level));
        ASSERT_FALSE(log.lines.empty());
        // The first captured line is the one checked, so the readable line has to be written
        // before the exception entry.
        EXPECT_EQ(log.lines[0].level, c.written);
        EXPECT_EQ(log.lines[0].text, c.line);
        EXPECT_EQ(log.Texts(Engine::LogLevel::Exception).size(), c.upload ? 1u : 0u);
    }
}

TEST_F(HandlingFixture, ALevelAboveMaxLogsNothingButStillShowsTheDialog) {
    // Completed in advance, since Run waits for the whole task and nothing could close the dialog
    // meanwhile.
    presenter->closed.SetResult();
    host.Run(ExceptionExtensions::StandardExceptionHandling(Ptr(FakeNetworkException("no answer", 0, 0)), "x",
                                                            Logger("Net"), true, true,
                                                            static_cast<Logger::Level>(5)));
    // Upload is requested here as well, so the level also holds back the exception entry, not just
    // the text line.
    EXPECT_TRUE(log.lines.empty());
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(presenter->shown[0].title, "Network Error");
}

// Without views there is no dialog manager: the report still completes
// normally, after its error line, and a warning says no dialog was shown.
TEST_F(HandlingFixture, WithoutADialogManagerTheReportCompletesWithAWarning) {
    // Replaces the source set by the fixture's constructor, which leaves the presenter alive but
    // unreachable; the last check relies on that.
    ExceptionExtensions::SetDialogManagerSource(nullptr);
    auto done = Engine::Start(ExceptionExtensions::StandardExceptionHandling(
        Ptr(QuorvelException("disk full")), "Saving failed: ", Logger("Save")));
    host.RunFrames(1);
    ASSERT_TRUE(done.IsCompleted());
    EXPECT_FALSE(done.IsFaulted());
    EXPECT_EQ(log.Texts(Engine::LogLevel::Error),
              std::vector<std::string>{"[Save] Saving failed: disk full"});
    EXPECT_EQ(log.Texts(Engine::LogLevel::Warning),
              std::vector<std::string>{"No dialog manager to show the error dialog: Saving failed: "});
    EXPECT_TRUE(presenter->shown.empty());
}
