/*
 * Keeps one entry per session id and moves the player's money in step with it. Take, Hold and
 * TakeCovered open an entry; Settle and Refund go through Close, which pays a multiple of the
 * amount. Entries are not erased, so a settled id still refuses a new stake.
 */
#include "tools/localserver/Stakes.h"

#include "tools/localserver/WorldState.h"

namespace Quorvel::LocalServer {

bool Stakes::Take(const std::string& sessionId, std::int64_t amount) {
    std::lock_guard lock(mutex);
    if (entries.count(sessionId)) return false;
    entries[sessionId] = Entry{amount, false};
    if (amount != 0) world.AddToAccount(-amount);
    return true;
}

bool Stakes::Hold(const std::string& sessionId, std::int64_t amount) {
    std::lock_guard lock(mutex);
    return entries.emplace(sessionId, Entry{amount, false}).second;
}

bool Stakes::TakeCovered(const std::string& sessionId, std::int64_t amount) {
    std::lock_guard lock(mutex);
    if (entries.count(sessionId)) return false;
    // The money moves before the entry is made, so a refused move leaves no entry and can be tried
    // again.
    if (amount != 0 && !world.MoveTokens(-amount)) return false;
    entries[sessionId] = Entry{amount, false};
    return true;
}

std::int64_t Stakes::Close(const std::string& sessionId, int multiplier) {
    std::lock_guard lock(mutex);
    auto found = entries.find(sessionId);
    if (found == entries.end() || found->second.settled) return 0;
    // Marked even when the multiplier is 0, so a lost stake cannot be refunded later. A stake of
    // 100 pays 200 on a win.
    found->second.settled = true;
    const std::int64_t paid = found->second.amount * multiplier;
    if (paid != 0) world.AddToAccount(paid);
    return paid;
}

std::int64_t Stakes::Settle(const std::string& sessionId, MatchOutcome outcome) {
    switch (outcome) {
        case MatchOutcome::Win:
            return Close(sessionId, 2);
        case MatchOutcome::Tie:
        case MatchOutcome::Void:
            return Close(sessionId, 1);
        case MatchOutcome::Loss:
            break;
    }
    return Close(sessionId, 0);
}

std::int64_t Stakes::Refund(const std::string& sessionId) {
    return Close(sessionId, 1);
}

std::int64_t Stakes::Held(const std::string& sessionId) const {
    std::lock_guard lock(mutex);
    auto found = entries.find(sessionId);
    return found == entries.end() || found->second.settled ? 0 : found->second.amount;
}

}  // namespace Quorvel::LocalServer
