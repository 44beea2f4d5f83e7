#pragma once
// Options of the `quorvel` executable.

#include <optional>
#include <string>
#include <vector>

namespace Quorvel::App {

struct CommandLineOptions {
    bool headless = false;
    std::optional<double> runForSeconds;
    std::optional<long> frames;
    std::string screenshotPath;
    std::string stack;
    std::string deepLink;
    std::string pushFile;
    bool gallery = false;  // show the widget gallery instead of the app
    // "live" or "challenge": start a template-game match against the server's bot once signed in.
    std::string templateMatch;
    // The game of that match (a GameTypes name).
    std::string matchGame = "TemplateGame";
    // With templateMatch: tap for the player and play matches back to back
    // for this many seconds (a developer's soak), then stay idle.
    std::optional<double> autoplaySeconds;
    // Once in the shell, open this bottom-bar screen (the shell has no bottom bar yet).
    std::string openTab;
    // A test's control socket (TestControl.h); empty: none.
    std::string testControl;
    bool help = false;

    // Parses argv (without the program name). Returns nothing and sets
    // `error` when an option is unknown, lacks its value or has a bad one.
    static std::optional<CommandLineOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage(const std::string& program);
};

}  // namespace Quorvel::App
