// The challenges' endpoints (see ChallengeService.h). A match request or an
// acknowledgement that is not about one of the challenges goes on to the
// game service's handler as before; "/users/find" finds the seeded
// opponents beside the world's users, and the matchmaking bot when bots
// are allowed.

#include <memory>

#include "tools/localserver/ApiReply.h"
#include "tools/localserver/ChallengeService.h"
#include "tools/localserver/Matchmaking.h"
#include "tools/localserver/Routes.h"

namespace Quorvel::LocalServer {

namespace {

// Turns a ChallengeService reply into the HTTP answer. A status of 200 sends `data`; with another
// status `data` is dropped and the client gets the error code and the message.
void Send(httplib::Response& res, const GameService::Reply& reply) {
    if (reply.status == 200) {
        ApiReply::Data(res, reply.data);
        return;
    }
    ApiReply::Failure(res, reply.status, static_cast<ErrCode>(reply.errCode), reply.message);
}

bool IsTrue(const std::string& text) {
    return text == "True" || text == "true" || text == "1";
}

// Gives 0 for an absent parameter and for text that std::stoi rejects or finds too large. Leading
// digits are enough, so "12abc" gives 12, and a negative number passes through to the callee.
int IntParam(const httplib::Request& req, const char* name) {
    try {
        return req.has_param(name) ? std::stoi(req.get_param_value(name)) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

void Routes::AddChallengeRoutes() {
    // The handlers below share the service, so it and its thread live as long as one of them is
    // kept.
    auto challenges = std::make_shared<ChallengeService>(world, games);
    // Wraps handlers that are already in `routes`, so the game service's two match routes must be
    // added before this runs; otherwise the loop finds nothing to wrap.
    for (Route& r : routes) {
        if (r.method == "POST" && r.path == "/games/request_match") {
            // The old handler is copied into `inner` before the assignment replaces it, so the new
            // one can still pass requests on.
            r.handler = [challenges, inner = r.handler](const auto& req, const boost::json::object& body,
                                                        auto& res) {
                // Request reads "username" without checking it, so Takes has to say yes first.
                if (challenges->Takes(body)) {
                    Send(res, challenges->Request(body));
                } else {
                    inner(req, body, res);
                }
            };
        } else if (r.method == "POST" && r.path == "/games/acknowledge_match") {
            r.handler = [challenges, inner = r.handler](const auto& req, const boost::json::object& body,
                                                        auto& res) {
                // No value means the id is unknown to the challenges; a refusal is a value and is
                // sent.
                if (auto reply = challenges->Acknowledge(body)) {
                    Send(res, *reply);
                } else {
                    inner(req, body, res);
                }
            };
        }
    }
    Add("GET", "/users/find", Access::Player, [this, challenges](const httplib::Request& req, const auto&, auto& res) {
        const std::string name = req.get_param_value("username");
        auto found = world.FindUsers(name);
        for (auto& user : challenges->FindUsers(name)) found.push_back(std::move(user));
        // The bot's name must match exactly, while the seeded opponents are found in either case.
        if (IsTrue(req.get_param_value("allowBots")) && name == GameService::BOT_NAME)
            found.push_back(Matchmaking::BotRecord());
        ApiReply::Data(res, found);
    });
    Add("POST", "/games/accept_match", Access::Player,
        [challenges](const auto&, const boost::json::object& body, auto& res) {
            Send(res, challenges->Accept(body));
        });
    Add("POST", "/games/decline_match", Access::Player,
        [challenges](const auto&, const boost::json::object& body, auto& res) {
            Send(res, challenges->Decline(body));
        });
    Add("POST", "/games/cancel_match", Access::Player,
        [challenges](const auto&, const boost::json::object& body, auto& res) {
            Send(res, challenges->Cancel(body));
        });
    Add("GET", "/users/find_challengees", Access::Player, [challenges](const auto& req, const auto&, auto& res) {
        // Without "limit" this passes 0, which FindChallengees reads as no limit.
        ApiReply::Data(res, challenges->FindChallengees(IntParam(req, "offset"), IntParam(req, "limit")));
    });
    Add("GET", "/users/find_stats", Access::Player, [challenges](const auto& req, const auto&, auto& res) {
        Send(res, challenges->FindStats(req.get_param_value("username")));
    });
}

}  // namespace Quorvel::LocalServer
