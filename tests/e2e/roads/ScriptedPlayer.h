#pragma once
// A scripted player: the real `quorvel` executable, headless on the real
// clock, driven only from outside through its test control socket
// (`--test-control`, app/TestControl.h): it reads what is drawn, taps what a
// person would tap, presses the back key and types. Every wait has a bound
// and fails naming the step, what it waited for and what was on screen. Each
// step saves a screenshot into the road's output folder; a failure also
// names the last three and quotes the end of the client's log.

#include <sys/types.h>

#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Quorvel::TestSupport {
class LocalServerProcess;
}

namespace Quorvel::Roads {

using namespace std::chrono_literals;

struct Box {
    float x = 0, y = 0, w = 0, h = 0;  // window pixels, top-left origin
    float CentreX() const { return x + w / 2; }
    float CentreY() const { return y + h / 2; }
};

struct DrawnText {
    std::string text, object;
    bool onTop = false;
    Box box;
    bool richText = true;  // the label reads its tags; off, it draws them as written
};

// A match played to its end: which game it was and how many taps it took.
struct PlayedMatch {
    std::string game;
    int acceptedTaps = 0;
    int rounds = 0;
};

// What the local server says now: one request to `path` (under the API
// version) with the seeded player's token; the reply's "data", or the whole
// reply when it has none. Throws naming the request when the server does not
// answer with a 2xx.
boost::json::value ServerData(const TestSupport::LocalServerProcess& server, const std::string& method,
                              const std::string& path, const std::string& body = "");

struct PlayerOptions {
    // The road's name: its output folder under the roads' output root.
    std::string road;
    std::vector<std::string> clientArgs;
    // Extra environment of the client (NAME -> value).
    std::map<std::string, std::string> env;
    // An assets folder of the road's own (settings edited); the built one when empty.
    std::filesystem::path assets;
    // A data folder to reuse (a returning player); a fresh one when empty.
    std::filesystem::path data;
};

class ScriptedPlayer {
public:
    ScriptedPlayer(const TestSupport::LocalServerProcess& server, PlayerOptions options);
    ~ScriptedPlayer();
    ScriptedPlayer(const ScriptedPlayer&) = delete;
    ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

    // Names what the following waits and taps are for (failures quote it).
    void Step(const std::string& what);

    void WaitForScene(const std::string& scene, std::chrono::milliseconds bound = 30s);
    void WaitForScreen(const std::string& screen, std::chrono::milliseconds bound = 20s);
    // A drawn text on top (not under another screen) containing `text`.
    Box WaitForText(const std::string& text, std::chrono::milliseconds bound = 20s);
    // Until no text on top contains `text`.
    void WaitForTextGone(const std::string& text, std::chrono::milliseconds bound = 20s);
    // The topmost drawn object named `name` that a tap reaches.
    Box WaitForObject(const std::string& name, std::chrono::milliseconds bound = 20s);
    // Until `condition` holds, asked every 100 ms; `what` names it in a failure.
    void WaitUntil(const std::string& what, const std::function<bool()>& condition,
                   std::chrono::milliseconds bound = 20s);

    void Tap(const Box& box);
    void TapText(const std::string& text, std::chrono::milliseconds bound = 20s);
    void TapObject(const std::string& name, std::chrono::milliseconds bound = 20s);
    void Back();
    void Type(const std::string& text);

    // Plays the match on screen by taps, a round at a time, as a person
    // would: when a round opens (the game's instructions ask for a move) it
    // taps one of the player's own controls and waits for the game to take
    // it; it ends when the game summary shows. A round's result that waits
    // to be seen ("See Opponent's Choice") is tapped open.
    PlayedMatch PlayMatch(std::chrono::milliseconds bound = 240s);

    // Reads of what is on screen now.
    std::vector<DrawnText> Texts();
    std::optional<Box> Find(const std::string& name);   // topmost, tap-reachable
    std::vector<Box> FindAll(const std::string& name);  // tap-reachable, in draw order
    std::string Scene();
    std::string Screen();
    std::vector<std::string> TextsOnTop();
    bool TextOnTop(const std::string& text);

    // Saves a screenshot of this moment as the next numbered picture, after
    // checking what is drawn (NoRawMarkup).
    std::filesystem::path Shot(const std::string& name);
    // Fails when a label with rich text off draws a tag ("<sprite", "<color")
    // as its letters. Every step's screenshot checks it.
    void NoRawMarkup();
    const std::filesystem::path& Output() const { return output; }
    const std::filesystem::path& DataDir() const { return data; }
    std::string Log() const;
    // Quits the client (SIGTERM) and returns its exit status.
    int Quit();

    boost::json::value Ask(const std::string& request);

    // Taps the text until `taken` holds (asked for 2 s after each tap), three
    // taps at most: a screen still coming in takes no tap, and a person taps
    // again. `what` names the effect in a failure.
    void TapTextUntil(const std::string& text, const std::string& what, const std::function<bool()>& taken);

private:
    [[noreturn]] void Fail(const std::string& what);
    void Connect();

    std::filesystem::path output, data, socketPath, logPath;
    pid_t pid = -1;
    int fd = -1;
    std::string buffered;
    std::string step = "start";
    int shots = 0;
    std::vector<std::filesystem::path> recentShots;
    int exitStatus = -1;
    bool failing = false;
};

}  // namespace Quorvel::Roads
