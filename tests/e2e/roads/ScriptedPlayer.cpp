/*
 * Starts the client headless as a child process and plays it from outside through a Unix socket,
 * one request line and one JSON reply line at a time. The constructor prepares the output folder,
 * forks the client and connects; after that, taps, waits and lookups go through Ask, and Quit or
 * the destructor ends the process. Waits poll the client until a condition holds, and give up
 * through Fail, which gathers the current step, the screen, the recent screenshots and the log
 * into one exception. ServerData stands apart: it asks the local server directly over HTTP, so
 * that a test can compare the two.
 */
#include "e2e/roads/ScriptedPlayer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/LocalServerProcess.h"

namespace fs = std::filesystem;
namespace json = boost::json;

namespace Quorvel::Roads {

namespace {

// Numbers the players of this process, so that two of them alive at once get different socket
// files.
std::atomic<int> playersMade{0};

// Makes a text fit for a file name: whatever is not a letter or digit becomes '-', and the result
// is cut to 60 characters. "match 1: tap play" gives "match-1--tap-play". Different texts can give
// the same slug, so road names must differ in their first 60 characters or they share a folder.
std::string Slug(const std::string& text) {
    std::string out;
    for (char c : text) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return out.substr(0, 60);
}

Box BoxOf(const json::value& v) {
    return {static_cast<float>(v.at("x").to_number<double>()), static_cast<float>(v.at("y").to_number<double>()),
            static_cast<float>(v.at("w").to_number<double>()), static_cast<float>(v.at("h").to_number<double>())};
}

// Only the centre of `inner` is tested, edges included, so a label that sticks out of its panel
// still belongs to it.
bool Inside(const Box& inner, const Box& outer) {
    return inner.CentreX() >= outer.x && inner.CentreX() <= outer.x + outer.w && inner.CentreY() >= outer.y &&
           inner.CentreY() <= outer.y + outer.h;
}

bool Contains(const json::value& v, const char* key) {
    return v.is_object() && v.as_object().contains(key);
}

}  // namespace

// One request on a connection of its own, with the seeded player's token. Throws on a connection
// failure, a status outside 200 to 299 or a body that is not JSON, an empty one included. The body
// is taken as it comes after the headers, so the server must not send it chunked.
json::value ServerData(const TestSupport::LocalServerProcess& server, const std::string& method,
                       const std::string& path, const std::string& body) {
    const std::string what = method + " " + path;
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) throw std::runtime_error(what + ": no socket");
    // Closes the socket on every way out of the function, the throws included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{s};
    // Bounds each single recv to 10 s, not the whole exchange; a recv that runs out ends the read
    // loop below just as a closed connection does.
    timeval timeout{10, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(server.Port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error(what + ": the local server does not take connections");
    std::ostringstream request;
    request << method << " " << TestSupport::LocalServerProcess::ApiVersion() << path << " HTTP/1.1\r\n"
            << "Host: 127.0.0.1:" << server.Port() << "\r\nAuthorization: Bearer "
            << TestSupport::LocalServerProcess::SeedToken() << "\r\nContent-Type: application/json\r\n"
            << "Content-Length: " << body.size() << "\r\nConnection: close\r\n\r\n"
            << body;
    const std::string text = request.str();
    // MSG_NOSIGNAL turns a connection closed by the other side into an error return; without it
    // SIGPIPE would end the whole test process.
    if (::send(s, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error(what + ": the request could not be sent");
    // Read until the server closes, which the request's "Connection: close" asks for; without that
    // header the loop would sit until the receive timeout.
    std::string reply;
    char buf[65536];
    ssize_t n;
    while ((n = ::recv(s, buf, sizeof buf, 0)) > 0) reply.append(buf, static_cast<std::size_t>(n));
    const auto headersEnd = reply.find("\r\n\r\n");
    const auto space = reply.find(' ');
    if (headersEnd == std::string::npos || space == std::string::npos)
        throw std::runtime_error(what + ": no whole answer");
    // The status follows the first space: in "HTTP/1.1 200 OK" the space is at index 8 and atoi
    // reads 200 from index 9.
    const int status = std::atoi(reply.c_str() + space + 1);
    const std::string content = reply.substr(headersEnd + 4);
    if (status < 200 || status > 299)
        throw std::runtime_error(what + ": answered " + std::to_string(status) + " " + content);
    json::value parsed = json::parse(content);
    // An answer wrapped in a "data" member is unwrapped, so callers name the inner fields
    // directly; other answers are returned whole.
    if (parsed.is_object() && parsed.as_object().contains("data")) return parsed.as_object().at("data");
    return parsed;
}

ScriptedPlayer::ScriptedPlayer(const TestSupport::LocalServerProcess& server, PlayerOptions options) {
    output = fs::path(ROADS_OUTPUT_DIR) / Slug(options.road);
    // A run starts from an empty folder. A data folder given in the options and lying elsewhere
    // survives this, which lets a later player go on from an earlier one's data.
    fs::remove_all(output);
    fs::create_directories(output);
    data = options.data.empty() ? output / "data" : options.data;
    fs::create_directories(data);
    logPath = output / "client.log";
    // The process id keeps test processes running side by side apart, the counter the players
    // within one. The path has to stay short, since a Unix socket address holds only about a
    // hundred bytes.
    socketPath = fs::temp_directory_path() /
                 ("qv-road-" + std::to_string(::getpid()) + "-" + std::to_string(playersMade++) + ".sock");
    // A file left under this name by an earlier process with the same id would keep a new socket
    // from being bound there.
    fs::remove(socketPath);

    std::vector<std::string> args = {QUORVEL_CLIENT_EXE, "--headless", "--stack", "LOCAL", "--test-control",
                                     socketPath.string()};
    args.insert(args.end(), options.clientArgs.begin(), options.clientArgs.end());
    // The road's own variables come first, so the data folder and server address set below win
    // over entries of the same name.
    std::map<std::string, std::string> env = options.env;
    env["QUORVEL_DATA_DIR"] = data.string();
    env["QUORVEL_SERVER_HOST_URL"] = server.Host();
    if (!options.assets.empty()) env["QUORVEL_ASSETS"] = options.assets.string();

    pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        // Standard output and error both go to the log file that Log and Fail read. If it cannot
        // be opened, the client writes to the test's own output instead.
        const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log >= 0) {
            ::dup2(log, 1);
            ::dup2(log, 2);
        }
        // The client sees no desktop session bus: its sign-in goes to the
        // owner-only file of its data folder.
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
        // The pointers lead into the strings of `args`, which must not change before execv; the
        // list has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        // Reached only when execv failed. _Exit skips the exit handlers and the stdio buffers
        // copied from the test process, which would otherwise run or be written twice. Connect
        // then reports status 127.
        std::_Exit(127);
    }
    if (pid < 0) throw std::runtime_error("the client could not be started");
    Connect();
}

// A test that has already called Quit loses nothing here: the second call finds no process and
// returns the stored status.
ScriptedPlayer::~ScriptedPlayer() {
    Quit();
    fs::remove(socketPath);
}

// Tries every 100 ms for up to 60 s, because the client needs time to open its socket. Each turn
// first looks whether the client has exited, so a crash at start fails at once with its status
// instead of using up the minute.
void ScriptedPlayer::Connect() {
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            // The process has been reaped and its id may be given to another one, so it is
            // forgotten here and Quit will not signal it.
            pid = -1;
            exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            Fail("the client exited (status " + std::to_string(exitStatus) + ") before it took requests");
        }
        // A fresh socket for each attempt, since the state of one whose connect failed is not
        // specified.
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, socketPath.c_str(), sizeof(addr.sun_path) - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) return;
        ::close(fd);
        fd = -1;
        std::this_thread::sleep_for(100ms);
    }
    Fail("the client's test control socket did not open within 60 s");
}

