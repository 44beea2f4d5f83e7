#pragma once
// Faults on demand: failed answers with a countdown, and held answers.
//
// Rules are matched on the endpoint path exactly, or on every path ("*").
// Several handler threads ask at once, so every rule's countdown is taken
// under one lock. A held answer waits on a condition that Stop() ends, so a
// stopping server does not sit out long delays.

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/localserver/ServerOptions.h"

namespace Quorvel::LocalServer {

class FaultInjector {
public:
    // A rule of this path fails every path (a server failing whatever is asked).
    static constexpr const char* ANY_PATH = "*";

    FaultInjector(std::vector<FailRule> failures, std::vector<DelayRule> delays);

    // The status to fail this request of `path` with, using up one count of
    // the first rule for it that has any left; nothing when none applies.
    std::optional<int> TakeFailure(const std::string& path);

    // Holds the calling thread for the delay of `path`, if any, or until
    // Stop(): before the request is handled (--delay), or after it was
    // handled and before its answer goes (--delay-reply).
    void HoldIfDelayed(const std::string& path);
    void HoldReplyIfDelayed(const std::string& path);

    // Adds a failure rule, or a hold, while serving.
    void AddFailure(FailRule rule);
    void AddDelay(DelayRule rule);
    // Drops every failure rule: the server answers again.
    void ClearFailures();

    // Ends every hold, now and later.
    void Stop();

    // How many requests of `path` arrived (counted by HoldIfDelayed), for tests.
    int TimesSeen(const std::string& path);

private:
    void Hold(const std::string& path, bool afterHandling);

    std::mutex mutex;
    std::condition_variable stopped;
    bool isStopped = false;
    std::vector<FailRule> failures;
    std::vector<DelayRule> delays;
    std::map<std::string, int> seen;
};

}  // namespace Quorvel::LocalServer
