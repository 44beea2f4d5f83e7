/*
 * Turns the program's arguments into one filled-in options struct and holds the help text. Parse
 * walks the list once, left to right, and gives up at the first argument it cannot use, leaving
 * the reason in `error`. Options with a value fetch it through one lambda that also moves the loop
 * on. A last check after the loop covers options that depend on each other.
 */
#include "app/CommandLineOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace Quorvel::App {

// Options assign their fields directly, so the last of a repeated option counts, and an empty list
// gives the defaults. --help only sets a flag: a bad option after it still fails the whole parse.
std::optional<CommandLineOptions> CommandLineOptions::Parse(const std::vector<std::string>& args,
                                                            std::string& error) {
    CommandLineOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Returns the argument after the current one and moves `i` onto it, so the loop's own ++i
        // steps past the value: for --frames 10 --gallery, `i` goes from 0 to 1 here and the next
        // round starts at 2.
        auto value = [&](const char* name) -> const std::string* {
            // Anything starting with two dashes counts as the next option, so --screenshot
            // --headless reports a missing value. A single dash passes, which leaves -5 to the
            // option's own range check.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--gallery") {
            o.gallery = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--run-for") {
            auto* v = value("--run-for");
            if (!v) return std::nullopt;
            char* end = nullptr;
            double s = std::strtod(v->c_str(), &end);
            // An `end` still at the start means no number was read; one short of the terminator
            // means text is left over, as in 5s. strtod also reads inf and nan, which isfinite
            // refuses. 0 is allowed.
            if (end == v->c_str() || *end != '\0' || !std::isfinite(s) || s < 0) {
                error = "--run-for takes a number of seconds, not '" + *v + "'";
                return std::nullopt;
            }
            o.runForSeconds = s;
        } else if (a == "--frames") {
            auto* v = value("--frames");
            if (!v) return std::nullopt;
            char* end = nullptr;
            long n = std::strtol(v->c_str(), &end, 10);
            // strtol stops at the point of 10.5, so a fraction is refused as left-over text.
            if (end == v->c_str() || *end != '\0' || n <= 0) {
                error = "--frames takes a positive whole number, not '" + *v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--screenshot") {
            auto* v = value("--screenshot");
            if (!v) return std::nullopt;
            o.screenshotPath = *v;
        } else if (a == "--stack") {
            auto* v = value("--stack");
            if (!v) return std::nullopt;
            // Not checked here: ClientHost::Run looks the name up and exits with status 2 when it
            // is unknown.
            o.stack = *v;
        } else if (a == "--deeplink") {
            auto* v = value("--deeplink");
            if (!v) return std::nullopt;
            o.deepLink = *v;
        } else if (a == "--push") {
            auto* v = value("--push");
            if (!v) return std::nullopt;
            o.pushFile = *v;
        } else if (a == "--open-tab") {
            auto* v = value("--open-tab");
            if (!v) return std::nullopt;
            o.openTab = *v;
        } else if (a == "--test-control") {
            auto* v = value("--test-control");
            if (!v) return std::nullopt;
            o.testControl = *v;
        } else if (a == "--template-match") {
            auto* v = value("--template-match");
            if (!v) return std::nullopt;
            // Run takes every kind but challenge as live, so a misspelt one has to be stopped
            // here.
            if (*v != "live" && *v != "challenge") {
                error = "--template-match takes live or challenge, not '" + *v + "'";
                return std::nullopt;
            }
            o.templateMatch = *v;
        } else if (a == "--match-game") {
            auto* v = value("--match-game");
            if (!v) return std::nullopt;
            static const char* const GAMES[] = {"TemplateGame", "MagnetGame", "AsteroidGame", "OmbritGame",
                                                "ShootingGalleryGame"};
            // The match is exact, case included. The same names stand in the message below and in
            // Usage; keep the three in step.
            if (std::find(std::begin(GAMES), std::end(GAMES), *v) == std::end(GAMES)) {
                error =
                    "--match-game takes TemplateGame, MagnetGame, AsteroidGame, OmbritGame or "
                    "ShootingGalleryGame, not '" +
                    *v + "'";
                return std::nullopt;
            }
            o.matchGame = *v;
        } else if (a == "--autoplay") {
            auto* v = value("--autoplay");
            if (!v) return std::nullopt;
            char* end = nullptr;
            double s = std::strtod(v->c_str(), &end);
            // Unlike --run-for, 0 is refused here.
            if (end == v->c_str() || *end != '\0' || !std::isfinite(s) || s <= 0) {
                error = "--autoplay takes a number of seconds, not '" + *v + "'";
                return std::nullopt;
            }
            o.autoplaySeconds = s;
        } else {
            // Stray words end up here too, since a value is consumed together with its option.
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop so that the options may come in any order. matchGame starts as
    // TemplateGame, so --autoplay 60 --template-match live passes, while adding --match-game
    // MagnetGame fails.
    if (o.autoplaySeconds && (o.templateMatch.empty() || o.matchGame != "TemplateGame")) {
        error =
            "--autoplay plays template-game matches: it needs --template-match (and no other --match-game)";
        return std::nullopt;
    }
    return o;
}

// Written by hand, not derived from Parse: a new option or game name has to be added in both.
std::string CommandLineOptions::Usage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "  --headless           run without a window (frames still paced on the real clock)\n"
           "  --run-for SECONDS    quit after this many seconds\n"
           "  --frames N           quit after N frames\n"
           "  --screenshot FILE    save the last frame as a PNG file when quitting\n"
           "  --stack NAME         server stack to use (PRODUCTION, PROTO, STAGING, LATEST, SANDBOX,\n"
           "                       PERSONAL, LOCAL, STATIC)\n"
           "  --deeplink URL       start as if opened through this link\n"
           "  --push FILE          deliver the push messages of this JSON file\n"
           "  --gallery            show the widget gallery (a developer page) instead of the app\n"
           "  --open-tab KEY       once in the shell, open the bottom bar's screen KEY\n"
           "                       (LeaderboardScreen, MatchupsScreen, ...)\n"
           "  --template-match KIND  once signed in, play a template-game match (live or challenge)\n"
           "                       against the server's bot\n"
           "  --match-game NAME    the game --template-match plays (TemplateGame, MagnetGame,\n"
           "                       AsteroidGame, OmbritGame, ShootingGalleryGame; default TemplateGame)\n"
           "  --autoplay SECONDS   with --template-match: tap for the player and play matches back to\n"
           "                       back for that long, then stay idle (a developer's soak)\n"
           "  --test-control PATH  answer a scripted player's requests on the Unix socket PATH\n"
           "                       (tests only: what is on screen, taps, keys, typing, screenshots)\n"
           "  --help               show this text\n"
           "Environment:\n"
           "  QUORVEL_ASSETS       the assets folder (default: assets next to the executable)\n"
           "  QUORVEL_DATA_DIR     preferences, the log quorvel.log, the app-data backup, crash reports\n"
           "                       in crash-reports/ (default: $XDG_DATA_HOME/quorvel)\n"
           "  QUORVEL_SERVER_HOST_URL  a developer setting that points the stack at another host, such\n"
           "                       as the local server on a port chosen at run time\n"
           "  QUORVEL_SAFE_AREA    \"top,bottom,left,right\" insets to simulate a phone's safe area\n";
}

}  // namespace Quorvel::App
