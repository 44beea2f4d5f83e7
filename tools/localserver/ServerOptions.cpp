/*
 * Turns the command line into a ServerOptions value and builds the help text. Parse walks the
 * arguments once, left to right; each option's branch pulls its own value, checks it with the
 * small parsers of the unnamed namespace or with another module's checker, and stores it. The
 * first bad argument ends the walk with a message and no options at all. Options whose format
 * belongs to another module, such as garble rules or tower settings, are kept as raw text once
 * checked, so their users have to parse that text again.
 */
#include "tools/localserver/ServerOptions.h"

#include <charconv>

#include "tools/localserver/Garble.h"
#include "tools/localserver/Matchmaking.h"
#include "tools/localserver/TournamentRounds.h"
#include "tools/localserver/TowerSetup.h"

namespace Quorvel::LocalServer {

namespace {

// The whole text has to be one number within min and max, both inclusive. from_chars skips no
// blanks, takes no plus sign and reports overflow through ec, and the test of p against end
// refuses trailing characters: "12x" stops at the x and gives nothing.
std::optional<int> ParseInt(const std::string& text, int min, int max) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end || v < min || v > max) return std::nullopt;
    return v;
}

// "S,S,S,S,S,S,S,S[:SECONDS]" of --week1.
bool ParseWeek1(const std::string& text, ServerOptions& o) {
    // Without a colon this is npos, and substr(0, npos) below then takes the whole text as the
    // list.
    const std::size_t colon = text.find(':');
    const std::string list = text.substr(0, colon);
    std::vector<int> statuses;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        // An empty item, as in "1,,2" or after a trailing comma, reaches ParseInt as empty text
        // and is refused there.
        auto s = ParseInt(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start),
                          0, 3);
        if (!s) return false;
        statuses.push_back(*s);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // The count is checked after the loop, so seven or nine good statuses fail as well.
    if (statuses.size() != 8) return false;
    if (colon != std::string::npos) {
        // From one second to thirty days (2592000). A colon with nothing after it is refused, as
        // ParseInt takes no empty text.
        auto seconds = ParseInt(text.substr(colon + 1), 1, 86400 * 30);
        if (!seconds) return false;
        o.week1DaySeconds = *seconds;
    }
    // Both fields are written after the last check that can fail, so a refused text leaves the
    // options as they were. Without a colon the day length keeps its current value.
    o.week1Statuses = std::move(statuses);
    return true;
}

// Endpoint paths start with "/" and hold no query, fragment or blank.
bool IsEndpointPath(const std::string& path) {
    // The empty test comes first because path[0] is read next. A lone "/" passes.
    return !path.empty() && path[0] == '/' && path.find_first_of("?# \t") == std::string::npos;
}

// Accepts "/v1" style prefixes, or none at all.
bool IsApiVersion(const std::string& v) {
    // An empty prefix is valid and means that paths carry no version. The early return also keeps
    // v[0] and v.back() below off an empty text.
    if (v.empty()) return true;
    // The ban on a closing slash avoids a double one when an endpoint path, which starts with its
    // own, follows the prefix. It also refuses a lone "/".
    return v[0] == '/' && v.back() != '/' && v.find_first_of("?# \t") == std::string::npos;
}

// A version text: two to four dot-separated non-negative integers.
bool IsVersion(const std::string& v) {
    // "1.2.3" yields the parts 1, 2 and 3 and passes. "1" has too few parts, "1..2" fails on its
    // empty middle part, and a part above 2147483647 fails as an overflow.
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = v.find('.', start);
        std::string part = v.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!ParseInt(part, 0, 2147483647)) return false;
        ++parts;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts >= 2 && parts <= 4;
}

}  // namespace

// Parse and Usage both call this, so the folder named in the help text is the one used when --data
// is absent.
std::string ServerOptions::DefaultDataDir() {
    return QUORVEL_LOCALSERVER_DATA_DIR;
}

// Shared by Parse and Usage for the same reason as the data folder.
std::string ServerOptions::DefaultServerVersion() {
    return QUORVEL_LOCALSERVER_VERSION;
}

