#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "platform/crashreport/CrashReporting.h"
#include "platform/crashreport/RecordingCrashReporter.h"

using Platform::RecordingCrashReporter;

TEST(RecordingCrashReporter, ReportsCarryTheMetadataOfTheirMoment) {
    Engine::Log::SetEchoToStderr(false);
    auto reporter = std::make_shared<RecordingCrashReporter>();
    Platform::CrashReporting::SetCurrent(reporter);
    auto& current = Platform::CrashReporting::Current();
    current.SetUserMetadata("user", "ann");
    Engine::Log::Exception(std::runtime_error("boom"));
    current.RemoveUserMetadata("user");
    Engine::Log::Error("a plain error line is no report");
    Engine::Log::Exception(std::runtime_error("again"));

    ASSERT_EQ(reporter->Reports().size(), 2u);
    EXPECT_EQ(reporter->Reports()[0].message, "boom");
    EXPECT_EQ(reporter->Reports()[0].metadata.at("user"), "ann");
    EXPECT_TRUE(reporter->Reports()[1].metadata.empty());
    Platform::CrashReporting::SetCurrent(nullptr);
    Engine::Log::SetEchoToStderr(true);
}

TEST(RecordingCrashReporter, KeepsOnlyTheNewestReports) {
    Engine::Log::SetEchoToStderr(false);
    RecordingCrashReporter reporter;
    for (std::size_t i = 0; i < RecordingCrashReporter::MAX_REPORTS + 5; ++i) {
        Engine::Log::Exception(std::runtime_error(std::string("e").append(std::to_string(i))));
    }
    EXPECT_EQ(reporter.Reports().size(), RecordingCrashReporter::MAX_REPORTS);
    EXPECT_EQ(reporter.Reports().front().message, "e5");
    Engine::Log::SetEchoToStderr(true);
}
