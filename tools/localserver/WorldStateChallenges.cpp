// The player's side of the challenges: tokens and play sessions (see
// ChallengeService.h).

#include "tools/localserver/WorldState.h"

namespace Quorvel::LocalServer {

namespace {

// Changes the token balance and single play sessions inside player, and copies out the part of the
// player that others may see. SessionOf returns a pointer into player, so it is valid only while
// the caller holds the mutex and the list is unchanged.
boost::json::object* SessionOf(boost::json::object& player, const std::string& id) {
    auto* sessions = player.if_contains("sessions");
    if (!sessions || !sessions->is_array()) return nullptr;
    for (auto& s : sessions->as_array()) {
        if (!s.is_object()) continue;
        const auto* sid = s.as_object().if_contains("id");
        if (sid && sid->is_string() && sid->as_string() == id) return &s.as_object();
    }
    return nullptr;
}

}  // namespace

bool WorldState::MoveTokens(std::int64_t delta) {
    std::lock_guard lock(mutex);
    auto& account = player["account"];
    const std::int64_t now = account.is_int64() ? account.as_int64() : 0;
    // Test and change share one lock, so no other move can slip between them. With 50 tokens, -60
    // is refused and -50 leaves 0.
    if (now + delta < 0) return false;
    account = now + delta;
    return true;
}

bool WorldState::ChangePlaySession(const std::string& id,
                                   const std::function<void(boost::json::object&)>& change) {
    std::lock_guard lock(mutex);
    auto* session = SessionOf(player, id);
    if (!session) return false;
    change(*session);
    return true;
}

boost::json::object WorldState::PublicPlayer() const {
    std::lock_guard lock(mutex);
    boost::json::object user;
    // Only these keys are copied; one the player lacks is left out, not sent as null.
    for (const char* key : {"username", "account", "rank", "profile", "max_level_to_play", "max_level_achieved"})
        if (const auto* v = player.if_contains(key)) user[key] = *v;
    return user;
}

}  // namespace Quorvel::LocalServer
