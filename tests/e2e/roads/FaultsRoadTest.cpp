// The faults a player meets, walked by a scripted player (ScriptedPlayer.h)
// through the shipped client: the server gone in the middle of a match, the
// server refusing start-up for a while, no server at start-up, and a login
// that runs out while the player is in the shell.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/roads/RoadSteps.h"
#include "e2e/roads/ScriptedPlayer.h"
#include "support/LocalServerProcess.h"

using namespace Quorvel::Roads;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using namespace std::chrono_literals;

namespace {

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The server stops as the match begins: the game's events go unanswered, it
// tries to recover, gives the match up, and shows
// the network page, where the back key changes nothing; the client exits
// cleanly afterwards (the game scene's teardown is checked by the sanitizers).
TEST(FaultsRoadTest, TheServerStoppedMidMatchRecoversThenShowsTheNetworkPage) {
    LocalServerOptions o = Server({"--matchmaking", "playing"});
    o.dataDir = EveryGameUnlocked(std::filesystem::path(ROADS_OUTPUT_DIR) / "server-stopped-seed", 350);
    LocalServerProcess server(o);
    PlayerOptions options;
    options.road = "server-stopped-mid-match";
    ScriptedPlayer player(server, options);
    player.Step("reach the shell");
    player.WaitForScene("Shell", 60s);
    player.WaitForScreen("HomeScreen");
    player.Step("play");
    player.TapObject("PlayButton");
    player.Step("the game");
    player.WaitForScene("Game", 60s);
    player.Shot("the game loading");
    // The match has begun; its first events find no server.
    player.Step("the server stops");
    EXPECT_EQ(server.Stop(), 0);
    player.Step("the network page");
    player.WaitForScene("ErrorPage", 90s);
    player.WaitForText("Network unavailable");
    player.Shot("the network page");
    EXPECT_NE(player.Log().find("Recovery Attempt"), std::string::npos) << "the game did not try to recover";
    player.Step("the back key on the network page");
    BackStays(player);
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}

// Start-up is answered 503 for a while (the app data and the session once
// each, as many as their attempts allow): the client retries and reaches the
// shell, whose bars show the server's account.
TEST(FaultsRoadTest, TheServerAnswering503OnStartUpIsRetriedThenTheShell) {
    LocalServerProcess server(Server({"--fail", "/startup=503,1", "--fail", "/users/session_start=503,1"}));
    PlayerOptions options;
    options.road = "503-on-start-up";
    ScriptedPlayer player(server, options);
    player.Step("the shell after the retries");
    player.WaitForScene("Shell", 90s);
    player.WaitForScreen("HomeScreen");
    player.Shot("the shell");
    const std::string log = player.Log();
    EXPECT_GE(Count(log, "Retrying request"), 2) << "the start-up's two requests were each refused once:\n" << log;
    EXPECT_EQ(log.find("Scene activated: ErrorPage"), std::string::npos) << log;
    player.Step("the bars");
    ExpectBarsAsTheServerSays(player, server);
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}

// Start-up finds no server at all: the network page, where the back key
// changes nothing; once the server is back, RETRY starts again into the
// shell.
TEST(FaultsRoadTest, NoServerOnStartUpShowsTheNetworkPageWhoseRetryReachesTheShell) {
    std::optional<LocalServerProcess> server(std::in_place);
    const int port = server->Port();
    EXPECT_EQ(server->Stop(), 0);
    PlayerOptions options;
    options.road = "no-server-on-start-up";
    ScriptedPlayer player(*server, options);
    player.Step("the network page");
    player.WaitForScene("ErrorPage", 60s);
    player.WaitForText("Network unavailable");
    BackStays(player);
    player.Step("the server is back");
    server.emplace(Server({"--port", std::to_string(port)}));
    ASSERT_EQ(server->Port(), port);
    player.Step("retry");
    player.TapText("RETRY");
    player.Step("the shell after the retry");
    player.WaitForScene("Shell", 60s);
    player.WaitForScreen("HomeScreen");
    ExpectBarsAsTheServerSays(player, *server);
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}

// The login runs out while the player is in the shell: the identity double
// that issued it is gone (the server restarted with a new one), so the
// refresh the access token is due for is refused. The client says "Login
// Required" and, once the player closes it, shows the sign-in.
TEST(FaultsRoadTest, ALoginExpiredMidSessionSaysLoginRequiredThenTheSignIn) {
    // A token's refresh falls due 30 s before it runs out: 10 s after each sign-in.
    const std::vector<std::string> args = {"--sms-code", "246810", "--access-token-seconds", "40"};
    std::optional<LocalServerProcess> server(std::in_place, Server(args));
    const int port = server->Port();
    PlayerOptions options;
    options.road = "login-expired";
    options.assets = AssetsWithTheIdentityDouble(*server, options.road);
    ScriptedPlayer player(*server, options);
    LogInWithThePhone(player, "246810", false);
    player.Shot("signed in");
    player.Step("the login's issuer restarts, knowing nothing of it");
    EXPECT_EQ(server->Stop(), 0);
    std::vector<std::string> again = args;
    again.insert(again.end(), {"--port", std::to_string(port)});
    server.emplace(Server(again));
    ASSERT_EQ(server->Port(), port);
    // Past the refresh's due time, the player opens another tab: its request
    // first asks for a refresh, which is refused.
    std::this_thread::sleep_for(11s);
    player.Step("a tab's request once the refresh is due");
    player.TapText("Goals");
    player.Step("the login required alert");
    player.WaitForText("Login Required", 30s);
    player.WaitForText("Your login has expired. Please log in again.");
    player.Shot("login required");
    EXPECT_EQ(player.Log().find("Auth Error"), std::string::npos) << player.Log();
    player.Step("the alert closed");
    player.TapText("OK");
    player.WaitForScene("SignUpOrLogIn", 30s);
    player.WaitForTextGone("Login Required", 10s);
    player.WaitForText("USE PHONE NUMBER");
    player.Shot("the sign-in");
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}

}  // namespace
