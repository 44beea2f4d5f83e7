// The scripted game service's endpoints (see GameService.h).

#include <memory>

#include "tools/localserver/ApiReply.h"
#include "tools/localserver/GameService.h"
#include "tools/localserver/Routes.h"

namespace Quorvel::LocalServer {

namespace {

// The match id of a ".../games/{id}[/...]" path.
std::string GameIdOf(const std::string& path) {
    // For /games/match-3/event the id starts at 7 and the next slash is at 14, giving match-3;
    // with no further slash the rest of the path is the id.
    const std::string marker = "/games/";
    const auto at = path.find(marker);
    if (at == std::string::npos) return "";
    const auto start = at + marker.size();
    const auto end = path.find('/', start);
    return path.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Only a status of 200 sends the reply's data; any other sends just the status, code and message.
void Send(httplib::Response& res, const GameService::Reply& reply) {
    if (reply.status == 200) {
        ApiReply::Data(res, reply.data);
        return;
    }
    ApiReply::Failure(res, reply.status, static_cast<ErrCode>(reply.errCode), reply.message);
}

}  // namespace

bool Routes::PathMatches(const std::string& pattern, const std::string& path) {
    std::size_t p = 0, q = 0;
    while (p < pattern.size() && q < path.size()) {
        // Near the end of the pattern, compare looks at fewer than four characters and simply
        // finds no match, so no length check is needed.
        if (pattern.compare(p, 4, "{id}") == 0) {
            const auto end = path.find('/', q);
            const auto segment = end == std::string::npos ? path.size() - q : end - q;
            // A placeholder needs at least one character, so /games//event does not fit
            // /games/{id}/event.
            if (segment == 0) return false;
            q += segment;
            p += 4;
            continue;
        }
        if (pattern[p] != path[q]) return false;
        ++p;
        ++q;
    }
    // Both must be used up: /games/{id} leaves /event over in /games/match-3/event, so that path
    // is no match.
    return p == pattern.size() && q == path.size();
}

void Routes::AddGameRoutes() {
    // Every handler below holds the shared pointer, so the service lives as long as they do; the
    // member gives other routes the same instance.
    auto games = std::make_shared<GameService>(world);
    this->games = games;
    Add("POST", "/games/acknowledge_match", Access::Player,
        [games](const auto&, const boost::json::object& body, auto& res) {
            Send(res, games->Acknowledge(body));
        });
    Add("GET", "/games/{id}", Access::Player,
        [games](const auto& req, const auto&, auto& res) { Send(res, games->GetGame(GameIdOf(req.path))); });
    Add("POST", "/games/{id}/event", Access::Player,
        [games](const auto& req, const boost::json::object& body, auto& res) {
            Send(res, games->PostEvent(GameIdOf(req.path), body));
        });
    Add("POST", "/games/{id}/answer", Access::Player,
        [games](const auto& req, const boost::json::object& body, auto& res) {
            Send(res, games->PostAnswer(GameIdOf(req.path), body));
        });
    Add("GET", "/games/{id}/watch", Access::Player,
        [games](const auto& req, const auto&, auto& res) { Send(res, games->Watch(GameIdOf(req.path))); });
}

}  // namespace Quorvel::LocalServer