// Asks the client to end with SIGTERM, gives it about 10 s (100 looks, 100 ms apart), then kills
// it and returns -1. Once the process is gone, further calls return the same status.
int ScriptedPlayer::Quit() {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    // This guard matters beyond saving work: kill with -1 would signal every process the user may
    // signal, and with 0 the test's own group.
    if (pid <= 0) return exitStatus;
    ::kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            // An exit by the client itself gives its exit code; death by a signal gives 128 plus
            // the signal, so SIGTERM (15) left unhandled shows as 143. Roads that expect 0
            // therefore need the client to exit by itself.
            exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exitStatus;
        }
        std::this_thread::sleep_for(100ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    pid = -1;
    exitStatus = -1;
    return exitStatus;
}

// Replies carry no mark of their request and are matched by order alone, so each must be read
// before the next request goes out. The request must hold no newline, as that is what ends it.
json::value ScriptedPlayer::Ask(const std::string& request) {
    if (fd < 0) throw std::runtime_error("the client's control socket is closed");
    const std::string line = request + "\n";
    if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
        throw std::runtime_error("the client stopped taking requests");
    // The client answers at its next frame, which a loaded machine can hold up; 30 s is a hang.
    const auto until = std::chrono::steady_clock::now() + 30s;
    for (;;) {
        // Looked at before the deadline and the socket, because one recv may have brought more
        // than a line; what follows the newline stays in `buffered` for the next call.
        const auto nl = buffered.find('\n');
        if (nl != std::string::npos) {
            std::string reply = buffered.substr(0, nl);
            buffered.erase(0, nl + 1);
            return json::parse(reply);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) throw std::runtime_error("the client did not answer '" + request + "' within 30 s");
        pollfd p{fd, POLLIN, 0};
        // A timeout or an interrupting signal both lead back to the top, where the remaining time
        // is worked out anew and the deadline decides.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[65536];
        const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
        if (n <= 0) throw std::runtime_error("the client closed its control socket (did it exit?)");
        buffered.append(buf, static_cast<std::size_t>(n));
    }
}

