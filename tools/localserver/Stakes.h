#pragma once
// Stakes: the money moves of staked matches on the player's account.
//
// A play session's stake is taken from the account once (Take), and given
// back or paid out once (Settle, Refund): a win pays twice the stake, a tie
// or a match that nobody won gives the stake back, a loss pays nothing, and
// a cancelled session gets back what was taken. A second Take or a second
// settlement of the same session changes nothing, so a caller may report an
// event more than once. A session with no stake taken settles to nothing.
//
// Matchmaking (Matchmaking.h) takes the stake when a session is matched and
// settles it when its match ends; challenges (ChallengeService.h) take it,
// covered, when one is sent or accepted; tournaments can hold their entry
// fees here the same way.
//
// Thread-safe: one lock, taken before the world's own (never the other way).

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "tools/localserver/MatchOutcome.h"

namespace Quorvel::LocalServer {

class WorldState;

class Stakes {
public:
    explicit Stakes(WorldState& world) : world(world) {}

    // Takes `amount` from the account for `sessionId`; false (nothing moved)
    // when that session's stake was taken before.
    bool Take(const std::string& sessionId, std::int64_t amount);
    // Take, refused (false, nothing moved) also when the account holds less
    // than `amount`: a stake the player chose never takes the balance below 0.
    bool TakeCovered(const std::string& sessionId, std::int64_t amount);
    // Pays out the session's stake by `outcome` and closes it; returns what
    // was paid into the account.
    std::int64_t Settle(const std::string& sessionId, MatchOutcome outcome);
    // Gives back what the session holds and closes it; returns the amount.
    std::int64_t Refund(const std::string& sessionId);
    // Records a stake taken before this process started (a seeded session's),
    // moving nothing; false when the session has a stake already.
    bool Hold(const std::string& sessionId, std::int64_t amount);
    // What the session holds now (0 once settled).
    std::int64_t Held(const std::string& sessionId) const;

private:
    struct Entry {
        std::int64_t amount = 0;
        bool settled = false;
    };
    std::int64_t Close(const std::string& sessionId, int multiplier);

    WorldState& world;
    mutable std::mutex mutex;
    std::map<std::string, Entry> entries;
};

}  // namespace Quorvel::LocalServer
