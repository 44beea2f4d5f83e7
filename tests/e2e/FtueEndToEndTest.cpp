// End to end in a real window under Xvfb: the `quorvel` binary on the LOCAL
// stack with the real sign-in service, against `quorvel-localserver` and its
// identity double. The X server's own mouse and keyboard (xdotool) sign a new
// player up by phone from the landing page; the sign-up gives the player the
// first-time guide, and the same mouse follows it: its tooltips' buttons, the
// arrow over PLAY, the charges of the first tutorial match on the built-in
// mock data and the summary's button, the bottom bar's Tower, level 2 and its
// PLAY, the charges of the second tutorial match and its summary's button,
// until the guide tells the server it is complete. Each click waits until
// the client, asked through its test control socket, shows the thing
// clicked where the click lands, reached by a tap and standing still. With
// QUORVEL_FTUE_SHOTS set the last frame is kept there.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <boost/json.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/ControlledWindow.h"
#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"

using namespace Quorvel::TestSupport;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace json = boost::json;

namespace {

using Point = WindowPoint;

// What the player clicks once the client has said `marker`: `at`, over the
// object named `object`; then types `typed` and clicks `next`, over `then`,
// when they are set.
struct Tap {
    std::string marker;
    const char* object;
    Point at;
    const char* typed = nullptr;  // typed after the first click, when set
    const char* then = nullptr;   // the object of the second click, at `next`
    Point next{};
};

std::string GuideStep(const char* step) {
    return std::string("The guide shows its step ") + step + "\n";
}
std::string Presenting(const char* screen) {
    return std::string("Presenting Quorvel.Shell.SignIn.") + screen + "\n";
}

// The tooltip's button and the hit box under the guide's arrow.
constexpr const char* BUTTON = "DialogPrimaryButton";
constexpr const char* ARROW = "HitBox";

const std::vector<Tap> TAPS{
    {"Scene activated: LandingPage", "GetStarted", {270, 637}},
    {Presenting("InstructionsScreen"), "Submit", {270, 780}},  // CONTINUE
    {Presenting("MultiSignUpScreen"), "Phone", {270, 650}},
    {Presenting("SignUpScreen"), "PhoneNumber", {270, 380}, "5555550177", "Submit", {270, 580}},  // NEXT
    {Presenting("ConfirmScreen"), "Code", {270, 354}, "424242", "Submit", {270, 630}},  // AGREE & CONTINUE
    {GuideStep("Intro"), BUTTON, {270, 431}},                                           // LET'S GO
    {GuideStep("Play"), ARROW, {270, 677}},                                             // PLAY
    {GuideStep("Match-1-search"), BUTTON, {270, 719}},                                  // OK
    {GuideStep("Match-1"), ARROW, {399, 863}},                                          // the 6
    {GuideStep("Match-1-round-2"), ARROW, {204, 863}},                                  // the 3
    {GuideStep("Match-1-round-3"), ARROW, {464, 863}},                                  // the 7
    {GuideStep("Summary"), ARROW, {270, 770}},                                          // BACK TO HOME
    {GuideStep("Tower"), ARROW, {162, 912}},            // the bottom bar's Tower
    {GuideStep("Tower-level"), ARROW, {270, 697}},      // level 2 of the ladder
    {GuideStep("Tower-play"), ARROW, {270, 635}},       // its PLAY
    {GuideStep("Match-2-search"), BUTTON, {270, 719}},  // OK
    {GuideStep("Match-2"), ARROW, {399, 863}},          // the 6
    {GuideStep("Match-2-round-2"), ARROW, {139, 863}},  // the 2
    {GuideStep("Match-2-round-3"), ARROW, {334, 863}},  // the 5
    {GuideStep("Match-2-round-4"), ARROW, {74, 863}},   // the 1
    {GuideStep("Match-2-round-5"), ARROW, {464, 863}},  // the 7
    {GuideStep("Summary-2"), ARROW, {270, 770}},        // BACK TO HOME
    {GuideStep("Outro"), BUTTON, {270, 431}},           // DONE
};

bool Covers(const WindowBox& box, Point p) {
    return p.x >= box.x && p.x <= box.x + box.w && p.y >= box.y && p.y <= box.y + box.h;
}

bool Same(const WindowBox& a, const WindowBox& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Waits until the object `name` covers `at`, a tap at its centre reaches it
// and it stands still (the same box on two reads frames apart): a screen
// sliding or fading in, a tooltip growing and a row settling take no click.
void WaitUntilTappable(ControlledWindow& window, const std::string& name, Point at) {
    std::optional<WindowBox> last;
    long lastFrame = -1;
    window.WaitUntil(
        "\"" + name + "\" over (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
            ") to take a tap and stand still",
        [&] {
            const long frame = window.Ask("state").at("frame").to_number<long>();
            const auto box = window.Object(name);
            if (!box || !Covers(*box, at)) {
                last.reset();
                return false;
            }
            if (last && Same(*last, *box) && frame > lastFrame) return true;
            last = box;
            lastFrame = frame;
            return false;
        },
        30s);
}

// The client's assets for the window about to start: set while it starts.
class AssetsForTheClient {
public:
    explicit AssetsForTheClient(const fs::path& assets) {
        if (const char* a = std::getenv("QUORVEL_ASSETS")) previous = a;
        ::setenv("QUORVEL_ASSETS", assets.c_str(), 1);
    }
    ~AssetsForTheClient() {
        if (previous)
            ::setenv("QUORVEL_ASSETS", previous->c_str(), 1);
        else
            ::unsetenv("QUORVEL_ASSETS");
    }
    AssetsForTheClient(const AssetsForTheClient&) = delete;
    AssetsForTheClient& operator=(const AssetsForTheClient&) = delete;

private:
    std::optional<std::string> previous;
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
    std::optional<ControlledWindow> started;
    {
        const AssetsForTheClient withAssets(assets);
        started.emplace(data, server.Host(), std::vector<std::string>{"--run-for", "300"});
    }
    ControlledWindow& window = *started;

    for (const Tap& tap : TAPS) {
        window.WaitUntil(
            "the client to say \"" + tap.marker + "\"",
            [&] { return window.Log().find(tap.marker) != std::string::npos; }, 60s);
        WaitUntilTappable(window, tap.object, tap.at);
        window.Click(static_cast<float>(tap.at.x), static_cast<float>(tap.at.y));
        if (tap.typed) window.Type(tap.typed);
        if (tap.then) {
            WaitUntilTappable(window, tap.then, tap.next);
            window.Click(static_cast<float>(tap.next.x), static_cast<float>(tap.next.y));
        }
    }

    // One completion reaches the server, which has the intro played now.
    const fs::path served = root / "served.txt";
    window.WaitUntil(
        "the guide's completion to reach the server",
        [&] { return Occurrences(ReadFile(served), "POST /v1/users/ftue_complete") > 0; }, 30s);
    EXPECT_TRUE(window.Ask("screenshot " + shot).as_object().contains("ok")) << shot;
    EXPECT_EQ(Occurrences(ReadFile(served), "POST /v1/users/ftue_complete"), 1) << ReadFile(served);
    int status = 0;
    EXPECT_EQ(::waitpid(window.Client().Pid(), &status, WNOHANG), 0) << "the client still runs\n"
                                                                     << window.Log();
    const std::string output = window.Log();
    EXPECT_EQ(output.find("Exception in game"), std::string::npos) << output;
    // Neither the number nor the code reaches the client's output.
    EXPECT_EQ(output.find("5555550177"), std::string::npos);
    EXPECT_EQ(output.find("424242"), std::string::npos);
}