// The step stays current until the next call. It heads the message of Fail and names the
// screenshots taken by TapText, TapObject and Back.
void ScriptedPlayer::Step(const std::string& what) {
    step = what;
}

// One snapshot of the drawn texts, covered ones included; callers that mean what the player can
// see must check `onTop`.
std::vector<DrawnText> ScriptedPlayer::Texts() {
    std::vector<DrawnText> out;
    // Kept in a named value: before C++23, looping straight over Ask("texts").at("texts") would
    // walk an array whose owner is already destroyed.
    const json::value texts = Ask("texts");
    for (const auto& t : texts.at("texts").as_array())
        out.push_back({std::string(t.at("text").as_string()), std::string(t.at("object").as_string()),
                       t.at("onTop").as_bool(), BoxOf(t), t.at("richText").as_bool()});
    return out;
}

// A single look without waiting. An object that exists but is not reported as hit counts as
// absent, so a box returned here can be tapped; WaitForObject is the waiting form.
std::optional<Box> ScriptedPlayer::Find(const std::string& name) {
    const auto o = Ask("find " + name);
    if (!o.at("found").as_bool() || !o.at("hit").as_bool()) return std::nullopt;
    return BoxOf(o);
}

std::vector<Box> ScriptedPlayer::FindAll(const std::string& name) {
    std::vector<Box> out;
    const auto o = Ask("findall " + name);
    for (const auto& b : o.at("all").as_array())
        if (b.at("hit").as_bool()) out.push_back(BoxOf(b));
    return out;
}

