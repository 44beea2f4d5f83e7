/*
 * Checks what crash reports hold on disk after logged exceptions and after a fatal signal. Reports
 * are text files in a temporary folder made for each test, carrying metadata, recent log lines and
 * the failure, with private values replaced. The reporter writes on another thread, so tests call
 * Flush before they read the files. The signal test forks a child that dies, and the parent then
 * reads the report as the next start would. Rate limits run on clocks that the tests pass in, so
 * no test waits for real time.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "platform/crashreport/CrashReportStore.h"
#include "platform/crashreport/CrashReporting.h"
#include "platform/crashreport/DiskCrashReporter.h"
#include "support/LogCapture.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

struct ReportFolder : ::testing::Test {
    fs::path root;
    fs::path folder;
    ReportFolder() {
        // mkdtemp replaces the X characters in place, so it needs this writable string and not a
        // constant.
        std::string tmpl = (fs::temp_directory_path() / "quorvel-crash-XXXXXX").string();
        root = ::mkdtemp(tmpl.data());
        // Just a path: the folder is not created here, so a reporter starts without one.
        folder = root / "crash-reports";
    }
    ~ReportFolder() override { fs::remove_all(root); }
    std::vector<fs::path> Reports() const {
        std::vector<fs::path> out;
        std::error_code ec;
        // The error code makes a folder that does not exist yield an empty list instead of an
        // exception.
        for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path());
        // Sorted by name. Tests take the last entry as the newest report, so report names have to
        // sort by age.
        std::sort(out.begin(), out.end());
        return out;
    }
};

struct Secret : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

TEST_F(ReportFolder, AnExceptionIsKeptOnDiskWithCleanedMetadataAndLogLines) {
    TestSupport::LogCapture quiet;
    DiskCrashReporter reporter(folder, false);
    reporter.SetLogLinesKept(3);
    // The name stays readable in its own metadata entry, yet the same address inside a log line
    // becomes <user>.
    reporter.SetUserMetadata("username", "ann.lee@example.org");
    reporter.SetUserMetadata("Stack", "LOCAL");
    reporter.SetUserMetadata("URL", "https://h.example/users?token=abc");
    for (int i = 0; i < 5; ++i) Engine::Log::Info("line " + std::to_string(i));
    Engine::Log::Info("signed in as ann.lee@example.org, phone +44 20 7946 0958");
    // Two replacements are expected here: the query value 77 becomes ***, and the path loses
    // everything before src/.
    Engine::Log::Exception(Secret("request /users?id=77 failed at /home/ann/q/src/Shell/X.cpp"));
    reporter.Flush();

    auto files = Reports();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(CrashReportStore::IsReportName(files[0].filename().string()));
    const auto text = *Engine::AtomicFile::Read(files[0]);
    EXPECT_NE(text.find("Exception: request /users?id=*** failed at src/Shell/X.cpp"), std::string::npos)
        << text;
    EXPECT_NE(text.find("username: ann.lee@example.org\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Stack: LOCAL\n"), std::string::npos);
    EXPECT_NE(text.find("URL: https://h.example/users?token=***\n"), std::string::npos) << text;
    EXPECT_NE(text.find("signed in as <user>, phone <phone>"), std::string::npos) << text;
    // Only the last lines are kept.
    EXPECT_EQ(text.find("line 2"), std::string::npos);
    EXPECT_NE(text.find("line 4"), std::string::npos);
    // Nothing of the user's address outside its own entry, no query value.
    EXPECT_EQ(text.find("ann.lee@example.org"), text.rfind("ann.lee@example.org"));
    EXPECT_EQ(text.find("abc"), std::string::npos);
    EXPECT_EQ(text.find("/home/ann"), std::string::npos);
}

TEST_F(ReportFolder, ReportsAreBoundedInCountAndSize) {
    TestSupport::LogCapture quiet;
    // A clock that moves on a minute between reports: no rate limit.
    double now = 0;
    // Each reading of the clock moves it on by 60 seconds. The lambda refers to now, which is
    // declared first and so outlives the reporter.
    DiskCrashReporter reporter(folder, false, {.clock = [&now] { return now += 60; }});
    for (std::size_t i = 0; i < CrashReportStore::MaxReports + 5; ++i) {
        Engine::Log::Exception(std::runtime_error("report " + std::to_string(i)));
        reporter.Flush();
    }
    // With this one, MaxReports + 6 reports have been written, so reports 0 to 5 must have made
    // room. Its text is three times the size limit and has to be cut.
    Engine::Log::Exception(std::runtime_error(std::string(3 * CrashReportStore::MaxReportBytes, 'x')));
    reporter.Flush();
    EXPECT_EQ(reporter.DroppedReports(), 0u);
    auto files = Reports();
    ASSERT_EQ(files.size(), CrashReportStore::MaxReports);
    for (const auto& f : files) EXPECT_LE(fs::file_size(f), CrashReportStore::MaxReportBytes);
    // The oldest went first: the newest is the long one, the first six are gone.
    EXPECT_NE(Engine::AtomicFile::Read(files.back())->find("[report cut]"), std::string::npos);
    for (const auto& f : files) {
        // Report 5 is the youngest of the six removed. The line break in the pattern keeps it from
        // matching report 50 and the like.
        EXPECT_EQ(Engine::AtomicFile::Read(f)->find("Exception: report 5\n"), std::string::npos) << f;
    }
}

// A loop of failures keeps a burst of reports, then one a refill period,
// and the next one kept says how many went: the store's earlier reports are
// not pushed out by copies. Writing happens off the calling thread.
TEST_F(ReportFolder, ReportsAreRateLimitedAndWrittenOffTheCallingThread) {
    TestSupport::LogCapture quiet;
    double now = 1000;
    DiskCrashReporter reporter(folder, false,
                               {.burst = 3, .refillSeconds = 10, .clock = [&now] { return now; }});
    // The clock stands still here, so the burst of 3 is all that gets through: 500 - 3 = 497 are
    // dropped.
    for (int i = 0; i < 500; ++i) Engine::Log::Exception(std::runtime_error("failure " + std::to_string(i)));
    reporter.Flush();
    EXPECT_EQ(Reports().size(), 3u);
    EXPECT_EQ(reporter.DroppedReports(), 497u);
    // Half a period gives nothing; a whole one gives one more report.
    now += 5;
    // Refused as well, which raises the count of lost reports to 498, the number the next kept
    // report states.
    Engine::Log::Exception(std::runtime_error("too soon"));
    now += 5;
    Engine::Log::Exception(std::runtime_error("after a while"));
    reporter.Flush();
    auto files = Reports();
    ASSERT_EQ(files.size(), 4u);
    const auto last = *Engine::AtomicFile::Read(files.back());
    // rfind with position 0 matches at the very start or not at all, so the note must be the
    // report's first line.
    EXPECT_EQ(
        last.rfind("(498 earlier reports were not kept: too many at once)\nException: after a while", 0), 0u)
        << last;
}

TEST_F(ReportFolder, AChildKilledBySegvLeavesAReportThatTheNextStartFinds) {
    // The crash happens in a child process, so the signal ends that process and not the test run.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        Engine::Log::SetEchoToStderr(false);
        // As the app starts it; a second start replaces the reporter and
        // the handlers stay.
        DiskCrashReporter::Start(folder);
        DiskCrashReporter::Start(folder);
        // Fetched after both starts, because the second one replaces the reporter.
        auto* reporter = &CrashReporting::Current();
        reporter->SetUserMetadata("Stack", "LOCAL");
        reporter->SetUserMetadata("DeviceId", "0123456789abcdef0123456789abcdef");
        reporter->SetUserMetadata("CallerTrace", "Load at /home/ann/q/src/Shell/Loader.cpp?x=secret");
        Engine::Log::Info("the last line before the crash");
        ::raise(SIGSEGV);
        ::_exit(3);  // not reached when the signal ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must die of the signal itself. A normal exit would mean that the handler swallowed
    // it and the child went on to _exit.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    // The next start.
    TestSupport::LogCapture log;
    // Looking up the kept reports also leaves them cleaned: the file read below has its paths
    // shortened and its query value replaced.
    auto kept = CrashReportStore(folder).LogKept();
    ASSERT_EQ(kept.count, 1u);
    ASSERT_TRUE(kept.newest);
    const auto name = kept.newest->filename().string();
    // The name carries the process id of the child, not of the parent that reads it.
    EXPECT_NE(name.find(std::string("-").append(std::to_string(child)).append("-fatal.txt")),
              std::string::npos)
        << name;
    const auto text = *Engine::AtomicFile::Read(*kept.newest);
    EXPECT_EQ(text.rfind("Fatal signal: SIGSEGV (11)\n", 0), 0u) << text;
    EXPECT_NE(text.find("Stack: LOCAL"), std::string::npos);
    EXPECT_NE(text.find("DeviceId: 0123456789abcdef0123456789abcdef\n"), std::string::npos) << text;
    EXPECT_NE(text.find("CallerTrace: Load at src/Shell/Loader.cpp?x=***"), std::string::npos) << text;
    EXPECT_NE(text.find("the last line before the crash"), std::string::npos);
    const auto trace = text.find("Backtrace:\n");
    ASSERT_NE(trace, std::string::npos);
    // The search starts at the backtrace heading, so an address elsewhere in the report does not
    // count.
    EXPECT_NE(text.find("[0x", trace), std::string::npos) << text.substr(trace);
    // The frames name the binaries, not the folders they are in.
    const auto exeFolder = fs::read_symlink("/proc/self/exe").parent_path().string();
    EXPECT_EQ(text.find(exeFolder), std::string::npos) << text.substr(trace);
    EXPECT_NE(text.find(fs::read_symlink("/proc/self/exe").filename().string() + "(", trace),
              std::string::npos)
        << text.substr(trace);
    EXPECT_EQ(text.find("secret"), std::string::npos);
    // Only the cleaned report is left.
    EXPECT_EQ(Reports().size(), 1u);
    auto infos = log.Texts(Engine::LogLevel::Info);
    // The child logged in its own process, so the capture holds one line, the summary with the
    // count and the newest name.
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_NE(infos[0].find("Crash reports kept: 1"), std::string::npos) << infos[0];
    EXPECT_NE(infos[0].find(name), std::string::npos) << infos[0];
}

TEST_F(ReportFolder, NothingKeptLogsNothing) {
    TestSupport::LogCapture log;
    // The folder was never created, so this also covers a first start: a count of zero, no newest
    // report and no log line.
    auto kept = CrashReportStore(folder).LogKept();
    EXPECT_EQ(kept.count, 0u);
    EXPECT_FALSE(kept.newest);
    EXPECT_TRUE(log.lines.empty());
}
