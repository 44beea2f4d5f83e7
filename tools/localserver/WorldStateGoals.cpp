// The player's goals (progress trackers) and first-week prizes.
//
// Goals come from data/goals.json:
//   {"seasonName": text, "nextDailiesUpdateMinutes": n,
//    "goals": [goal, ...]}
// where a goal is the wire record (NWUserGoal) plus seed-only keys:
//   "expiresInMinutes"  its "expireTime", whole minutes from the server's start
//   "unlockedBy"        the id of the goal whose claim makes this one Active
//                       (from Inactive or Locked)
//   "advances"          a category: claiming this goal adds 1 to the progress
//                       of that category's unclaimed goals (cumulative season
//                       targets), and the first Active one that reaches its
//                       target becomes Complete
// A claim pays each prize of the goal: "Tokens" into the account, "Secondary"
// into the secondary account, "XP" into the experience, any other name into
// the inventory item of that type. Only a Complete goal can be claimed.
//
// The week-one record is empty unless --week1 sets it; its day turns over
// when "nextTs" has passed (the available day is missed, the next upcoming
// one becomes available, and the next change is a day length later).

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "tools/localserver/WorldState.h"

namespace Quorvel::LocalServer {

namespace {

// Keeps the goals and the first-week prizes in step with what the player claims. LoadGoals fills
// the list, claims change states and pay through PayPrizeLocked, and ObjectivesLocked builds the
// goals reply anew from the stored state. Methods whose names end in Locked take no lock
// themselves and need the caller to hold the mutex. ClaimWeek1Prize does not turn the day over, so
// RollWeek1 has to run before it for the statuses to be current.
constexpr const char* GOAL_SEED_ONLY[] = {"expiresInMinutes", "unlockedBy", "advances"};
// SetWeek1 uses its status numbers as indexes here and tests for 1 to find the available day, so
// the order must stay.
constexpr const char* WEEK1_STATUS[] = {"Upcoming", "Available", "Claimed", "Missed"};

std::string TimeAt(std::chrono::system_clock::time_point at) {
    // The cast to whole seconds keeps %S from printing a fraction of its own in front of the fixed
    // one.
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.0000000Z", std::chrono::time_point_cast<std::chrono::seconds>(at));
}

std::int64_t IntOf(const boost::json::object& o, const char* key, std::int64_t fallback = 0) {
    const auto* v = o.if_contains(key);
    return v && v->is_int64() ? v->as_int64() : fallback;
}

std::string TextOf(const boost::json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

}  // namespace

void WorldState::LoadGoals(const std::filesystem::path& dir) {
    const auto file = dir / "goals.json";
    std::ifstream in(file);
    if (!in) return;  // a world without goals serves an empty list
    std::stringstream text;
    text << in.rdbuf();
    boost::system::error_code ec;
    auto parsed = boost::json::parse(text.str(), ec);
    if (ec || !parsed.is_object())
        throw std::runtime_error(fmt::format("{} must be a JSON object", file.string()));
    const auto& root = parsed.as_object();
    const auto* list = root.if_contains("goals");
    if (!list || !list->is_array())
        throw std::runtime_error(fmt::format("{} needs a list \"goals\"", file.string()));
    // Later methods call as_object() on stored goals without a test, so every entry is checked
    // before the list is taken over.
    for (const auto& g : list->as_array())
        if (!g.is_object() || !g.as_object().if_contains("id") || !g.as_object().at("id").is_int64())
            throw std::runtime_error(fmt::format("{}: every goal needs a whole-number \"id\"", file.string()));
    goals = list->as_array();
    seasonName = TextOf(root, "seasonName");
    // Without the key the dailies change 600 minutes, or ten hours, after eventsEpoch.
    nextDailiesMinutes = IntOf(root, "nextDailiesUpdateMinutes", 600);
}

boost::json::object WorldState::ObjectivesLocked(boost::json::array awarded) const {
    boost::json::array wire;
    for (const auto& g : goals) {
        boost::json::object goal = g.as_object();
        // Computed for each reply, so a roll-back shows at once without touching the stored goals.
        // With 90 minutes and one roll-back of 1440, the time is 1350 minutes before eventsEpoch.
        if (const auto* minutes = goal.if_contains("expiresInMinutes"); minutes && minutes->is_int64())
            goal["expireTime"] =
                TimeAt(eventsEpoch - goalsRolledBack + std::chrono::minutes(minutes->as_int64()));
        // Must follow the step above, which still reads "expiresInMinutes". The stored goal keeps
        // these keys because claims need them.
        for (const char* key : GOAL_SEED_ONLY) goal.erase(key);
        wire.push_back(std::move(goal));
    }
    boost::json::object reply;
    reply["goals"] = std::move(wire);
    reply["account"] = IntOf(player, "account");
    reply["secondaryAccount"] = IntOf(player, "secondaryAccount");
    reply["seasonName"] = seasonName;
    reply["nextDailiesUpdate"] =
        TimeAt(eventsEpoch - goalsRolledBack + std::chrono::minutes(nextDailiesMinutes));
    reply["awardedPrizes"] = std::move(awarded);
    return reply;
}

boost::json::object WorldState::ProgressTrackers() const {
    std::lock_guard lock(mutex);
    return ObjectivesLocked({});
}

// A missing balance counts as 0. For other names the first inventory item of that type grows, or a
// new one is appended, so paying 1 "MegaSpin" to a player holding 2 makes 3.
void WorldState::PayPrizeLocked(const std::string& name, std::int64_t amount) {
    if (name == "Tokens" || name == "Secondary" || name == "XP") {
        const char* key = name == "Tokens" ? "account" : name == "Secondary" ? "secondaryAccount" : "xp";
        player[key] = IntOf(player, key) + amount;
        return;
    }
    auto& inventory = player["inventory"];
    if (!inventory.is_array()) inventory = boost::json::array();
    for (auto& item : inventory.as_array()) {
        if (!item.is_object() || TextOf(item.as_object(), "itemType") != name) continue;
        item.as_object()["quantity"] = IntOf(item.as_object(), "quantity") + amount;
        return;
    }
    inventory.as_array().push_back(boost::json::object{{"itemType", name}, {"quantity", amount}});
}

// Recounts from the goals instead of adjusting the old number, so it must run after the state
// changes. Goals with an id below 1 do not count, and a player without an "UnclaimedGoal"
// notification gets none.
void WorldState::CountUnclaimedGoalsLocked() {
    std::int64_t complete = 0;
    for (const auto& g : goals)
        if (IntOf(g.as_object(), "id", 0) >= 1 && TextOf(g.as_object(), "state") == "Complete") ++complete;
    auto* notifications = player.if_contains("notifications");
    if (!notifications || !notifications->is_array()) return;
    for (auto& n : notifications->as_array())
        if (n.is_object() && TextOf(n.as_object(), "type") == "UnclaimedGoal") n.as_object()["count"] = complete;
}

std::variant<boost::json::object, std::string> WorldState::ClaimProgressTracker(std::int64_t id) {
    std::lock_guard lock(mutex);
    boost::json::object* claimed = nullptr;
    // The loop does not stop at a match, so with duplicate ids the last goal is the one claimed.
    for (auto& g : goals)
        if (IntOf(g.as_object(), "id", INT64_MIN) == id) claimed = &g.as_object();
    if (!claimed) return fmt::format("No goal {}.", id);
    if (TextOf(*claimed, "state") != "Complete") return fmt::format("Goal {} is not complete.", id);
    (*claimed)["state"] = "Claimed";
    boost::json::array awarded;
    if (const auto* prizes = claimed->if_contains("prizes"); prizes && prizes->is_array())
        for (const auto& p : prizes->as_array()) {
            if (!p.is_object()) continue;
            PayPrizeLocked(TextOf(p.as_object(), "name"), IntOf(p.as_object(), "amount"));
            awarded.push_back(p);
        }
    // The goal is already "Claimed" at this point, so the loop below cannot advance it even when
    // it names its own category.
    const std::string advances = TextOf(*claimed, "advances");
    // One claim completes at most one goal. If two Active goals stand at 2 of 3, both move to 3
    // but only the first becomes Complete; the next such claim takes the second to 4 and completes
    // it.
    bool completedOne = false;
    for (auto& g : goals) {
        auto& goal = g.as_object();
        const std::string state = TextOf(goal, "state");
        // The fallback keeps a goal without "unlockedBy" from matching an ordinary id.
        if (IntOf(goal, "unlockedBy", INT64_MIN) == id && (state == "Inactive" || state == "Locked"))
            goal["state"] = "Active";
        if (!advances.empty() && TextOf(goal, "category") == advances && state != "Claimed") {
            goal["progress"] = IntOf(goal, "progress") + 1;
            // The state is read again because the step above may just have made this goal Active;
            // it can then be completed by the same claim.
            if (!completedOne && TextOf(goal, "state") == "Active" &&
                IntOf(goal, "progress") >= IntOf(goal, "targetValue")) {
                goal["state"] = "Complete";
                completedOne = true;
            }
        }
    }
    CountUnclaimedGoalsLocked();
    return ObjectivesLocked(std::move(awarded));
}

// Each status must be from 0 to 3, as it indexes WEEK1_STATUS directly. "day" is the last
// available one, or 0 when there is none.
void WorldState::SetWeek1(const std::vector<int>& statuses, int daySeconds) {
    std::lock_guard lock(mutex);
    week1DaySeconds = daySeconds;
    boost::json::array status;
    int day = 0;
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        status.push_back(boost::json::string(WEEK1_STATUS[statuses[i]]));
        if (statuses[i] == 1) day = static_cast<int>(i);
    }
    week1Next = std::chrono::system_clock::now() + std::chrono::seconds(daySeconds);
    auto& profile = player["profile"];
    if (!profile.is_object()) profile = boost::json::object();
    profile.as_object()["week1Prizes"] =
        boost::json::object{{"status", std::move(status)}, {"day", day}, {"nextTs", TimeAt(week1Next)}};
}

// Gives nullptr when any level is missing or the list is empty, which callers take as having no
// first-week prizes.
boost::json::array* WorldState::Week1StatusLocked() {
    auto* profile = player.if_contains("profile");
    auto* week1 = profile && profile->is_object() ? profile->as_object().if_contains("week1Prizes") : nullptr;
    auto* status = week1 && week1->is_object() ? week1->as_object().if_contains("status") : nullptr;
    return status && status->is_array() && !status->as_array().empty() ? &status->as_array() : nullptr;
}

void WorldState::RollWeek1() {
    std::lock_guard lock(mutex);
    auto* status = Week1StatusLocked();
    // A length of 0 or less stops the days from turning; a step of 0 would otherwise run through
    // all remaining days in one call.
    if (!status || week1DaySeconds <= 0) return;
    // Catches up on every day length passed since the last call. From Available, Upcoming,
    // Upcoming, two passed lengths give Missed, Available, Upcoming and then Missed, Missed,
    // Available.
    while (std::chrono::system_clock::now() >= week1Next) {
        bool opened = false;
        int day = -1;
        for (std::size_t i = 0; i < status->size(); ++i) {
            auto& s = (*status)[i];
            if (s == "Available") {
                s = "Missed";
            } else if (s == "Upcoming" && !opened) {
                s = "Available";
                opened = true;
                day = static_cast<int>(i);
            }
        }
        // Counted from the old change time, not from now, so a late call does not shift the later
        // days.
        week1Next += std::chrono::seconds(week1DaySeconds);
        auto& week1 = player["profile"].as_object()["week1Prizes"].as_object();
        week1["nextTs"] = TimeAt(week1Next);
        if (day >= 0) week1["day"] = day;
        // With no upcoming day left, further passes would only move "nextTs".
        if (!opened) break;
    }
}

std::variant<boost::json::object, std::string> WorldState::ClaimWeek1Prize() {
    std::lock_guard lock(mutex);
    auto* status = Week1StatusLocked();
    if (!status) return std::string("The player has no first-week prizes.");
    const auto* prizes = appData.is_object() ? appData.as_object().if_contains("week1Prizes") : nullptr;
    for (std::size_t i = 0; i < status->size(); ++i) {
        if ((*status)[i] != "Available") continue;
        (*status)[i] = "Claimed";
        // The prizes are matched to the statuses by position. A day without a prize entry is still
        // claimed but pays nothing.
        if (prizes && prizes->is_array() && i < prizes->as_array().size() && prizes->as_array()[i].is_object()) {
            const auto& prize = prizes->as_array()[i].as_object();
            // Type 2 pays one item, "MegaSpin" if no "Powerup" is named; any other type pays
            // "Cash" as tokens.
            if (IntOf(prize, "Type") == 2)
                PayPrizeLocked(TextOf(prize, "Powerup").empty() ? "MegaSpin" : TextOf(prize, "Powerup"), 1);
            else
                PayPrizeLocked("Tokens", IntOf(prize, "Cash"));
        }
        return player;
    }
    return std::string("No first-week prize is available today.");
}

void WorldState::SetSpinRefusal(int code) {
    std::lock_guard lock(mutex);
    spinRefusal = code;
}

// 45 refuses every item, while 80 refuses only "MegaSpin" and only below the minimum rank: with a
// minimum of 5, rank 3 is refused and rank 5 is not. Any other code refuses nothing.
std::optional<int> WorldState::SpinRefusal(const std::string& itemType) const {
    std::lock_guard lock(mutex);
    const int refusalCode = spinRefusal;
    if (refusalCode == 45) return 45;
    if (refusalCode == 80 && itemType == "MegaSpin") {
        const std::int64_t minimum =
            appData.is_object() ? IntOf(appData.as_object(), "megaSpinMinimumRank") : 0;
        if (IntOf(player, "rank") < minimum) return 80;
    }
    return std::nullopt;
}

}  // namespace Quorvel::LocalServer
