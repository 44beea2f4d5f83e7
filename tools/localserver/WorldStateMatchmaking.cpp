// The player's account and play sessions, as matchmaking changes them.

#include "tools/localserver/WorldState.h"

namespace Quorvel::LocalServer {

namespace {

// Applies matchmaking's changes to the balance and the session list inside player, each call under
// the mutex. Sessions are matched by their text "id" through HasId. Adding and removing build a
// new list and swap it in, while an update edits the entry in place.
std::int64_t IntOf(const boost::json::value* v) {
    return v && v->is_int64() ? v->as_int64() : 0;
}

bool HasId(const boost::json::value& s, const std::string& id) {
    const auto* found = s.is_object() ? s.as_object().if_contains("id") : nullptr;
    return found && found->is_string() && found->as_string() == id;
}

}  // namespace

// Unlike MoveTokens this has no lower bound: 20 plus -50 is stored and returned as -30.
std::int64_t WorldState::AddToAccount(std::int64_t delta) {
    std::lock_guard lock(mutex);
    const std::int64_t balance = IntOf(player.if_contains("account")) + delta;
    player["account"] = balance;
    return balance;
}

std::int64_t WorldState::Account() const {
    std::lock_guard lock(mutex);
    return IntOf(player.if_contains("account"));
}

void WorldState::PutPlaySession(const boost::json::object& session) {
    std::lock_guard lock(mutex);
    const auto* idValue = session.if_contains("id");
    const std::string id = idValue && idValue->is_string() ? std::string(idValue->as_string()) : "";
    // The new session goes to the front and the kept ones follow in their old order.
    boost::json::array kept{session};
    if (auto* sessions = player.if_contains("sessions"); sessions && sessions->is_array()) {
        for (const auto& s : sessions->as_array()) {
            // An old entry with the same id is replaced, not doubled, so putting a session again
            // also moves it to the front.
            if (HasId(s, id)) continue;
            // A finished live session would stand in front of the new one
            // as the player's current play.
            const auto* live = s.is_object() ? s.as_object().if_contains("isLive") : nullptr;
            const auto* status = s.is_object() ? s.as_object().if_contains("status") : nullptr;
            if (live && live->is_bool() && live->as_bool() && status && status->is_string() &&
                status->as_string() == "completed")
                continue;
            kept.push_back(s);
        }
    }
    player["sessions"] = std::move(kept);
}

// Merges the fields into the first session with this id: named keys are overwritten or added, the
// others stay. An unknown id changes nothing and gives false.
bool WorldState::UpdatePlaySession(const std::string& id, const boost::json::object& fields) {
    std::lock_guard lock(mutex);
    auto* sessions = player.if_contains("sessions");
    if (!sessions || !sessions->is_array()) return false;
    for (auto& s : sessions->as_array()) {
        if (!HasId(s, id)) continue;
        for (const auto& [key, value] : fields) s.as_object()[key] = value;
        return true;
    }
    return false;
}

void WorldState::RemovePlaySession(const std::string& id) {
    std::lock_guard lock(mutex);
    auto* sessions = player.if_contains("sessions");
    if (!sessions || !sessions->is_array()) return;
    // Copying all but the matches drops every entry with this id; an unknown id leaves the list as
    // it was.
    boost::json::array kept;
    for (const auto& s : sessions->as_array())
        if (!HasId(s, id)) kept.push_back(s);
    *sessions = std::move(kept);
}

std::vector<std::string> WorldState::UnlockedGames() const {
    std::lock_guard lock(mutex);
    std::vector<std::string> games;
    const auto* available = player.if_contains("available_games");
    if (!available || !available->is_object()) return games;
    for (const auto& [name, game] : available->as_object()) {
        const auto* unlocked = game.is_object() ? game.as_object().if_contains("isUnlocked") : nullptr;
        // Only a real true counts, so a game with a missing or non-boolean "isUnlocked" is treated
        // as locked.
        if (unlocked && unlocked->is_bool() && unlocked->as_bool()) games.emplace_back(name);
    }
    return games;
}

}  // namespace Quorvel::LocalServer
