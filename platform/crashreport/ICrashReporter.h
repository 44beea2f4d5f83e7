#pragma once
// The platform's crash reporting: user metadata (key and text) attached to
// every later report, and the number of log lines kept with a report.
// Exceptions reach it through the engine's exception log (Engine::Log), which
// an implementation listens to; the system never hands reports over itself.

#include <string>

namespace Platform {

class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;
    virtual void SetUserMetadata(const std::string& key, const std::string& value) = 0;
    virtual void RemoveUserMetadata(const std::string& key) = 0;
    virtual void SetLogLinesKept(int lines) = 0;
};

}  // namespace Platform
