// End to end in a real window under Xvfb: the `quorvel` binary on the LOCAL
// stack with the real sign-in service, against `quorvel-localserver` as the
// LOCAL stack and its identity double. The X server's own mouse and keyboard
// (xdotool) open the test scene from the landing page, sign in, ask for a
// bots-only magnet match, enter it, come back when the server ends it, set
// the balance and the XP, and quit, which saves the last frame (with
// QUORVEL_TESTSCENE_SHOTS set, into that folder).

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

#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"

using namespace Quorvel::TestSupport;
namespace fs = std::filesystem;
namespace json = boost::json;

namespace {

using Point = WindowPoint;
constexpr Point TEST_SCENE_BUTTON{270, 850};
constexpr Point PHONE_FIELD{185, 355}, LOGIN{435, 355}, CODE_FIELD{185, 425};
constexpr Point GAME_DROPDOWN{185, 495}, MAGNET_ITEM{185, 595}, BOTS_ONLY{380, 495};
constexpr Point REQUEST_LEVEL{147, 565}, PLAY{392, 565};
constexpr Point PENNIES_FIELD{185, 645}, SET_BALANCE{435, 645}, XP_FIELD{185, 715}, SET_XP{435, 715};
constexpr Point QUIT{435, 790};

class TestSceneEndToEndTest : public RealWindowTest {};

}  // namespace

TEST_F(TestSceneEndToEndTest, TheTestSceneIsDrivenByClicksAndKeysInTheRealWindow) {
    LocalServerOptions serverOptions;
    serverOptions.extraArgs = {"--stack", "LOCAL", "--sms-code", "424242", "--round-timer", "1500,1000"};
    LocalServerProcess server(serverOptions);

    ScratchDir root("e2e-testscene");
    const fs::path data = root / "data";
    fs::create_directories(data);
    const fs::path assets = AssetsWithTheIdentityDouble(server.Host(), root / "assets");
    const char* shots = std::getenv("QUORVEL_TESTSCENE_SHOTS");
    const std::string shot = (shots ? fs::path(shots) : root.Path()) / "e2e-test-scene.png";
    // The client, in a real window, on the copied settings.
    const std::string cmd = "QUORVEL_ASSETS='" + assets.string() + "' " +
                            ClientCommand(data, server.Host(), "--run-for 120 --screenshot '" + shot + "'", true);
    std::string output;
    int status = -1, step = 0;
    if (FILE* p = ::popen((cmd + " 2>&1").c_str(), "r")) {
        std::array<char, 4096> line{};
        while (std::fgets(line.data(), line.size(), p)) {
            const std::string text(line.data());
            output += text;
            auto seen = [&](const char* marker, int times = 1) { return Occurrences(output, marker) >= times; };
            if (step == 0 && seen("Scene activated: LandingPage")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(800));
                ClickWindowAt(TEST_SCENE_BUTTON);
                step = 1;
            } else if (step == 1 && seen("Test scene: Waiting Request")) {
                ClickWindowAt(PHONE_FIELD);
                TypeInWindow("+15555550100");
                ClickWindowAt(LOGIN);
                step = 2;
            } else if (step == 2 && seen("Test scene: OTP code sent")) {
                ClickWindowAt(CODE_FIELD);
                TypeInWindow("424242");
                ClickWindowAt(GAME_DROPDOWN);
                ClickWindowAt(MAGNET_ITEM);
                ClickWindowAt(BOTS_ONLY);
                ClickWindowAt(REQUEST_LEVEL);
                step = 3;
            } else if (step == 3 && seen("Test scene: Ready to play Game!")) {
                ClickWindowAt(PLAY);
                step = 4;
            } else if (step == 4 && seen("Scene activated: TestGameScene", 2) && seen("Test scene: Waiting Request", 2)) {
                ClickWindowAt(PENNIES_FIELD);
                TypeInWindow("2500");
                ClickWindowAt(SET_BALANCE);
                step = 5;
            } else if (step == 5 && seen("Test scene: Successfully set balance")) {
                ClickWindowAt(XP_FIELD);
                TypeInWindow("420");
                ClickWindowAt(SET_XP);
                step = 6;
            } else if (step == 6 && seen("Test scene: Successfully set xp")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                ClickWindowAt(QUIT);
                step = 7;
            }
        }
        const int rc = ::pclose(p);
        status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    EXPECT_EQ(step, 7) << output;
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("MagnetGame was loaded"), std::string::npos) << output;
    EXPECT_TRUE(fs::exists(shot)) << shot;
    // The server holds what the scene set.
    const std::string body = CommandOutput("curl -s -H 'Authorization: Bearer " + LocalServerProcess::SeedToken() +
                                           "' '" + server.Host() + "/v1/users?projection=all'");
    boost::system::error_code ec;
    const auto parsed = json::parse(body, ec);
    ASSERT_FALSE(ec) << body;
    const auto record = parsed.as_object().at("data").as_object();
    EXPECT_EQ(record.at("account").as_int64(), 2500);
    EXPECT_EQ(record.at("xp").as_int64(), 420);
    EXPECT_EQ(record.at("sessions").as_array().at(0).as_object().at("gameType").as_string(), "MagnetGame");
    // Neither the number nor the code reaches the client's output.
    EXPECT_EQ(output.find("5555550100"), std::string::npos);
    EXPECT_EQ(output.find("424242"), std::string::npos);
}
