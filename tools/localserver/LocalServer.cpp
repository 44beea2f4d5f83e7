/*
 * Joins one HTTP server to the game routes, the identity double and the fault and garble layers.
 * The constructor spreads the options over the world and the services and registers one catch-all
 * handler. Bind must follow, because the token issuer and several URLs in the app data need the
 * port, and Listen then blocks until Stop. Dispatch tries the identity double first, then checks
 * the prefix, applies delays and injected failures, and only then lets the routes answer; garbling
 * and the reply delay come last.
 */
#include "tools/localserver/LocalServer.h"

#include <fmt/format.h>

#include <cstdio>

#include "tools/localserver/ApiReply.h"
#include "tools/localserver/ConnectionDropper.h"
#include "tools/localserver/GameService.h"
#include "tools/localserver/Matchmaking.h"
#include "tools/localserver/TournamentRounds.h"
#include "tools/localserver/TowerSetup.h"

namespace Quorvel::LocalServer {

namespace {

// A 1 MiB JSON body, or a 1 MiB picture with its form around it.
constexpr std::size_t MAX_BODY_BYTES = 1024 * 1024 + 64 * 1024;

// Used for answers that reach the error handler with no body. A status without its own text still
// gets one: 502 gives "HTTP status 502.".
std::string DefaultMessage(int status) {
    switch (status) {
        case 400:
            return "Bad request.";
        case 404:
            return "Not found.";
        case 405:
            return "Method not allowed.";
        case 413:
            return "The request is too large.";
        case 414:
            return "The request URI is too long.";
        default:
            return fmt::format("HTTP status {}.", status);
    }
}

// Rule paths may be given with the API prefix; they are matched without it.
template <typename Rule>
std::vector<Rule> WithoutPrefix(std::vector<Rule> rules, const std::string& prefix) {
    // The slash test keeps the match to whole path segments: with the prefix "/v1", "/v1/user"
    // becomes "/user", while "/v10/user" and a bare "/v1" stay as given.
    for (Rule& rule : rules) {
        if (!prefix.empty() && rule.path.size() > prefix.size() &&
            rule.path.compare(0, prefix.size(), prefix) == 0 && rule.path[prefix.size()] == '/')
            rule.path.erase(0, prefix.size());
    }
    return rules;
}

}  // namespace

// The parameters hide the members of the same name here. The routes must be built on
// `this->world`, since the plain `world` has been moved from by then.
LocalServer::LocalServer(const ServerOptions& options, WorldState world)
    : options(options),
      world(std::move(world)),
      faults(WithoutPrefix(options.failures, options.apiVersion),
             WithoutPrefix(options.delays, options.apiVersion)),
      garbler(options.garbles, options.apiVersion),
      identity(std::make_unique<IdentityProvider>(
          options.dataDir,
          IdentitySettings{options.smsCode, options.accessTokenSeconds, !options.noSession, {}})),
      routes(this->world) {
    routes.AddMediaRoutes(std::filesystem::path(options.dataDir) / "media");
    routes.AddDeveloperRoutes(options.DeveloperRoutesAnswered());
    // The routes ask the identity double about tokens through this callback. `identity` is
    // declared before `routes`, so it is destroyed after them.
    routes.SetTokenCheck([this](std::string_view token) { return identity->IsValidAccessToken(token); });
    if (options.token) this->world.SetAccessToken(*options.token);
    if (options.noSession) this->world.SetHasPlayer(false);
    if (options.newPlayer) this->world.MakeNewPlayer();
    if (!options.week1Statuses.empty()) this->world.SetWeek1(options.week1Statuses, options.week1DaySeconds);
    if (options.spinRefusal) this->world.SetSpinRefusal(options.spinRefusal);
    GameService::Settings games;
    games.mainTimerMs = options.roundTimerMs;
    games.alertTimerMs = options.alertTimerMs;
    if (options.malformedRecord == "no-data") games.malformed = GameService::Malformed::NoData;
    if (options.malformedRecord == "null-player") games.malformed = GameService::Malformed::NullPlayer;
    games.seed = options.gameSeed;
    games.botSkipsRounds = {options.botSkipsRounds.begin(), options.botSkipsRounds.end()};
    for (const auto& [name, value] : options.gameOptions) games.gameOptions[name] = value;
    routes.Games().Configure(games);
    Matchmaking::Settings matchmaking;
    if (!options.matchmaking.empty()) {
        std::string ignored;
        // The schedule text must be one that ParseSchedule accepts; the error text is dropped
        // here.
        matchmaking.schedule = *Matchmaking::ParseSchedule(options.matchmaking, ignored);
    }
    // The setting has two levels: unset leaves the device id to each request, while the word
    // "null" sets it to an empty value, so that records carry a JSON null whatever the request
    // says.
    if (options.matchDeviceId)
        matchmaking.deviceId = *options.matchDeviceId == "null" ? std::nullopt : options.matchDeviceId;
    matchmaking.seed = options.gameSeed;
    matchmaking.cancelAlreadyMatched = options.cancelAlreadyMatched;
    if (options.activeUsers) this->world.SetActiveUserCount(*options.activeUsers);
    this->world.SetHomeEvents(options.homeEvents);
    routes.Matches().Configure(matchmaking);
    // Matchmaking's Configure replaces all of its settings at once, so it has to run before
    // anything that adjusts them.
    TowerSetup::Apply(options.towerSettings, this->world, routes.Games(), routes.Matches());
    routes.Rounds().Configure(options.tournamentSettings);

    http.set_default_headers(
        {{"X-QV-Client-Version", options.clientMinVersion}, {"X-QV-Server-Version", options.serverVersion}});
    http.set_payload_max_length(MAX_BODY_BYTES);

    // HEAD requests come through the Get handlers as well, with the method still "HEAD".
    auto dispatch = [this](const httplib::Request& req, httplib::Response& res) { Dispatch(req, res); };
    for (auto add : {&httplib::Server::Get, &httplib::Server::Put, &httplib::Server::Delete,
                     &httplib::Server::Options}) {
        (http.*add)(".*", dispatch);
    }
    // Post and Patch are overloaded for content readers; name the plain form.
    using PlainRoute = httplib::Server& (httplib::Server::*)(const std::string&, httplib::Server::Handler);
    (http.*static_cast<PlainRoute>(&httplib::Server::Post))(".*", dispatch);
    (http.*static_cast<PlainRoute>(&httplib::Server::Patch))(".*", dispatch);

    // Answers the library gives itself (a request line it cannot read, a body
    // over the limit) get the same JSON error shape as ours.
    http.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            // The library calls this for every status from 400 up, our own failures included. A
            // body that is already there must stay, or the specific message would be lost.
            if (res.body.empty())
                ApiReply::Failure(res, res.status, ErrCode::Error, DefaultMessage(res.status));
            return httplib::Server::HandlerResponse::Handled;
        }));
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown failure";
        try {
            // Rethrowing is the way to reach the text inside an exception_ptr. Something thrown
            // that is not a std::exception keeps "unknown failure".
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        ApiReply::Failure(res, 500, ErrCode::InternalError, "Internal error: " + what);
    });
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        // The path comes without its query string, so parameters such as authorization codes do
        // not reach the log.
        std::fprintf(stderr, "%s %s -> %d\n", req.method.c_str(), req.path.c_str(), res.status);
    });
}