// Plays until the summary screen by repeating one cycle: read the instructions, tap a control, and
// see from the instructions whether the move was taken. It knows nothing of the rules of each
// game, only which objects to tap. `bound` covers the whole match, and running out of it goes
// through Fail.
PlayedMatch ScriptedPlayer::PlayMatch(std::chrono::milliseconds bound) {
    PlayedMatch played;
    const auto until = std::chrono::steady_clock::now() + bound;
    // The instructions line asks for a move while a round is open.
    auto openRound = [&]() -> std::optional<std::string> {
        for (const auto& t : Texts())
            if (t.object == "Instructions" && t.onTop && !t.text.empty() && t.text != "Waiting for Opponent")
                return t.text;
        return std::nullopt;
    };
    // The player's own controls of the game on screen, in the order to try them.
    auto controls = [&]() -> std::vector<Box> {
        // The game is recognised by the objects on screen, and its name is recorded as a side
        // effect. An empty list means that none is ready yet, and the main loop looks again.
        if (Ask("find ButtonPanel").at("found").as_bool()) {
            played.game = "TemplateGame";
            std::vector<Box> out;
            // Buttons not found are left out, so a place in the list is not the button's number:
            // with Button0 gone, the first entry is Button1.
            for (int v = 0; v < 5; ++v)
                if (auto b = Find("Button" + std::to_string(v))) out.push_back(*b);
            return out;
        }
        const auto apparatus = Ask("find PlayerApparatus");
        if (apparatus.at("found").as_bool()) {
            played.game = "MagnetGame";
            const Box own = BoxOf(apparatus);
            std::vector<std::pair<int, Box>> charges;
            // Only values drawn inside the player's own apparatus count. They are sorted by
            // number, so 3, 1, 2 are tried as 1, 2, 3.
            for (const auto& t : Texts())
                if (t.object == "Value" && Inside(t.box, own)) charges.emplace_back(std::atoi(t.text.c_str()), t.box);
            std::sort(charges.begin(), charges.end(), [](auto& a, auto& b) { return a.first < b.first; });
            std::vector<Box> out;
            for (auto& c : charges) out.push_back(c.second);
            return out;
        }
        if (auto boosts = FindAll("BoostButton"); !boosts.empty()) {
            played.game = "AsteroidGame";
            // Boost 0 first (the leftmost): always allowed, it recharges.
            std::sort(boosts.begin(), boosts.end(), [](const Box& a, const Box& b) { return a.x < b.x; });
            return boosts;
        }
        if (auto lanes = FindAll("LaneArea"); !lanes.empty()) {
            played.game = "OmbritGame";
            return lanes;
        }
        if (auto fire = Find("FireButton")) {
            played.game = "ShootingGalleryGame";
            return {*fire};
        }
        return {};
    };
    // Each round tries the controls in order until the game takes one: a
    // value already played (or a boost the fuel does not allow) is off.
    std::optional<std::string> lastAsked;
    // Index of the control to try, wrapped by the list's size: with three controls, 0, 1 and 2 are
    // tried and 3 is the first again.
    std::size_t next = 0;
    while (Screen() != "GameSummaryScreen") {
        if (std::chrono::steady_clock::now() >= until) Fail("the match did not reach its summary while played by taps");
        const auto asked = openRound();
        if (!asked) {
            // A challenge reopened after the opponent's move first offers
            // the round's result.
            for (const auto& t : Texts())
                if (t.onTop && t.text == "See Opponent's Choice") {
                    Tap(t.box);
                    break;
                }
            lastAsked.reset();
            next = 0;
            std::this_thread::sleep_for(150ms);
            continue;
        }
        const auto options = controls();
        if (options.empty()) {
            std::this_thread::sleep_for(150ms);
            continue;
        }
        // One picture before the first tap of the match. `lastAsked` is set right after, so
        // refused taps in the first round do not repeat it.
        if (played.rounds == 0 && !lastAsked) Shot(step + " first round");
        lastAsked = asked;
        const Box target = options[next % options.size()];
        Tap(target);
        // The game takes the move when its instructions change.
        const auto tapped = std::chrono::steady_clock::now();
        // Any change of the instructions within a second counts as the move being taken, their
        // going away included; the same text for the whole second counts as a refusal.
        bool taken = false;
        while (std::chrono::steady_clock::now() - tapped < 1s) {
            const auto now = openRound();
            if (!now || *now != *asked) {
                taken = true;
                break;
            }
            std::this_thread::sleep_for(50ms);
        }
        if (!taken) {
            ++next;
            continue;
        }
        // Both counts rise only for a move that was taken. If controls 0 and 1 are refused and 2
        // is taken, each grows by one and the next round starts from control 0 again.
        ++played.acceptedTaps;
        ++played.rounds;
        next = 0;
        // The round closes before the next one opens.
        const auto closing = std::chrono::steady_clock::now();
        while (openRound() && std::chrono::steady_clock::now() - closing < 3s) std::this_thread::sleep_for(100ms);
    }
    return played;
}

// Empty when the client reports something other than a string, such as null. Scene and Screen each
// ask anew, so two calls in a row may see different frames.
std::string ScriptedPlayer::Scene() {
    const auto s = Ask("state");
    return s.at("scene").is_string() ? std::string(s.at("scene").as_string()) : "";
}

std::string ScriptedPlayer::Screen() {
    const auto s = Ask("state");
    return s.at("screen").is_string() ? std::string(s.at("screen").as_string()) : "";
}

