// The special-event reads: every event the player can see, grouped as the
// running, the coming and the past ones; the home list; one event by id or by
// access code. An unknown event is a 404.

#include "tools/localserver/ApiReply.h"
#include "tools/localserver/Routes.h"

namespace Quorvel::LocalServer {

namespace {

// The last segment of a path.
std::string LastSegment(const std::string& path) {
    const auto at = path.rfind('/');
    return at == std::string::npos ? path : path.substr(at + 1);
}

void ReplyEvent(httplib::Response& res, const std::optional<boost::json::object>& event) {
    if (!event) {
        ApiReply::Failure(res, 404, ErrCode::Error, "No such special event.");
        return;
    }
    ApiReply::Data(res, *event);
}

}  // namespace

void Routes::AddSpecialEventRoutes() {
    Add("GET", "/special_events", Access::Player,
        [this](const auto&, const auto&, auto& res) { ApiReply::Data(res, this->world.SpecialEvents()); });
    Add("GET", "/special_events/home", Access::Player, [this](const auto&, const auto&, auto& res) {
        ApiReply::Data(res, this->world.HomeSpecialEvents());
    });
    Add("GET", "/special_events/{id}", Access::Player, [this](const auto& req, const auto&, auto& res) {
        ReplyEvent(res, this->world.SpecialEvent(LastSegment(req.path)));
    });
    Add("GET", "/special_events/invite_only/{id}", Access::Player,
        [this](const auto& req, const auto&, auto& res) {
            ReplyEvent(res, this->world.InviteOnlySpecialEvent(LastSegment(req.path)));
        });
}

}  // namespace Quorvel::LocalServer
