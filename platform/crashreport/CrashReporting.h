#pragma once
// Where the process's crash reporter lives. Until a platform layer installs
// its own, a RecordingCrashReporter keeps reports in memory, so nothing that
// the system uploads is lost and tests can read it back.

#include <memory>

#include "platform/crashreport/ICrashReporter.h"

namespace Platform {

class CrashReporting {
public:
    static ICrashReporter& Current();
    // Replaces the reporter; nullptr puts a fresh recording reporter back.
    static void SetCurrent(std::shared_ptr<ICrashReporter> reporter);
};

}  // namespace Platform
