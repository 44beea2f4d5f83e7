// The tower's part of the player: the empty balance and its refill, the
// spins left today, the seeded items and "TowerJump" power-ups.

#include "tools/localserver/WorldState.h"

namespace Quorvel::LocalServer {

// Empties the account and sets the deadline that RollRefill checks. The steady clock keeps the
// wait right when the system time is changed. A second call replaces a refill still pending.
void WorldState::SetZeroBalance(int ms, std::int64_t refill) {
    std::lock_guard lock(mutex);
    player["account"] = 0;
    player["ms_to_penny"] = ms;
    refillAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    refillAmount = refill;
}

// The refill is paid only when this is called after the deadline; no timer does it. With a wait of
// 5000 ms, a call after 2 seconds writes about 3000 to "ms_to_penny", and one after 6 seconds
// pays.
void WorldState::RollRefill() {
    std::lock_guard lock(mutex);
    if (!refillAt) return;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(*refillAt - std::chrono::steady_clock::now());
    if (left.count() > 0) {
        player["ms_to_penny"] = static_cast<std::int64_t>(left.count());
        return;
    }
    // Cleared so that the next call returns early and the refill is paid once.
    refillAt.reset();
    player["ms_to_penny"] = 0;
    const auto* account = player.if_contains("account");
    // Added to the balance rather than replacing it, so anything credited during the wait is kept.
    player["account"] = (account && account->is_int64() ? account->as_int64() : 0) + refillAmount;
}

void WorldState::SetSpinsRemaining(int spins) {
    std::lock_guard lock(mutex);
    player["spinsRemaining"] = spins;
}

// Sets the quantity instead of adding to it: seeding "TowerJump" with 3 and then 1 leaves one
// entry with "qty" 1. The two lists name their keys differently, so both names are chosen along
// with the list.
void WorldState::SeedTowerItem(const std::string& type, int quantity) {
    std::lock_guard lock(mutex);
    const bool powerUp = type == "TowerJump";
    auto& list = player[powerUp ? "powerUps" : "inventory"];
    if (!list.is_array()) list = boost::json::array();
    const char* typeKey = powerUp ? "type" : "itemType";
    const char* countKey = powerUp ? "qty" : "quantity";
    for (auto& entry : list.as_array()) {
        if (!entry.is_object()) continue;
        const auto* t = entry.as_object().if_contains(typeKey);
        if (t && t->is_string() && t->as_string() == type) {
            entry.as_object()[countKey] = quantity;
            return;
        }
    }
    list.as_array().push_back(boost::json::object{{typeKey, type}, {countKey, quantity}});
}

// Takes no lock itself, so the caller must hold it. A used-up entry stays in the list with "qty"
// 0, where it no longer matches here but SeedTowerItem can fill it again.
bool WorldState::UsePowerUpLocked(const std::string& type) {
    auto* list = player.if_contains("powerUps");
    if (!list || !list->is_array()) return false;
    for (auto& entry : list->as_array()) {
        if (!entry.is_object()) continue;
        auto& p = entry.as_object();
        const auto* t = p.if_contains("type");
        const auto* qty = p.if_contains("qty");
        if (t && t->is_string() && t->as_string() == type && qty && qty->is_int64() && qty->as_int64() > 0) {
            p["qty"] = qty->as_int64() - 1;
            return true;
        }
    }
    return false;
}

}  // namespace Quorvel::LocalServer
