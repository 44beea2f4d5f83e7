/*
 * Holds the process-wide reporter in a function-local static, created on first use. Current
 * returns a plain reference, so do not keep it across SetCurrent, which may destroy the old
 * reporter.
 */
#include "platform/crashreport/CrashReporting.h"

#include "platform/crashreport/RecordingCrashReporter.h"

namespace Platform {

namespace {
std::shared_ptr<ICrashReporter>& Slot() {
    static std::shared_ptr<ICrashReporter> reporter = std::make_shared<RecordingCrashReporter>();
    return reporter;
}
}  // namespace

ICrashReporter& CrashReporting::Current() {
    return *Slot();
}

void CrashReporting::SetCurrent(std::shared_ptr<ICrashReporter> reporter) {
    Slot() = reporter ? std::move(reporter) : std::make_shared<RecordingCrashReporter>();
}

}  // namespace Platform