std::vector<std::string> ScriptedPlayer::TextsOnTop() {
    std::vector<std::string> out;
    const json::value texts = Ask("texts");
    for (const auto& t : texts.at("texts").as_array())
        if (t.at("onTop").as_bool()) out.emplace_back(t.at("text").as_string());
    return out;
}

// Matches any part of a text, case included: "Level 1" is also found in "Level 10".
bool ScriptedPlayer::TextOnTop(const std::string& text) {
    for (const auto& t : TextsOnTop())
        if (t.find(text) != std::string::npos) return true;
    return false;
}

// The condition is tested before the clock, so it runs at least once even with a bound of zero. It
// may run many times, and states shorter than the 100 ms between looks can be missed. An exception
// inside it is turned into Fail, so that the step and screen are still reported.
void ScriptedPlayer::WaitUntil(const std::string& what, const std::function<bool()>& condition,
                               std::chrono::milliseconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    for (;;) {
        try {
            if (condition()) return;
        } catch (const std::exception& e) {
            Fail("while waiting for " + what + ": " + e.what());
        }
        if (std::chrono::steady_clock::now() >= until) {
            std::ostringstream s;
            s << "waited " << std::chrono::duration_cast<std::chrono::seconds>(bound).count() << " s for " << what;
            Fail(s.str());
        }
        std::this_thread::sleep_for(100ms);
    }
}

void ScriptedPlayer::WaitForScene(const std::string& scene, std::chrono::milliseconds bound) {
    WaitUntil("the scene \"" + scene + "\"", [&] { return Scene() == scene; }, bound);
}

void ScriptedPlayer::WaitForScreen(const std::string& screen, std::chrono::milliseconds bound) {
    WaitUntil("the screen \"" + screen + "\"", [&] { return Screen() == screen; }, bound);
}

// Returns the box of the first text on top that contains `text`, from the same snapshot that
// matched. When none comes, WaitUntil throws, so an unset box is never returned.
Box ScriptedPlayer::WaitForText(const std::string& text, std::chrono::milliseconds bound) {
    Box found;
    WaitUntil("the text \"" + text + "\"",
              [&] {
                  const json::value texts = Ask("texts");
                  for (const auto& t : texts.at("texts").as_array()) {
                      if (!t.at("onTop").as_bool()) continue;
                      if (std::string_view(t.at("text").as_string()).find(text) == std::string_view::npos)
                          continue;
                      found = {static_cast<float>(t.at("x").to_number<double>()),
                               static_cast<float>(t.at("y").to_number<double>()),
                               static_cast<float>(t.at("w").to_number<double>()),
                               static_cast<float>(t.at("h").to_number<double>())};
                      return true;
                  }
                  return false;
              },
              bound);
    return found;
}

// Holds at once if the text has not appeared yet, so wait for it to appear before waiting for it
// to go.
void ScriptedPlayer::WaitForTextGone(const std::string& text, std::chrono::milliseconds bound) {
    WaitUntil("the text \"" + text + "\" to go", [&] { return !TextOnTop(text); }, bound);
}

Box ScriptedPlayer::WaitForObject(const std::string& name, std::chrono::milliseconds bound) {
    Box found;
    WaitUntil("the object \"" + name + "\" on top",
              [&] {
                  const auto o = Ask("find " + name);
                  if (!o.at("found").as_bool() || !o.at("hit").as_bool()) return false;
                  found = {static_cast<float>(o.at("x").to_number<double>()),
                           static_cast<float>(o.at("y").to_number<double>()),
                           static_cast<float>(o.at("w").to_number<double>()),
                           static_cast<float>(o.at("h").to_number<double>())};
                  return true;
              },
              bound);
    return found;
}

void ScriptedPlayer::Tap(const Box& box) {
    std::ostringstream s;
    // std::fixed is needed for whole pixels: without it a precision of 0 means one significant
    // digit, and 640 would be written as 6e+02.
    s << std::fixed << std::setprecision(0) << "tap " << box.CentreX() << " " << box.CentreY();
    const auto r = Ask(s.str());
    if (Contains(r, "error")) Fail("the tap was refused: " + json::serialize(r));
}

// The picture is taken before the tap and so shows what was tapped. The box was read earlier
// still, so the text must have stopped moving by the time it is found.
void ScriptedPlayer::TapText(const std::string& text, std::chrono::milliseconds bound) {
    const Box box = WaitForText(text, bound);
    Shot(step);
    Tap(box);
}

