#pragma once
// ControlledWindow: the client in a real window (WindowedClient) that also
// answers its test control socket (`--test-control`, app/TestControl.h).
// The socket is only read: what is drawn where, the screen on top, a
// screenshot. Every tap goes through the X server's own mouse (xdotool) at
// the window pixels the client reported, as a person's would, and typing
// through its keyboard.
//
// Each wait has a bound; a wait that runs out throws std::runtime_error
// naming what it waited for, the screen and the texts on top.
//
// Beside it, what the end-to-end tests and the roads share about the local
// server: a seed copy with the player edited, a read of what the server
// holds, and the goals' seed edits and reads.

#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/EndToEnd.h"

namespace Quorvel::TestSupport {

struct WindowBox {
    float x = 0, y = 0, w = 0, h = 0;  // window pixels, top-left origin
};

class LocalServerProcess;

// The data of the local server's reply to GET `path` (under its API
// version), asked as the seeded player; null when there is none.
boost::json::value ServedToThePlayer(const LocalServerProcess& server, const std::string& path);

// A copy of the local server's seed in `folder` (made afresh) with the
// player's record changed by `edit`; the folder's path.
std::string SeedCopy(const std::filesystem::path& folder,
                     const std::function<void(boost::json::object& player)>& edit);

// A player record edit: no onboarding game, and the suggested actions of the
// first week's daily prize ("Daily Prize") and a basic spin ("Free Spin").
void SuggestDailyPrizeAndSpin(boost::json::object& player);
// The state of goal `id` in a goals reply, "" when it has none.
std::string GoalStateIn(const boost::json::value& goalsReply, std::int64_t id);

class ControlledWindow {
public:
    // Starts the client on `data` against `host` with `args`, then waits
    // (60 s at most) for its socket and its mapped window.
    ControlledWindow(const std::filesystem::path& data, const std::string& host, std::vector<std::string> args);
    ~ControlledWindow();
    ControlledWindow(const ControlledWindow&) = delete;
    ControlledWindow& operator=(const ControlledWindow&) = delete;

    boost::json::value Ask(const std::string& request);
    std::string Screen();
    // The box of the first text on top containing `text`.
    std::optional<WindowBox> TextOnTop(const std::string& text);
    std::vector<std::string> TextsOnTop();
    // The topmost object named `name` that a tap at its centre reaches.
    std::optional<WindowBox> Object(const std::string& name);

    void WaitUntil(const std::string& what, const std::function<bool()>& done,
                   std::chrono::milliseconds bound = std::chrono::seconds(20));
    WindowBox WaitForText(const std::string& text, std::chrono::milliseconds bound = std::chrono::seconds(20));
    void WaitForScreen(const std::string& screen, std::chrono::milliseconds bound = std::chrono::seconds(20));

    // Clicks through the X server at window pixel (x, y), or at a fraction
    // (fx, fy) of `box`.
    void Click(float x, float y);
    void Click(const WindowBox& box, float fx = 0.5f, float fy = 0.5f);
    void ClickText(const std::string& text, std::chrono::milliseconds bound = std::chrono::seconds(20));
    void ClickObject(const std::string& name, std::chrono::milliseconds bound = std::chrono::seconds(20));
    // Clicks the text until `taken` holds (asked for 2 s after each click),
    // three clicks at most: a screen still coming in takes no click, and a
    // person clicks again. `what` names the effect in a failure.
    void ClickTextUntil(const std::string& text, const std::string& what, const std::function<bool()>& taken);
    // Turns the X server's mouse wheel `notches` notches at window pixel
    // (x, y): down (towards the end of a list) when positive, up when negative.
    void Wheel(float x, float y, int notches);
    // Presses the left button at (x0, y0), moves it in steps to (x1, y1)
    // over about half a second, and lets go there.
    void Drag(float x0, float y0, float x1, float y1);
    // Types through the X server's keyboard into the focused field.
    void Type(const std::string& text);
    // Presses a key of the X server's keyboard (an X key name: "Escape").
    void Key(const std::string& name);

    // Sizes the window through the X server (the client may keep a minimum).
    void Resize(int width, int height);
    // The window's size as the X server has it.
    std::pair<int, int> WindowSize();
    // Where the client draws its canvas, in window pixels.
    WindowBox Canvas();

    // Keeps the last frame as `name`.png in QUORVEL_TEST_PNG_DIR when it is set.
    void Shot(const std::string& name);

    WindowedClient& Client() { return client; }
    std::string Log();

private:
    [[noreturn]] void Fail(const std::string& what);

    std::filesystem::path socketPath;
    WindowedClient client;
    std::string window;
    int fd = -1;
    std::string pending;
};

}  // namespace Quorvel::TestSupport