// Repeating an option that holds one value lets the last one win, while --fail, --delay,
// --delay-reply, --garble, --tower, --tournament, --bot-skips and --game-option add to their lists
// in the order given. Read error only when nothing is returned.
std::optional<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    ServerOptions o;
    // These two fields have no initial value in the struct, so they are filled before the walk and
    // an option can then replace them.
    o.dataDir = DefaultDataDir();
    o.serverVersion = DefaultServerVersion();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so the loop continues after the value; a
        // branch must therefore call it once at most. The value is taken as it stands, even when
        // it looks like an option: "--token --help" sets the token to "--help". On null the error
        // is already set.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        // Splits PATH=REST for --fail and --delay.
        auto pathAndRest = [&](const std::string& v, std::string& path, std::string& rest) {
            // The split is at the first '=', so the path cannot contain one but the rest may.
            // "/startup=503,2" gives the path "/startup" and the rest "503,2", which the caller
            // parses.
            std::size_t eq = v.find('=');
            if (eq == std::string::npos || !IsEndpointPath(v.substr(0, eq))) {
                error = a + " takes PATH=..., with PATH starting with '/', not '" + v + "'";
                return false;
            }
            path = v.substr(0, eq);
            rest = v.substr(eq + 1);
            return true;
        };
        // Help is just a flag here and the walk goes on, so a bad argument after it still makes
        // Parse fail.
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--no-session") {
            o.noSession = true;
        } else if (a == "--new-player") {
            o.newPlayer = true;
        } else if (a == "--port") {
            auto* v = value();
            if (!v) return std::nullopt;
            // Zero is within the range because it asks for a free port.
            auto port = ParseInt(*v, 0, 65535);
            if (!port) {
                error = "--port takes a port number from 0 to 65535, not '" + *v + "'";
                return std::nullopt;
            }
            o.port = *port;
        } else if (a == "--data") {
            auto* v = value();
            if (!v) return std::nullopt;
            // A shell can pass an empty argument, which value() accepts, so emptiness needs its
            // own test.
            if (v->empty()) {
                error = "--data needs a folder";
                return std::nullopt;
            }
            o.dataDir = *v;
        } else if (a == "--api-version") {
            auto* v = value();
            if (!v) return std::nullopt;
            if (!IsApiVersion(*v)) {
                error = "--api-version takes a prefix such as /v1, not '" + *v + "'";
                return std::nullopt;
            }
            o.apiVersion = *v;
        } else if (a == "--client-min-version" || a == "--server-version") {
            auto* v = value();
            if (!v) return std::nullopt;
            // Both options share this check; a decides below which of the two fields takes the
            // text.
            if (!IsVersion(*v)) {
                error = a + " takes a version such as 1.2.3, not '" + *v + "'";
                return std::nullopt;
            }
            (a == "--server-version" ? o.serverVersion : o.clientMinVersion) = *v;
        } else if (a == "--sms-code") {
            auto* v = value();
            if (!v) return std::nullopt;
            // The code stays text rather than a number, so leading zeros survive: "000123" is kept
            // with all six digits. At most 32 digits pass.
            if (v->empty() || v->size() > 32 || v->find_first_not_of("0123456789") != std::string::npos) {
                error = "--sms-code takes a code of digits, not '" + *v + "'";
                return std::nullopt;
            }
            o.smsCode = *v;
        } else if (a == "--access-token-seconds") {
            auto* v = value();
            if (!v) return std::nullopt;
            // The lifetime runs from one second to one day.
            auto seconds = ParseInt(*v, 1, 86400);
            if (!seconds) {
                error = "--access-token-seconds takes 1 to 86400, not '" + *v + "'";
                return std::nullopt;
            }
            o.accessTokenSeconds = *seconds;
        } else if (a == "--token") {
            auto* v = value();
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--token needs a value";
                return std::nullopt;
            }
            o.token = *v;
        } else if (a == "--fail") {
            auto* v = value();
            if (!v) return std::nullopt;
            // The rule is built aside and joins the list after its last check, so its fields are
            // complete when it is stored.
            FailRule rule;
            std::string rest;
            if (!pathAndRest(*v, rule.path, rest)) return std::nullopt;
            // With no comma this is npos, and the status is then parsed from the whole rest.
            std::size_t comma = rest.find(',');
            auto status = ParseInt(rest.substr(0, comma), 0, 599);
            // ParseInt allows 0 to 599, and this cuts out 1 to 399. So "0" and "503" pass, while
            // "200" is refused because it is no failure.
            if (!status || (*status != 0 && *status < 400)) {
                error = "--fail takes a STATUS of 0 or 400 to 599, not '" + *v + "'";
                return std::nullopt;
            }
            rule.status = *status;
            if (comma != std::string::npos) {
                // An absent count stays empty, which means always; a given one must be at least 1.
                // "503,2" sets status 503 and count 2, and "503," fails on the empty count.
                auto count = ParseInt(rest.substr(comma + 1), 1, 1000000);
                if (!count) {
                    error = "--fail takes a positive COUNT, not '" + *v + "'";
                    return std::nullopt;
                }
                rule.count = *count;
            }
            o.failures.push_back(rule);
        } else if (a == "--garble") {
            auto* v = value();
            // ParseRule writes its own message, and value() has written one when the argument is
            // missing, so neither case sets error here. The parsed rule is not kept, just the
            // text.
            if (!v || !Garbler::ParseRule(*v, error)) return std::nullopt;
            o.garbles.push_back(*v);
        } else if (a == "--round-timer") {
            auto* v = value();
            if (!v) return std::nullopt;
            const std::size_t comma = v->find(',');
            auto main = ParseInt(v->substr(0, comma), 1, 86400000);
            // Without a comma the alert timer keeps its current value. "8000" on its own gives
            // 8000 and the default 5000, while "8000,0" sets the alert timer to zero.
            auto alert = comma == std::string::npos ? std::optional<int>(o.alertTimerMs)
                                                    : ParseInt(v->substr(comma + 1), 0, 86400000);
            // Both numbers are tested before either is stored.
            if (!main || !alert) {
                error =
                    "--round-timer takes MAIN_MS[,ALERT_MS] (1 to 86400000, 0 to 86400000), not '" + *v + "'";
                return std::nullopt;
            }
            o.roundTimerMs = *main;
            o.alertTimerMs = *alert;
        } else if (a == "--malformed-record") {
            auto* v = value();
            if (!v) return std::nullopt;
            // The empty default means well-formed records, so an empty value is refused here along
            // with unknown words.
            if (*v != "no-data" && *v != "null-player") {
                error = "--malformed-record takes no-data or null-player, not '" + *v + "'";
                return std::nullopt;
            }
            o.malformedRecord = *v;
        } else if (a == "--matchmaking") {
            auto* v = value();
            if (!v) return std::nullopt;
            // The schedule is parsed for its validity alone; the text is stored and the message
            // comes from ParseSchedule.
            if (!Matchmaking::ParseSchedule(*v, error)) return std::nullopt;
            o.matchmaking = *v;
        } else if (a == "--tower") {
            auto* v = value();
            // Each setting is checked alone when it is met, so two settings that contradict each
            // other are not noticed here.
            if (!v || !TowerSetup::Check(*v, error)) return std::nullopt;
            o.towerSettings.push_back(*v);
        } else if (a == "--tournament") {
            auto* v = value();
            // The same class reads the stored text again in Configure, which relies on this check
            // having passed.
            if (!v || !TournamentRounds::Check(*v, error)) return std::nullopt;
            o.tournamentSettings.push_back(*v);
        } else if (a == "--match-device-id") {
            auto* v = value();
            if (!v) return std::nullopt;
            // Any text is accepted, an empty one too. The word null is stored as plain text and
            // gets no special treatment at this point.
            o.matchDeviceId = *v;
        } else if (a == "--game-seed") {
            auto* v = value();
            if (!v) return std::nullopt;
            // The lower bound of 1 keeps the value positive, so the cast to unsigned below cannot
            // wrap.
            auto seed = ParseInt(*v, 1, 2147483647);
            if (!seed) {
                error = "--game-seed takes 1 to 2147483647, not '" + *v + "'";
                return std::nullopt;
            }
            o.gameSeed = static_cast<unsigned>(*seed);
        } else if (a == "--bot-skips") {
            auto* v = value();
            if (!v) return std::nullopt;
            // Walks the list comma by comma, so "3,5" adds 3 and then 5. Rounds go straight into
            // the options while later items are still unchecked, which does no harm because a
            // failure discards the whole object.
            std::size_t start = 0;
            while (true) {
                const std::size_t comma = v->find(',', start);
                auto round =
                    ParseInt(v->substr(start, comma == std::string::npos ? std::string::npos : comma - start),
                             1, 1000);
                if (!round) {
                    error = "--bot-skips takes ROUND[,ROUND...] (1 to 1000), not '" + *v + "'";
                    return std::nullopt;
                }
                o.botSkipsRounds.push_back(*round);
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        } else if (a == "--week1") {
            auto* v = value();
            // One message covers both a missing and a bad value, and it replaces the one value()
            // wrote.
            if (!v || !ParseWeek1(*v, o)) {
                error = "--week1 takes eight statuses 0..3 separated by commas, then :SECONDS";
                return std::nullopt;
            }
        } else if (a == "--spin-refusal") {
            auto* v = value();
            if (!v || (*v != "45" && *v != "80")) {
                error = "--spin-refusal takes 45 or 80";
                return std::nullopt;
            }
            // Only "45" or "80" gets this far, so stoi cannot throw.
            o.spinRefusal = std::stoi(*v);
        } else if (a == "--stack") {
            // A closed list matters because DeveloperRoutesAnswered compares the name with
            // PRODUCTION: a misspelt or lower-case name would otherwise switch the developer
            // routes on. The error text below repeats the names and has to be changed along with
            // this array.
            static const char* const STACKS[] = {"PRODUCTION", "PROTO",    "STAGING", "LATEST",
                                                 "SANDBOX",    "PERSONAL", "LOCAL",   "STATIC"};
            auto* v = value();
            if (!v) return std::nullopt;
            bool known = false;
            for (const char* name : STACKS) known = known || *v == name;
            if (!known) {
                error =
                    "--stack takes PRODUCTION, PROTO, STAGING, LATEST, SANDBOX, PERSONAL, LOCAL or STATIC";
                return std::nullopt;
            }
            o.stack = *v;
        } else if (a == "--active-users") {
            auto* v = value();
            // A missing value and a bad number both end up as an empty n and share the message
            // below.
            auto n = v ? ParseInt(*v, 0, 1000000000) : std::nullopt;
            if (!n) {
                error = "--active-users takes a count from 0 to 1000000000";
                return std::nullopt;
            }
            o.activeUsers = *n;
        } else if (a == "--home-events") {
            auto* v = value();
            // The word none is stored like the other three, so an empty list of events is a choice
            // of its own and not the absence of the option.
            if (!v || (*v != "seeded" && *v != "surge" && *v != "tournament" && *v != "none")) {
                error = "--home-events takes seeded, surge, tournament or none";
                return std::nullopt;
            }
            o.homeEvents = *v;
        } else if (a == "--cancel-already-matched") {
            o.cancelAlreadyMatched = true;
        } else if (a == "--game-option") {
            auto* v = value();
            if (!v) return std::nullopt;
            const std::size_t eq = v->find('=');
            // A name is required but a value is not: "=x" and "x" are refused, while "x=" is
            // stored with an empty value. The name itself is not checked against any list.
            if (eq == 0 || eq == std::string::npos) {
                error = "--game-option takes NAME=VALUE, not '" + *v + "'";
                return std::nullopt;
            }
            o.gameOptions.emplace_back(v->substr(0, eq), v->substr(eq + 1));
        } else if (a == "--delay" || a == "--delay-reply") {
            auto* v = value();
            if (!v) return std::nullopt;
            DelayRule rule;
            // The two options differ in this flag alone; the rest of the rule is parsed alike.
            rule.afterHandling = a == "--delay-reply";
            std::string rest;
            if (!pathAndRest(*v, rule.path, rest)) return std::nullopt;
            const std::size_t comma = rest.find(',');
            // The delay runs from zero to ten minutes. "/startup=1500,3" becomes a rule of 1500
            // milliseconds with count 3.
            auto ms = ParseInt(rest.substr(0, comma), 0, 600000);
            if (!ms) {
                error = a + " takes a number of milliseconds from 0 to 600000, not '" + *v + "'";
                return std::nullopt;
            }
            rule.milliseconds = *ms;
            if (comma != std::string::npos) {
                auto count = ParseInt(rest.substr(comma + 1), 1, 1000000);
                if (!count) {
                    error = a + " takes a positive COUNT, not '" + *v + "'";
                    return std::nullopt;
                }
                rule.count = *count;
            }
            o.delays.push_back(rule);
        } else {
            // Reached by anything not matched above, including a plain word, since no option-less
            // arguments are taken.
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

// The text is kept by hand, so an option added to Parse needs its entry here. The data folder and
// server version are filled in by calls, but other defaults, such as 10000,5000 for the timers or
// 3600 for access tokens, are literal and must follow the initial values in the struct.
std::string ServerOptions::Usage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "A local game server on 127.0.0.1 with an in-memory world seeded from JSON files.\n"
           "  --port N                 port to listen on; 0 (the default) picks a free one.\n"
           "                           The first line on stdout is \"listening on 127.0.0.1:PORT\"\n"
           "  --data DIR               folder of the seed files (default: " +
           DefaultDataDir() +
           ")\n"
           "  --api-version PREFIX     API version prefix of every path (default: /v1)\n"
           "  --token TOKEN            access token of the signed-in player (default: world.json's)\n"
           "  --no-session             the player has no session: session start answers 401\n"
           "                           UserNotFound until the player registers, and the identity\n"
           "                           double has no signed-up player\n"
           "  --new-player             the player is new: admitted but not yet activated (a user\n"
           "                           name to choose), the intro not played; also set by\n"
           "                           QUORVEL_LOCAL_NEW_PLAYER=1 in the environment\n"
           "  --sms-code CODE          the identity double's SMS code (default: a new code for each\n"
           "                           sign-in, printed to the log)\n"
           "  --access-token-seconds N lifetime of the identity double's access tokens (default 3600)\n"
           "  --client-min-version V   lowest client version accepted (default: 0.1.0)\n"
           "  --server-version V       this server's version (default: " +
           DefaultServerVersion() +
           ")\n"
           "  --fail PATH=STATUS[,COUNT]\n"
           "                           answer PATH with STATUS (0: close the connection without\n"
           "                           an answer), COUNT times or always; may be repeated. The\n"
           "                           identity double's calls are /idp/SignUp, /idp/InitiateAuth,\n"
           "                           /idp/RespondToAuthChallenge, /idp/RevokeToken, /idp/jwks,\n"
           "                           /idp/oauth2/authorize and /idp/oauth2/token\n"
           "  --garble PATH=MODE[:FIELD][,COUNT]\n"
           "                           answer PATH (or * for every path) with a hostile body:\n"
           "                           cut, notjson, wrongtype, missing, negative, huge, long,\n"
           "                           markup or control (see README.md); may be repeated\n"
           "  --delay PATH=MS[,COUNT]  hold answers to PATH for MS milliseconds, COUNT times or\n"
           "                           always; may be repeated\n"
           "  --delay-reply PATH=MS[,COUNT]\n"
           "                           handle requests to PATH at once, then hold their answers\n"
           "                           for MS milliseconds, COUNT times or always; may be repeated\n"
           "  --round-timer MAIN_MS[,ALERT_MS]\n"
           "                           a live round's main and alert timers (default 10000,5000);\n"
           "                           a round not answered when both have run out ends the match\n"
           "  --malformed-record no-data|null-player\n"
           "                           serve every game record without \"data\", or with a null\n"
           "                           player\n"
           "  --game-seed N            the seed of the first match's bot and game (default 7)\n"
           "  --bot-skips ROUND[,ROUND...]\n"
           "                           the bot never answers these rounds of any match\n"
           "  --game-option NAME=VALUE a game's own setting (see tools/localserver/README.md);\n"
           "                           may be repeated\n"
           "  --week1 S,S,...[:SECONDS] the player's first-week statuses (0..3) and day length\n"
           "  --spin-refusal 45|80     refuse every spin (45) or a mega spin below its rank (80)\n"
           "  --tower NAME=VALUE         the tower's test settings (TowerSetup.h)\n"
           "  --tournament NAME=VALUE    the tournament rounds' settings (TournamentRounds.h)\n"
           "  --active-users N         the active-player count (default: appservices.json's)\n"
           "  --home-events seeded|surge|tournament|none  the home list's events\n"
           "  --cancel-already-matched a matchmaking session's cancel_match answers 73\n"
           "  --matchmaking STATUS[:RECORDS],...\n"
           "                           the statuses of a matchmaking session, each shown in that\n"
           "                           many user records (default waiting_opponent:2,confirmed:2,\n"
           "                           playing)\n"
           "  --match-device-id TEXT|null\n"
           "                           every matchmaking session's deviceId (default: the\n"
           "                           requester's X-QV-Device-Id, or null)\n"
           "  --stack NAME             the server stack this server stands for (default PRODUCTION);\n"
           "                           on any other the developer routes answer (/users/set_balance,\n"
           "                           /users/set_xp, /games/request_levels, ...)\n"
           "  --help                   show this text\n";
}

}  // namespace Quorvel::LocalServer
