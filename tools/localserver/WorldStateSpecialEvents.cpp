// The special events of the world, from the optional "specialEvents" object
// of appservices.json:
//   {"specialEvents": {"current": [events], "next": [events], "last": [events],
//                      "inviteOnly": [events]}}
// The three groups are what GET /special_events lists; "inviteOnly" events
// are found only by id or by their "inviteCode". An event is the wire record
// itself plus seed-only keys: "startMinutes", "closeMinutes", "endMinutes"
// (whole minutes from the server's start, negative for the past; they become
// "start", "close" and "end"), "home" (true: on the home list), "leaderboard"
// ({"top": [rows], "userRank": n, "userScore": n}: its adHocScore board) and
// "feed" ([items]: its adhoc activity feed) and "fillFrom" (a board that fills
// up between reads, WorldStateTournamentBoards.cpp). A group that is missing, or not
// a list, is served empty.

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>

#include "tools/localserver/WorldState.h"

namespace Quorvel::LocalServer {

namespace {

constexpr const char* GROUPS[] = {"current", "next", "last", "inviteOnly"};
constexpr const char* SEED_ONLY[] = {"startMinutes", "closeMinutes", "endMinutes", "home",
                                     "leaderboard",  "feed",         "fillFrom"};

const boost::json::array* Group(const boost::json::object& appServices, const char* group) {
    const auto* seeded = appServices.if_contains("specialEvents");
    if (!seeded || !seeded->is_object()) return nullptr;
    const auto* list = seeded->as_object().if_contains(group);
    return list && list->is_array() ? &list->as_array() : nullptr;
}

// "2026-12-27T10:00:00.0000000Z", `minutes` after `epoch`.
std::string TimeAfter(std::chrono::system_clock::time_point epoch, std::int64_t minutes) {
    const auto at = std::chrono::time_point_cast<std::chrono::seconds>(epoch + std::chrono::minutes(minutes));
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.0000000Z", at);
}

boost::json::object Materialise(const boost::json::object& seeded,
                                std::chrono::system_clock::time_point epoch) {
    boost::json::object event = seeded;
    for (const char* key : {"start", "close", "end"}) {
        const auto* minutes = seeded.if_contains(std::string(key) + "Minutes");
        if (minutes && minutes->is_int64()) event[key] = TimeAfter(epoch, minutes->as_int64());
    }
    for (const char* key : SEED_ONLY) event.erase(key);
    return event;
}

const boost::json::object* Find(const boost::json::object& appServices, const char* key,
                                std::string_view value) {
    for (const char* group : GROUPS) {
        const auto* list = Group(appServices, group);
        if (!list) continue;
        for (const auto& e : *list) {
            if (!e.is_object()) continue;
            const auto* v = e.as_object().if_contains(key);
            if (v && v->is_string() && v->as_string() == value) return &e.as_object();
        }
    }
    return nullptr;
}

}  // namespace

boost::json::object WorldState::SpecialEvents() const {
    std::lock_guard lock(mutex);
    boost::json::object out;
    for (const char* group : {"current", "next", "last"}) {
        boost::json::array events;
        if (const auto* list = Group(appServices, group)) {
            for (const auto& e : *list)
                if (e.is_object()) events.push_back(Materialise(e.as_object(), eventsEpoch));
        }
        out[group] = std::move(events);
    }
    return out;
}

boost::json::array WorldState::HomeSpecialEvents() const {
    std::lock_guard lock(mutex);
    boost::json::array events;
    for (const char* group : {"current", "next", "last"}) {
        const auto* list = Group(appServices, group);
        if (!list) continue;
        for (const auto& e : *list) {
            if (!e.is_object()) continue;
            const auto* home = e.as_object().if_contains("home");
            if (home && home->is_bool() && home->as_bool() && KeptOnHome(e.as_object(), homeEvents))
                events.push_back(Materialise(e.as_object(), eventsEpoch));
        }
    }
    return events;
}

std::optional<boost::json::object> WorldState::SpecialEvent(std::string_view id) const {
    std::lock_guard lock(mutex);
    const auto* e = Find(appServices, "id", id);
    if (!e) return std::nullopt;
    return Materialise(*e, eventsEpoch);
}

std::optional<boost::json::object> WorldState::InviteOnlySpecialEvent(std::string_view code) const {
    std::lock_guard lock(mutex);
    const auto* e = Find(appServices, "inviteCode", code);
    if (!e) return std::nullopt;
    return Materialise(*e, eventsEpoch);
}

std::optional<boost::json::object> WorldState::SpecialEventLeaderboard(std::string_view id, int offset,
                                                                       int limit) const {
    std::lock_guard lock(mutex);
    const auto* e = Find(appServices, "id", id);
    if (!e) return std::nullopt;
    boost::json::object reply;
    if (const auto* board = e->if_contains("leaderboard"); board && board->is_object())
        reply = board->as_object();
    boost::json::array top;
    if (const auto* rows = reply.if_contains("top"); rows && rows->is_array()) {
        const auto& all = rows->as_array();
        const std::size_t known = RevealedRows(*e, all.size());
        for (std::size_t i = static_cast<std::size_t>(offset);
             i < known && top.size() < static_cast<std::size_t>(limit); ++i)
            top.push_back(all[i]);
    }
    reply["type"] = "adHocScore";
    reply["top"] = std::move(top);
    return reply;
}

std::optional<boost::json::array> WorldState::SpecialEventFeed(std::string_view id, int offset) const {
    std::lock_guard lock(mutex);
    const auto* e = Find(appServices, "id", id);
    if (!e) return std::nullopt;
    boost::json::array out;
    if (const auto* feed = e->if_contains("feed"); feed && feed->is_array()) {
        const auto& all = feed->as_array();
        for (std::size_t i = static_cast<std::size_t>(offset); i < all.size(); ++i) out.push_back(all[i]);
    }
    return out;
}

}  // namespace Quorvel::LocalServer
