// The endpoints of the shared values: leaderboards, the activity feed and
// the active-player count; with "id", a tournament's own board ("adHocScore")
// and feed ("adhoc").

#include <fmt/format.h>

#include <charconv>

#include "tools/localserver/ApiReply.h"
#include "tools/localserver/Routes.h"

namespace Quorvel::LocalServer {

namespace {

// A whole number of the query at least 0; `fallback` when absent. None (and
// a 400 reply) when present but not such a number.
std::optional<int> Count(const httplib::Request& req, httplib::Response& res, const char* key, int fallback) {
    if (!req.has_param(key)) return fallback;
    const std::string text = req.get_param_value(key);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) {
        ApiReply::Failure(res, 400, ErrCode::InvalidQueryParams,
                          fmt::format("\"{}\" must be a whole number of 0 or more.", key));
        return std::nullopt;
    }
    return value;
}

}  // namespace

void Routes::AddAppServiceRoutes() {
    Add("GET", "/users/leaderboard", Access::Player, [this](const auto& req, const auto&, auto& res) {
        if (!req.has_param("type")) {
            ApiReply::Failure(res, 400, ErrCode::InvalidQueryParams, "The query needs \"type\".");
            return;
        }
        auto offset = Count(req, res, "offset", 0);
        if (!offset) return;
        auto limit = Count(req, res, "limit", 40);
        if (!limit) return;
        // A tournament's own board is asked for by its event id.
        const std::string type = req.get_param_value("type");
        const std::string id = req.has_param("id") ? req.get_param_value("id") : std::string();
        auto board = type == "adHocScore" && !id.empty()
                         ? this->world.SpecialEventLeaderboard(id, *offset, *limit)
                         : this->world.Leaderboard(type, *offset, *limit);
        if (!board) {
            ApiReply::Failure(res, 400, ErrCode::InvalidQueryParams, "No leaderboard of that type.");
            return;
        }
        ApiReply::Data(res, *board);
    });
    Add("GET", "/feeds/activity", Access::Player, [this](const auto& req, const auto&, auto& res) {
        if (!req.has_param("type")) {
            ApiReply::Failure(res, 400, ErrCode::InvalidQueryParams, "The query needs \"type\".");
            return;
        }
        auto offset = Count(req, res, "offset", 0);
        if (!offset) return;
        const std::string type = req.get_param_value("type");
        const std::string id = req.has_param("id") ? req.get_param_value("id") : std::string();
        auto feed = type == "adhoc" && !id.empty() ? this->world.SpecialEventFeed(id, *offset)
                                                   : this->world.ActivityFeed(type, *offset);
        if (!feed) {
            ApiReply::Failure(res, 400, ErrCode::InvalidQueryParams, "No feed of that type.");
            return;
        }
        ApiReply::Data(res, *feed);
    });
    Add("GET", "/users/active_count", Access::Player, [this](const auto&, const auto&, auto& res) {
        ApiReply::Data(res, boost::json::value(this->world.ActiveUserCount()));
    });
}

}  // namespace Quorvel::LocalServer
