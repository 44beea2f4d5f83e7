// What the developer routes change in the player's world, and the first-time
// guide's completion (DeveloperRoutes.cpp serves them).
//
// Experience and rank: a rank spans RANK_XP experience points, and 0 XP is
// rank 2 (the seeded player's 150 XP are rank 3, between 100 and 200), so
// rank = 2 + xp / RANK_XP, with "currentRankXp" and "nextRankXp" the rank's
// bounds.

#include <fmt/format.h>

#include "tools/localserver/WorldState.h"

namespace Quorvel::LocalServer {

namespace {

constexpr std::int64_t RANK_XP = 100;
// One roll-back moves the goals' times a day back.
constexpr std::chrono::minutes ROLLBACK_STEP{24 * 60};

std::int64_t IntOf(const boost::json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_int64() ? v->as_int64() : 0;
}

std::string TextOf(const boost::json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

}  // namespace

bool WorldState::IsPlayerPhone(std::string_view phone) const {
    std::lock_guard lock(mutex);
    const auto* own = player.if_contains("phone");
    return own && own->is_string() && !phone.empty() && own->as_string() == phone;
}

boost::json::object WorldState::SetXp(std::int64_t xp) {
    std::lock_guard lock(mutex);
    const std::int64_t step = xp / RANK_XP;
    player["xp"] = xp;
    player["rank"] = 2 + step;
    player["currentRankXp"] = step * RANK_XP;
    player["nextRankXp"] = (step + 1) * RANK_XP;
    return player;
}

std::variant<boost::json::object, std::string> WorldState::SetGoalProgress(std::int64_t id,
                                                                          std::int64_t progress) {
    std::lock_guard lock(mutex);
    boost::json::object* goal = nullptr;
    for (auto& g : goals)
        if (g.is_object() && IntOf(g.as_object(), "id") == id && g.as_object().at("id").is_int64())
            goal = &g.as_object();
    if (!goal) return fmt::format("No goal {}.", id);
    const std::string state = TextOf(*goal, "state");
    if (state == "Claimed") return fmt::format("Goal {} is claimed already.", id);
    (*goal)["progress"] = progress;
    const bool reached = progress >= IntOf(*goal, "targetValue");
    if (state == "Active" && reached) (*goal)["state"] = "Complete";
    if (state == "Complete" && !reached) (*goal)["state"] = "Active";
    CountUnclaimedGoalsLocked();
    return ObjectivesLocked({});
}

boost::json::object WorldState::RollbackGoalTimestamps() {
    std::lock_guard lock(mutex);
    goalsRolledBack += ROLLBACK_STEP;
    return ObjectivesLocked({});
}

boost::json::object WorldState::CompleteFtue() {
    std::lock_guard lock(mutex);
    player["ftueCompletions"] = IntOf(player, "ftueCompletions") + 1;
    SetIntroPlayedLocked(true);
    return player;
}

void WorldState::SetIntroPlayedLocked(bool played) {
    auto& profile = player["profile"];
    if (!profile.is_object()) profile = boost::json::object();
    auto& prefs = profile.as_object()["onboardingPrefs"];
    if (!prefs.is_object()) prefs = boost::json::object();
    prefs.as_object()["newAcctIntro"] = played;
}

}  // namespace Quorvel::LocalServer
