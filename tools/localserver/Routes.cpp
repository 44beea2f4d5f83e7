/*
 * Builds the table of endpoints and takes each request through it. The constructor files a verb, a
 * path, an access level and a handler per endpoint; Handle later finds the entry, runs the checks
 * in order and calls the handler with the parsed body. The handlers hold little logic of their
 * own: they check the body's fields, call WorldState and turn its answer into a data or failure
 * reply. User reads meet in ReplyUser, which also brings the world and the matchmaking session up
 * to date before the record is taken.
 */
#include "tools/localserver/Routes.h"

#include <fmt/format.h>

#include "tools/localserver/ApiReply.h"
#include "tools/localserver/Matchmaking.h"

namespace Quorvel::LocalServer {

namespace {

// The trailing space is part of the prefix, so what follows these 7 characters is the token
// itself.
constexpr std::string_view BEARER = "Bearer ";

// True for an empty text too, since find_first_not_of then finds nothing.
bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The "projection" of a user read: required, and one of the three names.
std::optional<UserProjection> ProjectionOf(const httplib::Request& req, httplib::Response& res) {
    if (!req.has_param("projection")) {
        ApiReply::Failure(res, 400, ErrCode::InvalidQueryParams, "The query needs \"projection\".");
        return std::nullopt;
    }
    auto projection = WorldState::ParseProjection(req.get_param_value("projection"));
    if (!projection)
        ApiReply::Failure(res, 400, ErrCode::InvalidQueryParams,
                          "\"projection\" must be brief, standard or all.");
    // An empty result means that the failure reply is already in `res`, so the caller only has to
    // return.
    return projection;
}

}  // namespace

// The handlers keep `this`, so the object must stay at its address for as long as they can run.
// They write this->world because the plain name would mean the constructor's parameter, which they
// do not capture.
Routes::Routes(WorldState& world) : world(world) {
    Add("POST", "/startup", Access::Public, [this](const auto&, const boost::json::object& body, auto& res) {
        for (const char* key : {"installed", "foregrounded"}) {
            const auto* v = body.if_contains(key);
            // An absent key passes, but a JSON null is present and not a bool, so it is refused.
            if (v && !v->is_bool()) {
                ApiReply::Failure(res, 400, ErrCode::Error,
                                  fmt::format("\"{}\" must be true or false.", key));
                return;
            }
        }
        ApiReply::Data(res, this->world.AppData());
    });
    Add("GET", "/config/appData", Access::Public,
        [this](const auto&, const auto&, auto& res) { ApiReply::Data(res, this->world.AppData()); });
    Add("GET", "/config/towerdata", Access::Public,
        [this](const auto&, const auto&, auto& res) { ApiReply::Data(res, this->world.TowerData()); });
    Add("GET", "/config/charitydata", Access::Public,
        [this](const auto&, const auto&, auto& res) { ApiReply::Data(res, this->world.CharityData()); });
    Add("GET", "/users", Access::Player,
        [this](const auto& req, const auto&, auto& res) { ReplyUser(req, res); });
    Add("POST", "/users", Access::Player, [this](const auto&, const boost::json::object& body, auto& res) {
        if (auto error = this->world.ApplyUserChange(body)) {
            ApiReply::Failure(res, 400, ErrCode::UpdateFailure, *error);
            return;
        }
        // The reply is the full record whatever the query says, and it bypasses ReplyUser, so a
        // change does not move a waiting match session on.
        ApiReply::Data(res, this->world.User(UserProjection::All));
    });
    Add("POST", "/users/session_start", Access::Player,
        [this](const auto& req, const auto&, auto& res) { ReplyUser(req, res); });
    Add("POST", "/users/session_finish", Access::Authenticated,
        [](const auto&, const auto&, auto& res) { ApiReply::Data(res, boost::json::object()); });
    // Authenticated rather than Player: Handle turns a Player route away while there is no
    // account, which would make registering impossible.
    Add("POST", "/users/register", Access::Authenticated,
        [this](const auto&, const auto&, auto& res) { ApiReply::Data(res, this->world.Register()); });
    Add("POST", "/users/activate", Access::Player,
        [this](const auto&, const boost::json::object& body, auto& res) {
            const auto* name = body.if_contains("username");
            // This text stands when the name is missing or not a string, as Activate is then not
            // called.
            std::string error = "The body needs \"username\".";
            std::optional<boost::json::object> user;
            if (name && name->is_string()) user = this->world.Activate(std::string(name->as_string()), error);
            if (!user) {
                ApiReply::Failure(res, 400, ErrCode::UpdateFailure, error);
                return;
            }
            ApiReply::Data(res, *user);
        });
    Add("POST", "/users/set_inviter", Access::Player,
        [this](const auto&, const boost::json::object& body, auto& res) {
            const auto* inviter = body.if_contains("inviter");
            // The order matters: the search runs only once the value is known to be a string.
            if (!inviter || !inviter->is_string() ||
                this->world.FindUsers(std::string(inviter->as_string())).empty()) {
                ApiReply::Failure(res, 400, ErrCode::UserNotFound, "No such inviter.");
                return;
            }
            ApiReply::Data(res, this->world.SetInviter(std::string(inviter->as_string())));
        });
    Add("GET", "/users/queue_rank", Access::Player,
        [this](const auto&, const auto&, auto& res) { ApiReply::Data(res, this->world.QueueRank()); });
    Add("POST", "/push_note/register", Access::Authenticated,
        [](const auto&, const boost::json::object& body, auto& res) {
            // The token is only checked for its form; nothing keeps it.
            const auto* token = body.if_contains("deviceToken");
            if (!token || !token->is_string() || token->as_string().empty()) {
                ApiReply::Failure(res, 400, ErrCode::Error, "\"deviceToken\" must be a non-empty text.");
                return;
            }
            ApiReply::Data(res, boost::json::object());
        });
    Add("POST", "/ads/start", Access::Player,
        [this](const auto&, const auto&, auto& res) { ApiReply::Data(res, this->world.StartAd()); });
    Add("POST", "/ads/finish", Access::Player, [this](const auto&, const auto&, auto& res) {
        if (auto user = this->world.FinishAd()) {
            ApiReply::Data(res, *user);
        } else {
            ApiReply::Failure(res, 400, ErrCode::Error, "No ad was started.");
        }
    });
    AddAppServiceRoutes();
    AddItemRoutes();
    AddDocumentRoutes();
    AddGameRoutes();
    // Must come after the game service has been created, because AddMatchmakingRoutes dereferences
    // `games`.
    AddMatchmakingRoutes();
    AddChallengeRoutes();
    AddSpecialEventRoutes();
    AddTournamentRoutes();
    AddCashoutRoutes();
    AddGoalRoutes();
}

// "/users/use_item": spends one item. The reply is the new user record with
// the prize that the use paid out beside it, as "awardedTokens".
void Routes::AddItemRoutes() {
    Add("POST", "/users/use_item", Access::Player,
        [this](const auto&, const boost::json::object& body, auto& res) {
            const auto* type = body.if_contains("itemType");
            if (!type || !type->is_string() || type->as_string().empty()) {
                ApiReply::Failure(res, 400, ErrCode::Error, "\"itemType\" must be a non-empty text.");
                return;
            }
            // Asked before UseItem, so a refused spin returns without that call being made.
            if (auto refusal = this->world.SpinRefusal(std::string(type->as_string()))) {
                ApiReply::Failure(res, 400, static_cast<ErrCode>(*refusal), "The spin is refused.");
                return;
            }
            auto use = this->world.UseItem(std::string(type->as_string()));
            if (auto* error = std::get_if<std::string>(&use)) {
                ApiReply::Failure(res, 400, ErrCode::Error, *error);
                return;
            }
            auto& done = std::get<WorldState::ItemUse>(use);
            done.user["awardedTokens"] = done.prize;
            ApiReply::Data(res, std::move(done.user));
        });
}

// Handle walks `routes` without a lock and keeps a pointer into it while a handler runs, so all
// adding must be over before requests are served.
void Routes::Add(std::string method, std::string path, Access access, Handler handler) {
    routes.push_back({std::move(method), std::move(path), access, std::move(handler)});
}

bool Routes::IsAuthorised(const httplib::Request& req) const {
    const std::string header = req.get_header_value("Authorization");
    // A header of 7 characters or fewer has no token after the prefix; "Bearer abc" has 10 and
    // yields "abc". The comparison is case-sensitive.
    if (header.size() <= BEARER.size() || header.compare(0, BEARER.size(), BEARER) != 0) return false;
    const std::string_view token = std::string_view(header).substr(BEARER.size());
    // tokenCheck is tested first because calling an empty std::function throws.
    return world.IsPlayerToken(token) || (tokenCheck && tokenCheck(token));
}

void Routes::ReplyUser(const httplib::Request& req, httplib::Response& res) const {
    // Both rolls come before the projection check, so even a read that is then refused performs
    // them.
    world.RollWeek1();
    world.RollRefill();
    auto projection = ProjectionOf(req, res);
    if (!projection) return;
    // Runs before the record is built, so the reply shows the step just reached. A bad projection
    // has returned by now and does not use up one of the session's records.
    if (matchmaking) matchmaking->OnUserRead();
    ApiReply::Data(res, world.User(*projection));
}

void Routes::Handle(const std::string& method, const std::string& path, const httplib::Request& req,
                    httplib::Response& res) const {
    // A HEAD runs the GET handler with its effects, so HEAD /users counts as a user read as well.
    const std::string verb = method == "HEAD" ? "GET" : method;
    const Route* route = nullptr;
    std::string allowed;
    // A path of its own wins over a pattern ("/games/{id}") that also fits it.
    for (bool patterns : {false, true}) {
        for (const Route& r : routes) {
            if (patterns ? !PathMatches(r.path, path) : r.path != path) continue;
            // Collects the verbs of the matching routes: a DELETE on "/users" finds GET and POST,
            // so it gets 405 with "GET, POST".
            allowed += (allowed.empty() ? "" : ", ") + r.method;
            // The loop goes on after a hit to complete the list, so of two routes with the same
            // verb and path the later one wins.
            if (r.method == verb) route = &r;
        }
        // An exact path ends the search even when its verb does not fit, so the patterns cannot
        // answer in its place.
        if (!allowed.empty()) break;
    }
    if (allowed.empty()) {
        ApiReply::Failure(res, 404, ErrCode::Error, fmt::format("No endpoint {}.", path));
        return;
    }
    if (!route) {
        res.set_header("Allow", allowed);
        ApiReply::Failure(res, 405, ErrCode::Error, fmt::format("{} does not take {}.", path, method));
        return;
    }
    if (route->access != Access::Public && !IsAuthorised(req)) {
        ApiReply::Failure(res, 401, ErrCode::AuthError, "Login required.");
        return;
    }
    if (route->access == Access::Player && !world.HasPlayer()) {
        ApiReply::Failure(res, 401, ErrCode::UserNotFound, "No account for this player.");
        return;
    }
    boost::json::object body;
    // A blank POST body counts as an empty object, so endpoints without fields need no "{}"; a
    // body sent with another verb is ignored.
    if (verb == "POST" && !IsBlank(req.body)) {
        // With an error code passed in, a syntax error is reported through it instead of thrown,
        // and becomes a 400.
        boost::system::error_code ec;
        boost::json::value parsed = boost::json::parse(req.body, ec);
        if (ec) {
            ApiReply::Failure(res, 400, ErrCode::Error,
                              fmt::format("The body is not valid JSON: {}.", ec.message()));
            return;
        }
        if (!parsed.is_object()) {
            ApiReply::Failure(res, 400, ErrCode::Error, "The body must be a JSON object.");
            return;
        }
        body = std::move(parsed.as_object());
    }
    route->handler(req, body, res);
}

}  // namespace Quorvel::LocalServer
