#pragma once
// A test-only control socket (`--test-control PATH`): a scripted player
// outside the process asks what is on screen and sends the pointer, key and
// text events a person would. One request per line, one JSON reply per line:
//
//   state                 {"scene": ..., "screen": ..., "frame": N}
//   texts                 {"texts": [{"text", "object", "onTop", "x", "y", "w", "h"}...]}
//                         every drawn text; onTop: not under another screen or dialog
//   find NAME             {"found": bool, "hit": bool, "x", "y", "w", "h"} of the
//                         topmost drawn object named NAME (its graphics and its
//                         children's); hit: a tap at its centre reaches it
//   findall NAME          {"all": [{"hit", "x", "y", "w", "h"}...]} every drawn object
//                         named NAME, in draw order
//   tap X Y               a left click at window pixel (X, Y), y down
//   key back|enter|tab    a key press and release
//   type TEXT             typed text (the rest of the line)
//   screenshot PATH       the last frame as a PNG
//
// Boxes are window pixels, top-left origin. Only the process's owner reaches
// the socket (mode 0600); nothing is read before the option asks for it.

#include <string>
#include <vector>

namespace Quorvel::App {

class TestControl {
public:
    explicit TestControl(std::string path);
    ~TestControl();
    TestControl(const TestControl&) = delete;
    TestControl& operator=(const TestControl&) = delete;

    // Listens on the path; false (and a warning in the log) when it cannot.
    bool Open();
    // Takes waiting connections and answers every complete request line.
    // Called once a frame, before the frame runs.
    void Poll(long frame);

    // One request's reply (no trailing newline); public for tests.
    static std::string Handle(const std::string& line, long frame);

private:
    struct Connection {
        int fd = -1;
        std::string pending;
    };
    std::string path;
    int listener = -1;
    std::vector<Connection> connections;
};

}  // namespace Quorvel::App
