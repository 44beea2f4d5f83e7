#pragma once
// The endpoints this server answers, by verb and path below the API prefix.
//
// The checks run in a fixed order: the path must be known (404), the verb
// must be one of the path's (405, with "Allow"), an authenticated path needs
// the player's bearer token (401, AuthError), a path about the player needs a
// player with an account (401, UserNotFound), and a POST body must be a JSON
// object (400). Only then does the endpoint's own handler run.

#include <httplib.h>

#include <boost/json.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/localserver/WorldState.h"

namespace Quorvel::LocalServer {

class GameService;
class Matchmaking;
class TournamentRounds;

class Routes {
public:
    explicit Routes(WorldState& world);

    // Another source of accepted access tokens (the identity double's).
    void SetTokenCheck(std::function<bool(std::string_view)> check) { tokenCheck = std::move(check); }

    // GET /media/<name>: the files of `folder` (MediaRoutes.cpp).
    void AddMediaRoutes(std::filesystem::path folder);

    // The developer routes, refused unless `answered`, and the first-time
    // guide's completion (DeveloperRoutes.cpp).
    void AddDeveloperRoutes(bool answered);

    // The scripted game service behind /games.
    GameService& Games() const { return *games; }
    // The matchmaking sessions and their money (Matchmaking.h).
    Matchmaking& Matches() const { return *matchmaking; }
    // The tournaments' rounds against the bot (TournamentRounds.h).
    TournamentRounds& Rounds() const { return *rounds; }

    // Answers one request; `path` is relative to the API prefix.
    void Handle(const std::string& method, const std::string& path, const httplib::Request& req,
                httplib::Response& res) const;

private:
    using Handler =
        std::function<void(const httplib::Request&, const boost::json::object& body, httplib::Response&)>;
    enum class Access { Public, Authenticated, Player };
    struct Route {
        std::string method;
        std::string path;
        Access access;
        Handler handler;
    };

    void Add(std::string method, std::string path, Access access, Handler handler);
    bool IsAuthorised(const httplib::Request& req) const;
    void ReplyUser(const httplib::Request& req, httplib::Response& res) const;
    // The shared-value endpoints (AppServiceRoutes.cpp).
    void AddAppServiceRoutes();
    void AddItemRoutes();
    // The plain-text documents (DocumentRoutes.cpp).
    void AddDocumentRoutes();
    // The scripted game service (GameRoutes.cpp).
    void AddGameRoutes();
    // Matchmaking, the user search and the recent games (MatchmakingRoutes.cpp).
    void AddMatchmakingRoutes();
    // The challenges to the seeded opponents (ChallengeRoutes.cpp).
    void AddChallengeRoutes();
    // The special events the player can see (SpecialEventRoutes.cpp).
    void AddSpecialEventRoutes();
    // The special events' actions (TournamentRoutes.cpp).
    void AddTournamentRoutes();
    // The cash-out and the profile picture (CashoutRoutes.cpp).
    void AddCashoutRoutes();
    // The goals and the first-week prize (GoalRoutes.cpp).
    void AddGoalRoutes();
    // Whether `path` fits `pattern`, where "{id}" stands for one path segment.
    static bool PathMatches(const std::string& pattern, const std::string& path);

    WorldState& world;
    std::vector<Route> routes;
    std::function<bool(std::string_view)> tokenCheck;
    std::shared_ptr<GameService> games;
    std::shared_ptr<Matchmaking> matchmaking;
    std::shared_ptr<TournamentRounds> rounds;
};

}  // namespace Quorvel::LocalServer
