// The tournaments' part of the world: the seeded special events change in
// place as the player joins, plays and claims (they are the one player's
// view of each event), private tournaments are filed beside the
// invite-only ones, and the secondary currency moves.

#include "tools/localserver/WorldState.h"

namespace Quorvel::LocalServer {

namespace {

// Gives a mutable pointer into appServices itself, so the caller must hold the lock for as long as
// it uses it. It walks every list under "specialEvents" in the object's own key order; when an id
// occurs twice, only the first one met is found.
boost::json::object* FindSeeded(boost::json::object& appServices, std::string_view id) {
    auto* seeded = appServices.if_contains("specialEvents");
    if (!seeded || !seeded->is_object()) return nullptr;
    for (auto& [group, list] : seeded->as_object()) {
        if (!list.is_array()) continue;
        for (auto& e : list.as_array()) {
            if (!e.is_object()) continue;
            const auto* v = e.as_object().if_contains("id");
            if (v && v->is_string() && v->as_string() == id) return &e.as_object();
        }
    }
    return nullptr;
}

}  // namespace

// The callback runs under the lock and edits the stored seed record, not the served copy.
// Materialise still runs at each read: a "end" written here is overwritten while the record keeps
// a whole-number "endMinutes". False means no event has the id and the callback was not called.
bool WorldState::ChangeSpecialEvent(std::string_view id, const std::function<void(boost::json::object&)>& change) {
    std::lock_guard lock(mutex);
    auto* event = FindSeeded(appServices, id);
    if (!event) return false;
    change(*event);
    return true;
}

void WorldState::AddSpecialEvent(boost::json::object event) {
    std::lock_guard lock(mutex);
    // operator[] adds a null for a missing key, so one type check covers both a missing and a
    // malformed container; either is replaced by an empty one.
    auto& seeded = appServices["specialEvents"];
    if (!seeded.is_object()) seeded = boost::json::object{};
    auto& list = seeded.as_object()["inviteOnly"];
    if (!list.is_array()) list = boost::json::array{};
    list.as_array().push_back(std::move(event));
}

bool WorldState::RemoveSpecialEvent(std::string_view id) {
    std::lock_guard lock(mutex);
    auto* seeded = appServices.if_contains("specialEvents");
    if (!seeded || !seeded->is_object()) return false;
    for (auto& [group, list] : seeded->as_object()) {
        if (!list.is_array()) continue;
        auto& events = list.as_array();
        for (auto it = events.begin(); it != events.end(); ++it) {
            const auto* v = it->is_object() ? it->as_object().if_contains("id") : nullptr;
            if (v && v->is_string() && v->as_string() == id) {
                // The erase invalidates the iterator and the end of the loop, hence the immediate
                // return; a second event with the same id would stay.
                events.erase(it);
                return true;
            }
        }
    }
    return false;
}

// Moves an event from "inviteOnly" to the end of "current", which makes SpecialEvents list it. An
// event in any other group is left alone and gives false.
bool WorldState::ListAsCurrent(std::string_view id) {
    std::lock_guard lock(mutex);
    auto* seeded = appServices.if_contains("specialEvents");
    if (!seeded || !seeded->is_object()) return false;
    auto* invited = seeded->as_object().if_contains("inviteOnly");
    if (!invited || !invited->is_array()) return false;
    auto& events = invited->as_array();
    for (auto it = events.begin(); it != events.end(); ++it) {
        const auto* v = it->is_object() ? it->as_object().if_contains("id") : nullptr;
        if (!v || !v->is_string() || v->as_string() != id) continue;
        // Copied out first, because the erase destroys the element.
        boost::json::value event = *it;
        events.erase(it);
        // Adding a missing "current" key can move the object's storage, so `events` and `it` must
        // not be used from here on.
        auto& current = seeded->as_object()["current"];
        if (!current.is_array()) current = boost::json::array{};
        current.as_array().push_back(std::move(event));
        return true;
    }
    return false;
}

// The check and the write share one lock, so two spends cannot both pass on the same balance. With
// 30 in the account, -50 returns false and leaves 30, while -30 leaves 0. A missing or non-integer
// account counts as 0.
bool WorldState::MoveSecondary(std::int64_t delta) {
    std::lock_guard lock(mutex);
    auto& account = player["secondaryAccount"];
    const std::int64_t now = account.is_int64() ? account.as_int64() : 0;
    if (now + delta < 0) return false;
    account = now + delta;
    return true;
}

// A missing field and one that is not a signed integer both read as 0, so the caller cannot tell
// them from a real 0.
std::int64_t WorldState::PlayerNumber(const char* field) const {
    std::lock_guard lock(mutex);
    const auto* v = player.if_contains(field);
    return v && v->is_int64() ? v->as_int64() : 0;
}

// Has the origin and unit of the seed's "startMinutes", so the result plus 10 is a start ten
// minutes from now. Part minutes are cut off: 90 seconds give 1.
std::int64_t WorldState::MinutesSinceEventsEpoch() const {
    return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::system_clock::now() - eventsEpoch).count();
}

}  // namespace Quorvel::LocalServer

namespace Quorvel::LocalServer {

void WorldState::PayPrize(const std::string& name, std::int64_t amount) {
    std::lock_guard lock(mutex);
    PayPrizeLocked(name, amount);
}

}  // namespace Quorvel::LocalServer
