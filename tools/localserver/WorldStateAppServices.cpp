// The shared values of the world: seeded leaderboards, the activity feed and
// the active-player count, from the optional appservices.json:
//   {"leaderboards": {"<type>": {"top": [rows], "userRank": n, "userScore": n}},
//    "feeds": {"<type>": [items]},
//    "activeUsers": n}

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/localserver/WorldState.h"

namespace Quorvel::LocalServer {

// Loads the optional shared data once into appServices and answers reads with copies made under
// the mutex. LoadAppServices checks only the outer shape of the file, so the readers check the
// inner shapes themselves: Section finds a top-level object and Slice cuts a page out of a list.
// The load itself takes no lock, so it belongs before other threads can reach the world.
void WorldState::LoadAppServices(const std::filesystem::path& dir) {
    const auto file = dir / "appservices.json";
    if (!std::filesystem::exists(file)) return;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With an error code, parse reports bad text here instead of throwing its own exception, so
    // the message can name the file.
    boost::system::error_code ec;
    boost::json::value v = boost::json::parse(text.str(), ec);
    if (ec) throw std::runtime_error(fmt::format("{} is not valid JSON: {}", file.string(), ec.message()));
    if (!v.is_object()) throw std::runtime_error(fmt::format("{} must hold an object", file.string()));
    for (const char* key : {"leaderboards", "feeds", "specialEvents"}) {
        const auto* part = v.as_object().if_contains(key);
        if (part && !part->is_object())
            throw std::runtime_error(fmt::format("{}: \"{}\" must be an object", file.string(), key));
    }
    // A number written as 12.0 parses as a double and is refused too.
    if (const auto* n = v.as_object().if_contains("activeUsers"); n && !n->is_int64())
        throw std::runtime_error(fmt::format("{}: \"activeUsers\" must be a whole number", file.string()));
    // Stored only after every check has passed, so a refused file leaves appServices as it was.
    appServices = std::move(v.as_object());
}

namespace {

const boost::json::object* Section(const boost::json::object& all, const char* key) {
    const auto* part = all.if_contains(key);
    return part && part->is_object() ? &part->as_object() : nullptr;
}

// A negative limit means no limit, and an offset past the end gives an empty list. With 5 rows,
// offset 3 and limit 10 give rows 3 and 4.
boost::json::array Slice(const boost::json::value* rows, int offset, int limit) {
    boost::json::array out;
    if (!rows || !rows->is_array() || offset < 0) return out;
    const auto& all = rows->as_array();
    for (std::size_t i = static_cast<std::size_t>(offset); i < all.size(); ++i) {
        if (limit >= 0 && out.size() >= static_cast<std::size_t>(limit)) break;
        out.push_back(all[i]);
    }
    return out;
}

}  // namespace

std::optional<boost::json::object> WorldState::Leaderboard(std::string_view type, int offset,
                                                           int limit) const {
    std::lock_guard lock(mutex);
    const auto* boards = Section(appServices, "leaderboards");
    if (!boards) return std::nullopt;
    const auto* board = boards->if_contains(type);
    if (!board || !board->is_object()) return std::nullopt;
    // The reply is a copy, so cutting "top" down to a page leaves the stored board whole for the
    // next request.
    boost::json::object reply = board->as_object();
    reply["type"] = type;
    reply["top"] = Slice(board->as_object().if_contains("top"), offset, limit);
    return reply;
}

std::optional<boost::json::array> WorldState::ActivityFeed(std::string_view type, int offset) const {
    std::lock_guard lock(mutex);
    const auto* feeds = Section(appServices, "feeds");
    // An unknown feed gives nullopt, while a known one with no items left gives an empty list.
    if (!feeds || !feeds->contains(type)) return std::nullopt;
    return Slice(feeds->if_contains(type), offset, -1);
}

std::int64_t WorldState::ActiveUserCount() const {
    std::lock_guard lock(mutex);
    // A count set through SetActiveUserCount wins over the file's, even when it is 0.
    if (activeUsers) return *activeUsers;
    const auto* n = appServices.if_contains("activeUsers");
    return n && n->is_int64() ? n->as_int64() : 0;
}

}  // namespace Quorvel::LocalServer
