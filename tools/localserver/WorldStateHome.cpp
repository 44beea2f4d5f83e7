// The home screen's settings of the world: the active-player count that
// GET /users/active_count answers (--active-users), and which of the seeded
// home events GET /special_events/home lists (--home-events).

#include "tools/localserver/WorldState.h"

namespace Quorvel::LocalServer {

void WorldState::SetActiveUserCount(std::int64_t count) {
    std::lock_guard lock(mutex);
    activeUsers = count;
}

void WorldState::SetHomeEvents(std::string kinds) {
    std::lock_guard lock(mutex);
    homeEvents = std::move(kinds);
}

bool WorldState::KeptOnHome(const boost::json::object& event, const std::string& kinds) {
    if (kinds == "none") return false;
    if (kinds != "surge" && kinds != "tournament") return true;
    const auto* type = event.if_contains("type");
    const bool surge = type && type->is_string() && type->as_string() == "Surge";
    return kinds == "surge" ? surge : !surge;
}

}  // namespace Quorvel::LocalServer
