/*
 * Drives a real client window for tests over two channels: a Unix socket that answers what is on
 * screen, and xdotool commands that act as mouse and keyboard. The constructor starts the client
 * and returns only with the socket connected and the window id known, and the later calls rely on
 * both. Queries go through Ask, waits repeat queries until they hold, and clicks by text or object
 * wait first, then aim at the box they got. A wait that runs out ends in Fail, which throws with
 * the screen and log. The free functions at the top prepare and read the local server's data.
 */
#include "support/ControlledWindow.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/LocalServerProcess.h"

namespace Quorvel::TestSupport {

namespace fs = std::filesystem;
namespace json = boost::json;
using namespace std::chrono_literals;

namespace {

// Numbers the sockets of this process. Together with the process id it keeps windows of one test,
// or of tests running side by side, on separate paths: the second window of process 4210 gets
// qv-window-4210-1.sock.
std::atomic<int> windowsMade{0};

fs::path NewSocketPath() {
    return fs::temp_directory_path() /
           ("qv-window-" + std::to_string(::getpid()) + "-" + std::to_string(windowsMade++) + ".sock");
}

std::vector<std::string> WithControl(std::vector<std::string> args, const fs::path& socket) {
    args.insert(args.begin(), {"--test-control", socket.string()});
    return args;
}

// to_number takes whole and fractional JSON numbers alike, so 540 and 540.5 both convert.
WindowBox BoxOf(const json::value& v) {
    return {
        static_cast<float>(v.at("x").to_number<double>()), static_cast<float>(v.at("y").to_number<double>()),
        static_cast<float>(v.at("w").to_number<double>()), static_cast<float>(v.at("h").to_number<double>())};
}

// Single quotes for /bin/sh.
std::string Quoted(const std::string& text) {
    // A single quote cannot be escaped inside single quotes, so each one closes the string, adds
    // an escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

json::value ServedToThePlayer(const LocalServerProcess& server, const std::string& path) {
    const std::string body =
        CommandOutput("curl -s -H " + Quoted("Authorization: Bearer " + LocalServerProcess::SeedToken()) +
                      " " + Quoted(server.Host() + LocalServerProcess::ApiVersion() + path));
    // With an error code, an empty or non-JSON reply does not throw but ends as null, like a reply
    // without "data".
    boost::system::error_code ec;
    const auto reply = json::parse(body, ec);
    return !ec && reply.is_object() && reply.as_object().contains("data") ? reply.at("data") : json::value();
}

std::string SeedCopy(const fs::path& folder, const std::function<void(json::object& player)>& edit) {
    // The old folder goes first, because the copy below refuses to overwrite existing files. Only
    // the parent is created, as the recursive copy makes the folder itself.
    fs::remove_all(folder);
    fs::create_directories(folder.parent_path());
    fs::copy(LocalServerProcess::DataDir(), folder, fs::copy_options::recursive);
    auto player = json::parse(ReadFile(folder / "player.json")).as_object();
    edit(player);
    // The record was read in full above, so truncating the file here loses nothing. The temporary
    // stream closes at the end of the statement, so the file is complete when the path is
    // returned.
    std::ofstream(folder / "player.json", std::ios::trunc) << json::serialize(player);
    return folder.string();
}

void SuggestDailyPrizeAndSpin(json::object& player) {
    player["onboard_game"] = nullptr;
    player["suggestedActions"] = json::array{json::object{{"key", "Week1PrizesAvailable"},
                                                          {"header", "Daily Prize"},
                                                          {"subtextFormat", "Claim today's prize!"},
                                                          {"details", json::object{}}},
                                             json::object{{"key", "BasicSpinAvailable"},
                                                          {"header", "Free Spin"},
                                                          {"subtextFormat", "Spin the wheel!"},
                                                          {"details", json::object{}}}};
}

std::string GoalStateIn(const json::value& goalsReply, std::int64_t id) {
    for (const auto& g : goalsReply.at("goals").as_array())
        if (g.at("id").as_int64() == id) return std::string(g.at("state").as_string());
    return "";
}

// The socket path must be set before the client starts, since it is passed in the client's
// arguments. Members are initialised in declaration order, so socketPath has to stay declared
// ahead of client.
ControlledWindow::ControlledWindow(const fs::path& data, const std::string& host,
                                   std::vector<std::string> args)
    : socketPath(NewSocketPath()), client(data, host, WithControl(std::move(args), socketPath)) {
    const auto until = std::chrono::steady_clock::now() + 60s;
    // Socket and window can come up in either order. Each pass tries only what is still lacking,
    // and reads the client's output so that it does not block on a full pipe while starting.
    while (std::chrono::steady_clock::now() < until && (fd < 0 || window.empty())) {
        client.Read();
        if (fd < 0) {
            // Each attempt takes a new socket, because one whose connect failed cannot portably be
            // used again. An fd of -1 means not connected yet.
            fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::strncpy(addr.sun_path, socketPath.c_str(), sizeof(addr.sun_path) - 1);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
                ::close(fd);
                fd = -1;
            }
        }
        // The mapped window only: SDL's helper windows of the same process take no clicks.
        if (window.empty()) {
            window = CommandOutput("xdotool search --onlyvisible --pid " + std::to_string(client.Pid()) +
                                   " 2>/dev/null | head -1");
            if (!window.empty()) CommandOutput("xdotool windowmove --sync " + window + " 0 0");
        }
        if (fd < 0 || window.empty()) std::this_thread::sleep_for(100ms);
    }
    if (fd < 0 || window.empty())
        throw std::runtime_error(std::string("the client's ") +
                                 (fd < 0 && window.empty() ? "window and control socket"
                                  : fd < 0                 ? "control socket"
                                                           : "window") +
                                 " did not come up within 60 s:\n" + Log());
}

// The client is stopped before its socket file is removed. The error code overload keeps a file
// that is already gone from throwing out of the destructor.
ControlledWindow::~ControlledWindow() {
    if (fd >= 0) ::close(fd);
    client.Stop();
    std::error_code ec;
    fs::remove(socketPath, ec);
}

// Sends one line and takes one line back as JSON. Requests are strictly one at a time, so a reply
// belongs to the request just sent.
json::value ControlledWindow::Ask(const std::string& request) {
    client.Read();  // the client blocks on a full pipe otherwise
    const std::string line = request + "\n";
    // MSG_NOSIGNAL turns a closed peer into an error return, where SIGPIPE would end the whole
    // test process.
    if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
        throw std::runtime_error("the client stopped taking requests:\n" + Log());
    // The client answers at its next frame, which a loaded machine can hold up.
    const auto until = std::chrono::steady_clock::now() + 30s;
    // A reply may arrive in several pieces, so bytes collect in `pending` until a newline stands
    // in it.
    for (auto nl = pending.find('\n'); nl == std::string::npos; nl = pending.find('\n')) {
        // The time left is worked out anew on each pass, so a reply that trickles in does not
        // extend the 30 s.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            throw std::runtime_error("the client did not answer '" + request + "' within 30 s");
        pollfd p{fd, POLLIN, 0};
        // A timeout and an interrupted poll both go round again; the check above ends the loop
        // once the time is up.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[65536];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) throw std::runtime_error("the client closed its control socket:\n" + Log());
        pending.append(buf, static_cast<std::size_t>(n));
    }
    const auto nl = pending.find('\n');
    const std::string reply = pending.substr(0, nl);
    pending.erase(0, nl + 1);
    return json::parse(reply);
}

void ControlledWindow::Resize(int width, int height) {
    CommandOutput("xdotool windowsize --sync " + window + " " + std::to_string(width) + " " +
                  std::to_string(height) + " 2>/dev/null");
}

std::pair<int, int> ControlledWindow::WindowSize() {
    // "WIDTH=540" and "HEIGHT=960" among its lines.
    const std::string shell = CommandOutput("xdotool getwindowgeometry --shell " + window + " 2>/dev/null");
    // For WIDTH, atoi starts behind "WIDTH=" and stops at the line's end, giving 540. A missing
    // key, as when xdotool printed nothing, gives -1.
    auto value = [&](const std::string& key) {
        const auto at = shell.find(key + "=");
        return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + key.size() + 1);
    };
    return {value("WIDTH"), value("HEIGHT")};
}

WindowBox ControlledWindow::Canvas() {
    return BoxOf(Ask("state").at("canvas"));
}

// An empty string stands for a state whose screen is not a string.
std::string ControlledWindow::Screen() {
    const auto state = Ask("state");
    return state.at("screen").is_string() ? std::string(state.at("screen").as_string()) : std::string();
}

std::optional<WindowBox> ControlledWindow::TextOnTop(const std::string& text) {
    // The reply needs a name of its own: looping directly over a part of the temporary could leave
    // the loop with a destroyed value.
    const auto texts = Ask("texts");
    for (const auto& t : texts.at("texts").as_array())
        if (t.at("onTop").as_bool() &&
            std::string_view(t.at("text").as_string()).find(text) != std::string_view::npos)
            return BoxOf(t);
    return std::nullopt;
}

std::vector<std::string> ControlledWindow::TextsOnTop() {
    std::vector<std::string> out;
    const auto texts = Ask("texts");
    for (const auto& t : texts.at("texts").as_array())
        if (t.at("onTop").as_bool()) out.emplace_back(t.at("text").as_string());
    return out;
}

std::optional<WindowBox> ControlledWindow::Object(const std::string& name) {
    const auto o = Ask("find " + name);
    // A covered object counts as absent, so ClickObject keeps waiting until a tap would reach it.
    // "hit" is read only when "found" is true.
    if (!o.at("found").as_bool() || !o.at("hit").as_bool()) return std::nullopt;
    return BoxOf(o);
}

// Returns only when `done` held, since Fail throws. The callers below rely on this when they
// dereference the box their condition filled in.
void ControlledWindow::WaitUntil(const std::string& what, const std::function<bool()>& done,
                                 std::chrono::milliseconds bound) {
    if (!WaitFor(done, bound, 100ms))
        Fail("waited " + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(bound).count()) +
             " s for " + what);
}