int LocalServer::Bind() {
    // A reply goes out in more than one write (head, then body); with
    // Nagle's algorithm the second waits for the client's delayed ACK, about
    // 40 ms on loopback, so every such reply would take that long.
    http.set_tcp_nodelay(true);
    if (options.port == 0) {
        boundPort = http.bind_to_any_port(HOST);
    } else {
        boundPort = http.bind_to_port(HOST, options.port) ? options.port : -1;
    }
    // Without a port there is no origin to build, so after a failed bind the identity double and
    // the app data keep their earlier values.
    if (boundPort > 0) {
        const std::string origin = fmt::format("http://{}:{}", HOST, boundPort.load());
        identity->SetOrigin(origin);
        // The hosted login and token endpoint of the app data are the double's.
        world.SetAppDataText("userPoolOAuthUrl", origin + IdentityProvider::PREFIX);
        // The game rules are this server's own document.
        world.SetAppDataText("gameRulesURL", origin + options.apiVersion + "/docs/rules");
        // Prize icons of the seed are this server's media files.
        world.AnchorPrizeIcons(origin + options.apiVersion);
        world.AnchorCharityImages(origin + options.apiVersion);
    }
    return boundPort;
}

bool LocalServer::Listen() {
    // Needs a successful Bind first; this call only starts accepting on the socket bound there.
    return http.listen_after_bind();
}

void LocalServer::Stop() {
    // Listen returns only when its worker threads have finished, so the fault injector is stopped
    // before the server, and connections still open on the port are dropped last. With no bound
    // port (-1) there is nothing to drop.
    faults.Stop();
    http.stop();
    if (boundPort > 0) ConnectionDropper::DropAll(boundPort);
}

void LocalServer::Dispatch(const httplib::Request& req, httplib::Response& res) {
    const std::string& prefix = options.apiVersion;
    const std::string& full = req.path;
    // These paths lie outside the API prefix, so they must be taken before the prefix check. The
    // double applies the fault rules itself, and garbling sees the full path.
    if (IdentityProvider::Handles(full)) {
        identity->Handle(req, res, faults);
        garbler.Apply(full, res);
        return;
    }
    // With the prefix "/v1", this turns away "/user", "/v10/user" and "/v1" itself, while "/v1/"
    // passes and becomes "/".
    if (full.compare(0, prefix.size(), prefix) != 0 ||
        (full.size() > prefix.size() && full[prefix.size()] != '/') || full.size() == prefix.size()) {
        ApiReply::Failure(res, 404, ErrCode::Error, fmt::format("No endpoint {}.", full));
        return;
    }
    const std::string path = full.substr(prefix.size());

    // The delay comes before the failure, so a path with both rules is held first and then fails.
    faults.HoldIfDelayed(path);
    if (auto status = faults.TakeFailure(path)) {
        if (*status == 0) {
            if (!ConnectionDropper::Drop(req))
                std::fprintf(stderr, "could not drop the connection of %s\n", full.c_str());
            // The handler has to leave a complete reply either way; this is what the client gets
            // if the drop did not work.
            ApiReply::Failure(res, 500, ErrCode::InternalError, "The connection was to be dropped.");
            return;
        }
        ApiReply::Failure(res, *status, *status == 401 ? ErrCode::AuthError : ErrCode::InternalError,
                          fmt::format("Injected failure {} of {}.", *status, path));
        garbler.Apply(path, res);
        return;
    }
    // Its answer skips Apply, so garbling rules cannot alter it; delays and failures above still
    // count. With developer routes off, the path goes to the routes like any other.
    if (path == Garbler::ROUTE && options.DeveloperRoutesAnswered()) {
        garbler.HandleRoute(req, res);
        return;
    }
    routes.Handle(req.method, path, req, res);
    garbler.Apply(path, res);
    // The routes have already changed the world by now, but the reply leaves only when this
    // handler returns. A client that gives up waiting has therefore still had its request carried
    // out.
    faults.HoldReplyIfDelayed(path);
}

}  // namespace Quorvel::LocalServer
