/*
 * Turns NAME=VALUE test settings into calls on the world, the game service and matchmaking. Check
 * tells whether one setting reads; Apply later parses the same text again with the same helpers
 * and bounds and hands the results on. Nothing is kept between the two, so Apply relies on each
 * setting having passed Check.
 */
#include "tools/localserver/TowerSetup.h"

#include <map>

#include "tools/localserver/GameService.h"
#include "tools/localserver/Matchmaking.h"
#include "tools/localserver/WorldState.h"

namespace Quorvel::LocalServer {

namespace {

// One table serves both steps: Check looks only for the key and Apply translates it, so a row
// added here is accepted and applied alike.
const std::map<std::string, std::string>& EndStatuses() {
    static const std::map<std::string, std::string> statuses{
        {"won", "PlayerWonOnScore"},          {"tie", "ScoreTie"},
        {"lost", "OpponentWonOnScore"},       {"no-submit", "OpponentDidNotSubmit"},
        {"no-load", "OpponentFailureToLoad"}, {"cancelled", "PlayerCanceled"}};
    return statuses;
}

std::optional<int> Number(const std::string& text, int max) {
    // At most nine digits keeps std::stoi within a 32-bit int (999999999 is below 2147483647).
    // With max 1000, "1000" gives 1000, while "1001", "-5" and "" give nothing.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int n = std::stoi(text);
    return n <= max ? std::optional(n) : std::nullopt;
}

// "TYPE:N,..." as pairs; nothing when a part does not read.
std::optional<std::vector<std::pair<std::string, int>>> Items(const std::string& text) {
    std::vector<std::pair<std::string, int>> items;
    std::size_t start = 0;
    // The <= lets a trailing comma be noticed: for "A:2," start becomes 4, the text's size, so the
    // last part is empty and the whole text is refused. "A:2,B:1" gives two pairs.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t colon = part.find(':');
        if (colon == 0 || colon == std::string::npos) return std::nullopt;
        auto n = Number(part.substr(colon + 1), 1000);
        if (!n) return std::nullopt;
        items.emplace_back(part.substr(0, colon), *n);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

// Cuts at the first "=", so the value may hold more of them. Without one the value is empty, which
// none of Check's tests accept.
std::pair<std::string, std::string> Split(const std::string& nameValue) {
    const std::size_t eq = nameValue.find('=');
    if (eq == std::string::npos) return {nameValue, ""};
    return {nameValue.substr(0, eq), nameValue.substr(eq + 1)};
}

}  // namespace

bool TowerSetup::Check(const std::string& nameValue, std::string& error) {
    const auto [name, value] = Split(nameValue);
    // Stays false for a name that matches none of the tests below.
    bool ok = false;
    if (name == "end") ok = EndStatuses().count(value) > 0;
    if (name == "pending") ok = value == "waiting_opponent" || value == "confirmed" || value == "playing";
    if (name == "cancel-leaves") ok = value == "completed" || value == "rejected" || value == "received";
    if (name == "zero-balance") ok = Number(value, 86400000).has_value();
    if (name == "refill") ok = Number(value, 100000000).has_value();
    if (name == "spins") ok = Number(value, 1000).has_value();
    if (name == "items") ok = Items(value).has_value();
    if (!ok)
        error =
            "--tower takes end=, pending=, cancel-leaves=, zero-balance=, refill=, spins= or items= "
            "(see TowerSetup.h), not '" +
            nameValue + "'";
    return ok;
}

void TowerSetup::Apply(const std::vector<std::string>& settings, WorldState& world, GameService& games,
                       Matchmaking& matches) {
    std::map<std::string, std::string> s;
    for (const auto& nv : settings) {
        auto [name, value] = Split(nv);
        // A name given twice keeps its last value.
        s[name] = value;
    }
    if (auto end = s.find("end"); end != s.end()) games.SetTowerEndStatus(EndStatuses().at(end->second));
    if (auto leaves = s.find("cancel-leaves"); leaves != s.end()) matches.SetCancelLeaves(leaves->second);
    // The bounds here must stay those of Check: a smaller one would make Number return nothing for
    // an accepted value, and dereferencing that is undefined.
    if (auto spins = s.find("spins"); spins != s.end()) world.SetSpinsRemaining(*Number(spins->second, 1000));
    if (auto items = s.find("items"); items != s.end()) {
        if (const auto seeded = Items(items->second))
            for (const auto& [type, n] : *seeded) world.SeedTowerItem(type, n);
    }
    if (auto zero = s.find("zero-balance"); zero != s.end()) {
        std::int64_t refill = 100;
        // Read only beside zero-balance; a refill given alone has no effect.
        if (auto r = s.find("refill"); r != s.end()) refill = *Number(r->second, 100000000);
        world.SetZeroBalance(*Number(zero->second, 86400000), refill);
    }
    if (auto pending = s.find("pending"); pending != s.end()) matches.SeedPending(pending->second, 1);
}

}  // namespace Quorvel::LocalServer
