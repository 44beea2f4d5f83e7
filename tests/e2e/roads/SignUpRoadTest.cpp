// The sign-up of a brand-new player as README.md tells it: its commands are
// read from the README and run as written (the assets copy, the settings
// edit, the environment of scripts/run), with two stand-ins for what a test
// cannot do: the client and the server are the ci build's, started as
// scripts/run starts them, and the server listens on a free port, so the
// identity double's address is moved with it, as the README says to. The
// road goes from the landing page through GET STARTED, the phone sign-up
// with the code from the server's log and the activation to the first-time
// guide's first step. Beside it, the road of a sign-up whose session start
// the server refuses: the player is told, and is back where they can sign
// in again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/roads/RoadSteps.h"
#include "e2e/roads/ScriptedPlayer.h"
#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"

using Quorvel::Roads::PlayerOptions;
using Quorvel::Roads::ScriptedPlayer;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The commands of the README's indented block under the bullet that starts
// with `bullet`, continued lines joined.
std::vector<std::string> ReadmeCommands(const std::string& bullet) {
    std::istringstream readme(ReadText(fs::path(QUORVEL_SOURCE_DIR) / "README.md"));
    std::vector<std::string> commands;
    bool inBullet = false, inBlock = false, continued = false;
    for (std::string line; std::getline(readme, line);) {
        if (!inBullet) {
            inBullet = line.find(bullet) != std::string::npos;
            continue;
        }
        const bool code = line.rfind("      ", 0) == 0 && line.find_first_not_of(' ') != std::string::npos;
        if (!code) {
            if (inBlock) break;
            continue;
        }
        inBlock = true;
        std::string command = line.substr(line.find_first_not_of(' '));
        const bool goesOn = !command.empty() && command.back() == '\\';
        if (goesOn) command.pop_back();
        if (continued)
            commands.back() += command;
        else
            commands.push_back(command);
        continued = goesOn;
    }
    return commands;
}

// The README's sign-up commands run as written from the repository's top,
// the assets copy in `assets` instead of /tmp/qv-assets; the environment its
// last line gives scripts/run.
std::map<std::string, std::string> RunTheReadmeSignUp(const fs::path& assets) {
    const auto commands = ReadmeCommands("**Sign up or log in through the local identity double.**");
    EXPECT_GE(commands.size(), 3u) << "the README's sign-up has lost its commands";
    if (commands.empty()) return {};
    std::map<std::string, std::string> env;
    for (std::size_t i = 0; i + 1 < commands.size(); ++i) {
        const std::string command = ReplaceAll(commands[i], "/tmp/qv-assets", assets.string());
        const std::string shell = "cd '" + std::string(QUORVEL_SOURCE_DIR) + "' && " + command;
        EXPECT_EQ(std::system(shell.c_str()), 0) << "the README's command failed: " << commands[i];
    }
    // The last: NAME=VALUE ... scripts/run
    std::istringstream last(commands.back());
    std::string word, program;
    while (last >> word) {
        const auto eq = word.find('=');
        if (eq == std::string::npos) {
            program = word;
            break;
        }
        env[word.substr(0, eq)] = ReplaceAll(word.substr(eq + 1), "/tmp/qv-assets", assets.string());
    }
    EXPECT_EQ(program, "scripts/run") << commands.back();
    return env;
}

// The SMS code the identity double printed last in the server's log.
std::string SmsCodeFrom(const fs::path& serverLog) {
    const std::string marker = "identity double: SMS code ";
    std::string code;
    const bool found = Quorvel::TestSupport::WaitFor(
        [&] {
            const std::string log = ReadText(serverLog);
            const auto at = log.rfind(marker);
            if (at == std::string::npos) return false;
            code = log.substr(at + marker.size(), 6);
            return code.size() == 6;
        },
        20s, 100ms);
    EXPECT_TRUE(found) << "the server's log names no SMS code:\n" << ReadText(serverLog);
    return code;
}

