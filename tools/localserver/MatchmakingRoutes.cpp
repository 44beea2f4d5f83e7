// The matchmaking endpoints (see Matchmaking.h):
//   POST /games/request_match         a session against the bot
//   POST /games/cancel_request_level  leaves a search that is still waiting
//   GET  /users/find                  users by name; with allowBots the bot too
//   GET  /users/stats                 the recent games

#include <memory>

#include "tools/localserver/ApiReply.h"
#include "tools/localserver/Matchmaking.h"
#include "tools/localserver/Routes.h"

namespace Quorvel::LocalServer {

namespace {

void Send(httplib::Response& res, const GameService::Reply& reply) {
    if (reply.status == 200) {
        ApiReply::Data(res, reply.data);
        return;
    }
    ApiReply::Failure(res, reply.status, static_cast<ErrCode>(reply.errCode), reply.message);
}

}  // namespace

void Routes::AddMatchmakingRoutes() {
    auto matches = std::make_shared<Matchmaking>(world, *games);
    this->matchmaking = matches;
    Add("POST", "/games/request_match", Access::Player,
        [matches](const httplib::Request& req, const boost::json::object& body, auto& res) {
            std::optional<std::string> device;
            if (req.has_header("X-QV-Device-Id")) device = req.get_header_value("X-QV-Device-Id");
            Send(res, matches->RequestMatch(body, device));
        });
    Add("POST", "/games/cancel_request_level", Access::Player,
        [matches](const auto&, const auto&, auto& res) { Send(res, matches->Cancel()); });
    Add("GET", "/users/stats", Access::Player,
        [matches](const auto&, const auto&, auto& res) { ApiReply::Data(res, matches->Stats()); });
}

}  // namespace Quorvel::LocalServer
