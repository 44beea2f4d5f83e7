// End to end in a real window under Xvfb: the `quorvel` binary on the LOCAL
// stack with the real sign-in service, against `quorvel-localserver` and its
// identity double. The X server's own mouse and keyboard (xdotool) sign a new
// player up by phone from the landing page; the sign-up gives the player the
// first-time guide, and the same mouse follows it: its tooltips' buttons, the
// arrow over PLAY, the charges of the first tutorial match on the built-in
// mock data and the summary's button, the bottom bar's Tower, level 2 and its
// PLAY, the charges of the second tutorial match and its summary's button,
// until the guide tells the server it is complete. With QUORVEL_FTUE_SHOTS set the last frame is kept there.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"

using namespace Quorvel::TestSupport;
namespace fs = std::filesystem;
namespace json = boost::json;

namespace {

using Point = WindowPoint;
constexpr Point GET_STARTED{270, 637}, CONTINUE{270, 780}, USE_PHONE{270, 650};
constexpr Point PHONE_FIELD{270, 380}, NEXT{270, 580}, CODE_FIELD{270, 354}, AGREE{270, 630};

// Types `text` into the field at `field`, then presses `submit`.
void Submit(Point field, const std::string& text, Point submit) {
    ClickWindowAt(field);
    TypeInWindow(text);
    ClickWindowAt(submit);
}

// What the player taps once the guide shows a step: its tooltip's button or
// the target under its arrow.
struct GuideTap {
    const char* step;
    Point at;
};
const std::vector<GuideTap> GUIDE_TAPS{
    {"Intro", {270, 431}},            // LET'S GO
    {"Play", {270, 677}},             // the arrow over PLAY
    {"Match-1-search", {270, 719}},   // OK
    {"Match-1", {399, 863}},          // the 6
    {"Match-1-round-2", {204, 863}},  // the 3
    {"Match-1-round-3", {464, 863}},  // the 7
    {"Summary", {270, 770}},          // the arrow over BACK TO HOME
    {"Tower", {162, 912}},            // the bottom bar's Tower
    {"Tower-level", {270, 697}},      // level 2 of the ladder
    {"Tower-play", {270, 635}},       // its PLAY
    {"Match-2-search", {270, 719}},   // OK
    {"Match-2", {399, 863}},          // the 6
    {"Match-2-round-2", {139, 863}},  // the 2
    {"Match-2-round-3", {334, 863}},  // the 5
    {"Match-2-round-4", {74, 863}},   // the 1
    {"Match-2-round-5", {464, 863}},  // the 7
    {"Summary-2", {270, 770}},        // the arrow over BACK TO HOME
    {"Outro", {270, 431}},            // DONE
};

class FtueEndToEndTest : public RealWindowTest {};

}  // namespace

TEST_F(FtueEndToEndTest, ANewPlayerSignsUpAndFollowsTheGuideByClicksInTheRealWindow) {
    ScratchDir root("e2e-ftue");
    fs::copy(LocalServerProcess::DataDir(), root / "server", fs::copy_options::recursive);
    {
        auto player = json::parse(ReadFile(root / "server" / "player.json")).as_object();
        player["inviteData"].as_object()["status"] = "playing";
        player["profile"].as_object()["onboardingPrefs"] = json::object{{"newAcctIntro", false}};
        std::ofstream(root / "server" / "player.json", std::ios::trunc) << json::serialize(player);
    }
    LocalServerOptions serverOptions;
    serverOptions.dataDir = (root / "server").string();
    serverOptions.logFile = (root / "served.txt").string();
    serverOptions.extraArgs = {"--stack", "LOCAL", "--sms-code", "424242"};
    LocalServerProcess server(serverOptions);

    const fs::path data = root / "data";
    fs::create_directories(data);
    const fs::path assets = AssetsWithTheIdentityDouble(server.Host(), root / "assets");
    const char* shots = std::getenv("QUORVEL_FTUE_SHOTS");
    const std::string shot = (shots ? fs::path(shots) : root.Path()) / "e2e-ftue-last.png";
    const std::string cmd =
        "QUORVEL_ASSETS='" + assets.string() + "' " +
        ClientCommand(data, server.Host(), "--run-for 200 --screenshot '" + shot + "'", true);
    std::string output;
    int status = -1, signUp = 0;
    std::size_t tapped = 0;
    if (FILE* p = ::popen((cmd + " 2>&1").c_str(), "r")) {
        std::array<char, 4096> line{};
        while (std::fgets(line.data(), line.size(), p)) {
            output += line.data();
            auto seen = [&](const std::string& marker) { return output.find(marker) != std::string::npos; };
            auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(900)); };
            if (signUp == 0 && seen("Scene activated: LandingPage")) {
                settle();
                ClickWindowAt(GET_STARTED);
                signUp = 1;
            } else if (signUp == 1 && seen("Presenting Quorvel.Shell.SignIn.InstructionsScreen")) {
                settle();
                ClickWindowAt(CONTINUE);
                signUp = 2;
            } else if (signUp == 2 && seen("Presenting Quorvel.Shell.SignIn.MultiSignUpScreen")) {
                settle();
                ClickWindowAt(USE_PHONE);
                signUp = 3;
            } else if (signUp == 3 && seen("Presenting Quorvel.Shell.SignIn.SignUpScreen")) {
                settle();
                Submit(PHONE_FIELD, "5555550177", NEXT);
                signUp = 4;
            } else if (signUp == 4 && seen("Presenting Quorvel.Shell.SignIn.ConfirmScreen")) {
                settle();
                Submit(CODE_FIELD, "424242", AGREE);
                signUp = 5;
            } else if (signUp == 5 && tapped < GUIDE_TAPS.size() &&
                       seen(std::string("The guide shows its step ") + GUIDE_TAPS[tapped].step + "\n")) {
                // The scrim's fade, the spotlight's tween and the arrow settle.
                settle();
                ClickWindowAt(GUIDE_TAPS[tapped].at);
                ++tapped;
            }
        }
        const int rc = ::pclose(p);
        status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    EXPECT_EQ(signUp, 5) << output;
    EXPECT_EQ(tapped, GUIDE_TAPS.size()) << output;
    EXPECT_EQ(status, 0) << output;
    EXPECT_TRUE(fs::exists(shot)) << shot;
    // One completion reached the server, which has the intro played now.
    const std::string served = ReadFile(root / "served.txt");
    EXPECT_EQ(Occurrences(served, "POST /v1/users/ftue_complete"), 1) << served;
    EXPECT_EQ(output.find("Exception in game"), std::string::npos) << output;
    // Neither the number nor the code reaches the client's output.
    EXPECT_EQ(output.find("5555550177"), std::string::npos);
    EXPECT_EQ(output.find("424242"), std::string::npos);
}
