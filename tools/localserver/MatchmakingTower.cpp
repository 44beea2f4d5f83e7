// A tower session seeded at start-up, for a client that arrives with a play
// still pending.

#include "tools/localserver/Matchmaking.h"

namespace Quorvel::LocalServer {

void Matchmaking::SeedPending(const std::string& status, int level) {
    std::vector<Step> saved;
    {
        std::lock_guard lock(mutex);
        saved = settings.schedule;
        settings.schedule = {{status, 1}};
    }
    (void)RequestMatch(boost::json::object{{"type", "tower"}, {"level", level}}, std::nullopt);
    std::lock_guard lock(mutex);
    settings.schedule = std::move(saved);
}

void Matchmaking::SetCancelLeaves(std::string status) {
    std::lock_guard lock(mutex);
    settings.cancelLeaves = std::move(status);
}

}  // namespace Quorvel::LocalServer
