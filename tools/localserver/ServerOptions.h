#pragma once
// Command-line options of quorvel-localserver.
//
// Paths in --fail and --delay are endpoint paths as the client names them
// ("/startup", "/users/session_start"); the API prefix may be given or left out.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quorvel::LocalServer {

// --fail PATH=STATUS[,COUNT]: answer PATH with STATUS (0: close the connection
// without an answer), COUNT times or, without a count, always.
struct FailRule {
    std::string path;
    int status = 0;
    std::optional<int> count;
};

// --delay PATH=MS[,COUNT]: hold answers to PATH for MS milliseconds, COUNT
// times or, without a count, always.
struct DelayRule {
    std::string path;
    int milliseconds = 0;
    std::optional<int> count;
    // Hold the answer after the request has taken effect (a reply that is
    // late, not a request that is late).
    bool afterHandling = false;
};

struct ServerOptions {
    int port = 0;
    std::string dataDir;
    std::string apiVersion = "/v1";
    std::string clientMinVersion = "0.1.0";
    std::string serverVersion;
    std::optional<std::string> token;
    bool noSession = false;
    // --new-player (or QUORVEL_LOCAL_NEW_PLAYER=1 in the environment): the
    // seeded player is one just admitted who has not played the intro, so a
    // sign-up goes through the activation and the first-time guide.
    bool newPlayer = false;
    std::optional<std::string> smsCode;  // the identity double's SMS code
    int accessTokenSeconds = 3600;       // lifetime of the identity double's access tokens
    std::vector<FailRule> failures;
    std::vector<DelayRule> delays;
    // --round-timer MAIN_MS[,ALERT_MS]: a live round's main and alert timers.
    int roundTimerMs = 10000;
    int alertTimerMs = 5000;
    // --malformed-record no-data|null-player: every game record is served so.
    std::string malformedRecord;
    // --game-seed N: the seed of the first match's bot and game (later
    // matches step away from it).
    unsigned gameSeed = 7;
    // --bot-skips ROUND[,ROUND...]: rounds the bot never answers.
    std::vector<int> botSkipsRounds;
    // --game-option NAME=VALUE: a game's own setting (see README.md).
    std::vector<std::pair<std::string, std::string>> gameOptions;
    // --week1 S,S,S,S,S,S,S,S[:SECONDS]: the player's first-week statuses
    // (0 upcoming, 1 available, 2 claimed, 3 missed), the next day SECONDS
    // away (default 86400) and every later one as long.
    std::vector<int> week1Statuses;
    int week1DaySeconds = 86400;
    // --spin-refusal 45|80: refuse every spin (45), or a mega spin below the
    // minimum rank (80).
    int spinRefusal = 0;
    // --matchmaking STATUS[:RECORDS],...: the statuses a matchmaking session
    // shows (Matchmaking.h); --match-device-id TEXT|null: its deviceId.
    std::string matchmaking;
    std::optional<std::string> matchDeviceId;
    // --stack NAME: the server stack this server stands for (the client's
    // names). The developer routes answer only on a stack other than
    // PRODUCTION, the default.
    std::string stack = "PRODUCTION";
    bool DeveloperRoutesAnswered() const { return stack != "PRODUCTION"; }
    // --tower NAME=VALUE: the tower's test settings (TowerSetup.h).
    std::vector<std::string> towerSettings;
    // --tournament NAME=VALUE: the tournament rounds' settings (TournamentRounds.h).
    std::vector<std::string> tournamentSettings;
    // The home screen's settings (HomeRoutes.cpp): --active-users N (the
    // count GET /users/active_count answers), --home-events
    // seeded|surge|tournament|none (what GET /special_events/home lists),
    // --cancel-already-matched (POST /games/cancel_match of a matchmaking
    // session answers AlreadyMatched, 73, and the session goes on).
    std::optional<std::int64_t> activeUsers;
    std::string homeEvents = "seeded";
    bool cancelAlreadyMatched = false;
    // --garble PATH=MODE[:FIELD][,COUNT]: hostile reply bodies (Garble.h).
    std::vector<std::string> garbles;
    bool help = false;

    // The data folder next to the sources, and this build's version.
    static std::string DefaultDataDir();
    static std::string DefaultServerVersion();

    // Parses argv without the program name. Returns nothing and sets `error`
    // when an option is unknown, lacks its value or has a bad one.
    static std::optional<ServerOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage(const std::string& program);
};

}  // namespace Quorvel::LocalServer