void ScriptedPlayer::TapObject(const std::string& name, std::chrono::milliseconds bound) {
    const Box box = WaitForObject(name, bound);
    Shot(step);
    Tap(box);
}

// Returns once the client has answered, whatever the answer says; callers see the effect by
// waiting for the screen it should lead to.
void ScriptedPlayer::Back() {
    Shot(step);
    Ask("key back");
}

// The text must be a single line, since a newline would end the request early.
void ScriptedPlayer::Type(const std::string& text) {
    Ask("type " + text);
}

// Goes through all drawn texts, covered ones too. A label with rich text off would show such a tag
// to the player as plain characters. Shot calls this, so most steps of a road check it in passing.
void ScriptedPlayer::NoRawMarkup() {
    for (const auto& t : Texts()) {
        if (t.richText) continue;
        for (const char* tag : {"<sprite", "<color"})
            if (t.text.find(tag) != std::string::npos)
                Fail("the label " + t.object + " has rich text off and draws its tags: " + t.text);
    }
}

fs::path ScriptedPlayer::Shot(const std::string& name) {
    // Skipped once a failure is being reported: Fail takes a picture itself, and a bad label would
    // otherwise lead from Shot to Fail and back without end.
    if (!failing) NoRawMarkup();
    char number[8];
    // The number rises even if the screenshot is then refused, so numbers may have gaps but keep
    // the order of the road. The first shot named "shell" becomes 01-shell.png, a name RoadsTest
    // looks for.
    std::snprintf(number, sizeof number, "%02d", ++shots);
    const fs::path file = output / (std::string(number) + "-" + Slug(name) + ".png");
    const auto r = Ask("screenshot " + file.string());
    if (Contains(r, "error")) return {};
    recentShots.push_back(file);
    // Only the last three are kept for the failure message; the files themselves stay in the
    // folder.
    if (recentShots.size() > 3) recentShots.erase(recentShots.begin());
    return file;
}

// Reads the file afresh on each call, so while the client runs, a later call may return more.
std::string ScriptedPlayer::Log() const {
    std::ifstream in(logPath);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Never returns: it ends in a throw, and callers rely on that. The step and the reason are written
// first, so they survive when the client can no longer be asked.
void ScriptedPlayer::Fail(const std::string& what) {
    std::ostringstream msg;
    msg << "step \"" << step << "\": " << what << "\n";
    failing = true;
    try {
        if (fd >= 0) {
            const auto state = Ask("state");
            msg << "on screen: " << json::serialize(state) << "\n  texts on top:";
            for (const auto& t : TextsOnTop()) msg << " [" << t << "]";
            msg << "\n";
            Shot("failure");
        }
    } catch (const std::exception& e) {
        msg << "(the client did not say what is on screen: " << e.what() << ")\n";
    }
    msg << "last screenshots:";
    for (const auto& p : recentShots) msg << " " << p.string();
    const std::string log = Log();
    std::size_t at = log.size();
    for (int lines = 0; lines < 40 && at > 0; ++lines) at = log.rfind('\n', at - 1);
    // RoadsTest cuts the quoted log out of the message by "end of the client's log" and the "):"
    // with its newline, so this wording has to change together with that test.
    msg << "\nend of the client's log (" << logPath.string() << "):\n"
        << (at == std::string::npos ? log : log.substr(at));
    throw std::runtime_error(msg.str());
}

// For a tap that may come too early to count: up to three taps, each watched for 2 s. An effect
// slower than that gets a second tap, so the target must bear being tapped again. If the text
// vanishes without the effect, the next TapText waits for it and fails.
void ScriptedPlayer::TapTextUntil(const std::string& text, const std::string& what,
                                  const std::function<bool()>& taken) {
    for (int tap = 0; tap < 3; ++tap) {
        TapText(text);
        const auto until = std::chrono::steady_clock::now() + 2s;
        while (std::chrono::steady_clock::now() < until) {
            if (taken()) return;
            std::this_thread::sleep_for(100ms);
        }
    }
    Fail("three taps on \"" + text + "\" did not bring " + what);
}

}  // namespace Quorvel::Roads