// From the landing page's GET STARTED to the SMS code's AGREE & CONTINUE.
void SignUpByPhone(ScriptedPlayer& player, const fs::path& serverLog, const std::string& phone,
                   const std::string& phoneShown) {
    player.Step("the landing page");
    player.WaitForScene("LandingPage", 60s);
    player.TapText("GET STARTED");
    player.Step("the instructions");
    player.WaitForText("How it works");
    player.TapText("CONTINUE");
    player.Step("the sign-up options");
    player.TapText("USE PHONE NUMBER");
    player.Step("the phone number");
    player.TapText("+1 (");
    player.Type(phone);
    player.WaitForText(phoneShown);
    player.TapText("NEXT");
    player.Step("the SMS code");
    player.WaitForText("Check your texts!");
    const std::string code = SmsCodeFrom(serverLog);
    player.Type(code);
    player.WaitForText(code);
    player.TapText("AGREE & CONTINUE");
}

}  // namespace

TEST(SignUpRoadTest, TheReadmesSignUpLeadsABrandNewPlayerThroughTheActivationToTheGuidesFirstStep) {
    const fs::path out(ROADS_OUTPUT_DIR);
    const fs::path assets = out / "readme-sign-up-assets";
    fs::remove_all(assets);
    fs::create_directories(out);
    auto env = RunTheReadmeSignUp(assets);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(env.count("QUORVEL_ASSETS"), 1u) << "the README points the client at no assets copy";

    LocalServerOptions serverOptions;
    const fs::path serverLog = Quorvel::Roads::LogServedTo(serverOptions, "readme-sign-up-server.log");
    serverOptions.extraArgs = {"--stack", "LOCAL"};  // as scripts/run starts it
    for (const auto& [name, value] : env)
        if (name != "QUORVEL_ASSETS") serverOptions.env[name] = value;
    LocalServerProcess server(serverOptions);
    // The README: the double's port is in IdentityProviderUrl; moved with the server.
    const fs::path config = assets / "AppConfig" / "local" / "ConfigData-local.json";
    const std::string settings = ReplaceAll(ReadText(config), "http://127.0.0.1:8787", server.Host());
    ASSERT_NE(settings.find("\"FakeServer\": false"), std::string::npos) << settings;
    std::ofstream(config, std::ios::trunc) << settings;

    PlayerOptions options;
    options.road = "readme-sign-up";
    options.assets = env["QUORVEL_ASSETS"];
    ScriptedPlayer player(server, options);
    SignUpByPhone(player, serverLog, "5555550177", "(555) 555-0177");
    player.Step("the activation");
    player.WaitForText("INVITED BY FRIEND?", 30s);
    player.TapObject("Username");
    player.Type("fresh_1");
    player.WaitForText("fresh_1");
    player.TapObject("Submit");
    player.Step("the guide's welcome");
    player.WaitForScene("Shell", 60s);
    player.WaitForText("LET'S GO", 30s);
    player.Shot("the guide's welcome");
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}

TEST(SignUpRoadTest, ASessionStartRefusedAfterTheSignUpIsToldAndLeavesThePlayerAtTheSignUpOptions) {
    LocalServerOptions serverOptions;
    const fs::path serverLog = Quorvel::Roads::LogServedTo(serverOptions, "refused-session-server.log");
    serverOptions.noSession = true;  // session start answers 401 UserNotFound
    LocalServerProcess server(serverOptions);
    PlayerOptions options;
    options.road = "refused-session";
    options.assets = Quorvel::Roads::AssetsWithTheIdentityDouble(server, options.road);
    ScriptedPlayer player(server, options);
    SignUpByPhone(player, serverLog, "5555550188", "(555) 555-0188");

    player.Step("the refusal told");
    player.WaitForText("User Not Found", 30s);
    player.WaitForText("Please try again later.");
    player.Shot("the refusal");
    player.TapText("OK");
    player.Step("back at the sign-up options");
    player.WaitForTextGone("User Not Found");
    player.WaitForScreen("MultiSignUpScreen");
    // The way on is open: the phone sign-up takes a tap again.
    player.TapText("USE PHONE NUMBER");
    player.WaitForScreen("SignUpScreen");
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}
