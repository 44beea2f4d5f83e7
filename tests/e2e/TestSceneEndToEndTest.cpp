// End to end in a real window under Xvfb: the `quorvel` binary on the LOCAL
// stack with the real sign-in service, against `quorvel-localserver` as the
// LOCAL stack and its identity double. The X server's own mouse and keyboard
// (xdotool) open the test scene from the landing page, sign in, ask for a
// bots-only magnet match, enter it, come back when the server ends it, set
// the balance and the XP, and quit, which saves the last frame (with
// QUORVEL_TESTSCENE_SHOTS set, into that folder).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

#include "support/LocalServerProcess.h"
#include "support/PrivateDisplay.h"

using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
namespace fs = std::filesystem;
namespace json = boost::json;

namespace {

bool Runs(const std::string& cmd) {
    return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0;
}

std::size_t Occurrences(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

std::string Window() {
    FILE* p = ::popen("xdotool search --onlyvisible --name '^Quorvel$' 2>/dev/null | head -1", "r");
    if (!p) return {};
    std::array<char, 64> id{};
    std::string window;
    if (std::fgets(id.data(), id.size(), p)) window = id.data();
    ::pclose(p);
    while (!window.empty() && (window.back() == '\n' || window.back() == ' ')) window.pop_back();
    return window;
}

// Points of the 540 x 960 window (the scene's 1080 x 1920 layout, halved).
struct Point {
    int x, y;
};
constexpr Point TEST_SCENE_BUTTON{270, 850};
constexpr Point PHONE_FIELD{185, 355}, LOGIN{435, 355}, CODE_FIELD{185, 425};
constexpr Point GAME_DROPDOWN{185, 495}, MAGNET_ITEM{185, 595}, BOTS_ONLY{380, 495};
constexpr Point REQUEST_LEVEL{147, 565}, PLAY{392, 565};
constexpr Point PENNIES_FIELD{185, 645}, SET_BALANCE{435, 645}, XP_FIELD{185, 715}, SET_XP{435, 715};
constexpr Point QUIT{435, 790};

struct Driver {
    std::string window;
    void Click(Point p) {
        if (window.empty()) window = Window();
        Runs("xdotool mousemove --window " + window + " " + std::to_string(p.x) + " " + std::to_string(p.y) +
             " click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    void Type(const std::string& text) {
        Runs("xdotool windowfocus --sync " + window);
        Runs("xdotool type --delay 30 '" + text + "'");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
};

}  // namespace

TEST(TestSceneEndToEndTest, TheTestSceneIsDrivenByClicksAndKeysInTheRealWindow) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the CI runs the tests under xvfb-run)";
    if (!Runs("command -v xdotool")) GTEST_SKIP() << "xdotool is not installed";
    TestSupport::PrivateDisplay display;
    ASSERT_TRUE(display.Display()) << "Xvfb could not be started";
    LocalServerOptions serverOptions;
    serverOptions.extraArgs = {"--stack", "LOCAL", "--sms-code", "424242", "--round-timer", "1500,1000"};
    LocalServerProcess server(serverOptions);

    const fs::path root = fs::temp_directory_path() / ("quorvel-e2e-testscene-" + std::to_string(::getpid()));
    const fs::path data = root / "data", assets = root / "assets";
    fs::create_directories(data);
    const char* sourceAssets = std::getenv("QUORVEL_ASSETS");
    fs::copy(sourceAssets ? sourceAssets : "assets", assets, fs::copy_options::recursive);
    {
        const fs::path file = assets / "AppConfig" / "local" / "ConfigData-local.json";
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        json::object config = json::parse(text.str()).as_object();
        config["FakeServer"] = false;
        config["IdentityProviderUrl"] = server.Host() + "/idp/{region}/";
        in.close();
        std::ofstream(file, std::ios::trunc) << json::serialize(config);
    }
    const char* shots = std::getenv("QUORVEL_TESTSCENE_SHOTS");
    const std::string shot = (shots ? fs::path(shots) : root) / "e2e-test-scene.png";
    const std::string cmd = "sh -c 'echo pid $$; exec env -u SDL_VIDEODRIVER -u DBUS_SESSION_BUS_ADDRESS "
                            "QUORVEL_DATA_DIR=\"" +
                            data.string() + "\" QUORVEL_ASSETS=\"" + assets.string() +
                            "\" QUORVEL_SERVER_HOST_URL=\"" + server.Host() + "\" \"" + QUORVEL_CLIENT_EXE +
                            "\" --stack LOCAL --run-for 120 --screenshot \"" + shot + "\"' 2>&1";
    Driver drive;
    std::string output;
    pid_t client = -1;
    int status = -1, step = 0;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        std::array<char, 4096> line{};
        while (std::fgets(line.data(), line.size(), p)) {
            const std::string text(line.data());
            if (client < 0 && text.rfind("pid ", 0) == 0) {
                client = static_cast<pid_t>(std::stol(text.substr(4)));
                continue;
            }
            output += text;
            auto seen = [&](const char* marker, std::size_t times = 1) { return Occurrences(output, marker) >= times; };
            if (step == 0 && seen("Scene activated: LandingPage")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(800));
                drive.Click(TEST_SCENE_BUTTON);
                step = 1;
            } else if (step == 1 && seen("Test scene: Waiting Request")) {
                drive.Click(PHONE_FIELD);
                drive.Type("+15555550100");
                drive.Click(LOGIN);
                step = 2;
            } else if (step == 2 && seen("Test scene: OTP code sent")) {
                drive.Click(CODE_FIELD);
                drive.Type("424242");
                drive.Click(GAME_DROPDOWN);
                drive.Click(MAGNET_ITEM);
                drive.Click(BOTS_ONLY);
                drive.Click(REQUEST_LEVEL);
                step = 3;
            } else if (step == 3 && seen("Test scene: Ready to play Game!")) {
                drive.Click(PLAY);
                step = 4;
            } else if (step == 4 && seen("Scene activated: TestGameScene", 2) && seen("Test scene: Waiting Request", 2)) {
                drive.Click(PENNIES_FIELD);
                drive.Type("2500");
                drive.Click(SET_BALANCE);
                step = 5;
            } else if (step == 5 && seen("Test scene: Successfully set balance")) {
                drive.Click(XP_FIELD);
                drive.Type("420");
                drive.Click(SET_XP);
                step = 6;
            } else if (step == 6 && seen("Test scene: Successfully set xp")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                drive.Click(QUIT);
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
    std::string body;
    if (FILE* p = ::popen(("curl -s -H 'Authorization: Bearer " + LocalServerProcess::SeedToken() + "' '" +
                           server.Host() + "/v1/users?projection=all'")
                              .c_str(),
                          "r")) {
        std::array<char, 4096> buf{};
        while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) body.append(buf.data(), n);
        ::pclose(p);
    }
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
    fs::remove_all(root);
}
