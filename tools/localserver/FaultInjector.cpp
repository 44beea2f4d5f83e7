/*
 * Decides for each request whether it is failed or held, by scanning two rule lists from the front
 * until one rule applies. A rule whose countdown has reached zero stays in its list and is passed
 * over, so a later rule for the same path can take its place.
 */
#include "tools/localserver/FaultInjector.h"

#include <chrono>

namespace Quorvel::LocalServer {

FaultInjector::FaultInjector(std::vector<FailRule> failures, std::vector<DelayRule> delays)
    : failures(std::move(failures)), delays(std::move(delays)) {}

std::optional<int> FaultInjector::TakeFailure(const std::string& path) {
    std::lock_guard lock(mutex);
    for (FailRule& rule : failures) {
        // List order decides, not exactness: a rule for /a with status 500 and a count of 1,
        // listed ahead of a * rule with 503, gives /a first 500, then 503.
        if (rule.path != path && rule.path != ANY_PATH) continue;
        if (!rule.count) return rule.status;
        if (*rule.count > 0) {
            --*rule.count;
            return rule.status;
        }
    }
    return std::nullopt;
}

int FaultInjector::TimesSeen(const std::string& path) {
    std::lock_guard lock(mutex);
    auto it = seen.find(path);
    return it == seen.end() ? 0 : it->second;
}

void FaultInjector::HoldIfDelayed(const std::string& path) {
    {
        std::lock_guard lock(mutex);
        ++seen[path];
    }
    Hold(path, false);
}

void FaultInjector::HoldReplyIfDelayed(const std::string& path) {
    Hold(path, true);
}

void FaultInjector::Hold(const std::string& path, bool afterHandling) {
    std::unique_lock lock(mutex);
    for (DelayRule& rule : delays) {
        if (rule.path != path || rule.afterHandling != afterHandling) continue;
        if (rule.count) {
            if (*rule.count <= 0) continue;
            --*rule.count;
        }
        // The wait gives up the mutex, so other requests go on meanwhile; an added rule may have
        // moved this one by the time it returns, so it must not be read again.
        stopped.wait_for(lock, std::chrono::milliseconds(rule.milliseconds), [this] { return isStopped; });
        return;
    }
}

void FaultInjector::AddFailure(FailRule rule) {
    std::lock_guard lock(mutex);
    failures.push_back(std::move(rule));
}

void FaultInjector::ClearFailures() {
    std::lock_guard lock(mutex);
    failures.clear();
}

void FaultInjector::AddDelay(DelayRule rule) {
    std::lock_guard lock(mutex);
    delays.push_back(std::move(rule));
}

void FaultInjector::Stop() {
    {
        std::lock_guard lock(mutex);
        isStopped = true;
    }
    stopped.notify_all();
}

}  // namespace Quorvel::LocalServer