WindowBox ControlledWindow::WaitForText(const std::string& text, std::chrono::milliseconds bound) {
    std::optional<WindowBox> box;
    WaitUntil(
        "the text \"" + text + "\"", [&] { return (box = TextOnTop(text)).has_value(); }, bound);
    return *box;
}

void ControlledWindow::WaitForScreen(const std::string& screen, std::chrono::milliseconds bound) {
    WaitUntil(
        "the screen \"" + screen + "\"", [&] { return Screen() == screen; }, bound);
}

void ControlledWindow::Click(float x, float y) {
    WindowedClient::Click(window, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

// A box at x 100 that is 80 wide, with fx 0.5, is clicked at x 140.
void ControlledWindow::Click(const WindowBox& box, float fx, float fy) {
    Click(box.x + box.w * fx, box.y + box.h * fy);
}

void ControlledWindow::ClickText(const std::string& text, std::chrono::milliseconds bound) {
    Click(WaitForText(text, bound));
}

void ControlledWindow::ClickObject(const std::string& name, std::chrono::milliseconds bound) {
    std::optional<WindowBox> box;
    WaitUntil(
        "the object \"" + name + "\" on top", [&] { return (box = Object(name)).has_value(); }, bound);
    Click(*box);
}

void ControlledWindow::ClickTextUntil(const std::string& text, const std::string& what,
                                      const std::function<bool()>& taken) {
    // The click can land up to three times, so its effect must bear repeating. Each round waits
    // for the text again; if it has gone without `taken` holding, that wait is what fails.
    for (int click = 0; click < 3; ++click) {
        ClickText(text);
        if (WaitFor(taken, 2s, 100ms)) return;
    }
    Fail("three clicks on \"" + text + "\" did not bring " + what);
}

// With -3 notches, button 4 is clicked three times, 40 ms apart.
void ControlledWindow::Wheel(float x, float y, int notches) {
    if (notches == 0) return;
    // X buttons 4 and 5 are the wheel's up and down notches.
    CommandOutput("xdotool windowraise " + window + " mousemove --window " + window + " " +
                  std::to_string(std::lround(x)) + " " + std::to_string(std::lround(y)) + " click --repeat " +
                  std::to_string(std::abs(notches)) + " --delay 40 " + (notches > 0 ? "5" : "4"));
}

void ControlledWindow::Drag(float x0, float y0, float x1, float y1) {
    // The pointer's place at fraction f of the way: from x 100 to 300, f 0.5 gives 200.
    auto at = [&](float f) {
        return " mousemove --window " + window + " " + std::to_string(std::lround(x0 + (x1 - x0) * f)) + " " +
               std::to_string(std::lround(y0 + (y1 - y0) * f));
    };
    std::string command = "xdotool windowraise " + window + at(0) + " mousedown 1";
    constexpr int steps = 10;
    // The whole gesture is one xdotool command, ten moves 0.05 s apart. The cast matters:
    // whole-number division would give 0 for each step but the last.
    for (int i = 1; i <= steps; ++i) command += " sleep 0.05" + at(static_cast<float>(i) / steps);
    // The pointer rests at the end for 0.1 s before the button is released.
    command += " sleep 0.1 mouseup 1";
    CommandOutput(command);
}

void ControlledWindow::Type(const std::string& text) {
    CommandOutput("xdotool windowfocus " + window + " type --delay 30 " + Quoted(text));
}

void ControlledWindow::Key(const std::string& name) {
    CommandOutput("xdotool windowfocus " + window + " key " + Quoted(name));
}

void ControlledWindow::Shot(const std::string& name) {
    const char* dir = std::getenv("QUORVEL_TEST_PNG_DIR");
    if (!dir) return;
    // A screen still sliding in is pictured once its texts stand still (3 s at most).
    auto boxes = [&] {
        // All coordinates go into one flat list, so a text that appears or vanishes changes the
        // comparison just as one that moves.
        std::vector<float> out;
        const auto texts = Ask("texts");
        for (const auto& t : texts.at("texts").as_array())
            for (const char* k : {"x", "y", "w", "h"})
                out.push_back(static_cast<float>(t.at(k).to_number<double>()));
        return out;
    };
    auto last = boxes();
    for (int i = 0; i < 12; ++i) {
        std::this_thread::sleep_for(250ms);
        auto now = boxes();
        if (now == last) break;
        last = std::move(now);
    }
    Ask("screenshot " + (fs::path(dir) / (name + ".png")).string());
}

// Reads what the client has written since the last read first, so the log is up to date.
std::string ControlledWindow::Log() {
    client.Read();
    return client.Log();
}

void ControlledWindow::Fail(const std::string& what) {
    std::ostringstream message;
    message << what;
    // Asking can itself throw, for instance when the client has died. That is caught and noted, so
    // the message still names the original failure.
    try {
        message << "\non screen: " << json::serialize(Ask("state")) << "\ntexts on top:";
        for (const auto& t : TextsOnTop()) message << " [" << t << "]";
    } catch (const std::exception& e) {
        message << "\n(the client did not say what is on screen: " << e.what() << ")";
    }
    const std::string log = Log();
    // Keeps the last 6000 bytes: a log of 7500 is shown from 1500, a shorter one whole.
    message << "\nthe client's log ends:\n" << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
    throw std::runtime_error(message.str());
}

}  // namespace Quorvel::TestSupport
