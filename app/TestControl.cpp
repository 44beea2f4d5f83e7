/*
 * Answers a script over a Unix socket: a request is one line of text, its reply one line of JSON.
 * Open makes the socket; after that Poll, called once per frame, takes in new connections, gathers
 * bytes into lines and passes whole lines to Handle, whose reply it sends back at once. Questions
 * read the live scene and canvases directly, while taps, keys and typing go into SDL's event
 * queue, so their reply means queued, not yet acted on. Boxes in replies are in window pixels, the
 * same space a tap is given in.
 */
#include "app/TestControl.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shared/Views/View.h"

namespace Quorvel::App {

namespace {

// A request line longer than this is a fault of the other side: dropped.
constexpr std::size_t MAX_LINE = 64 * 1024;

// Screen pixels (y up) to the window's (top-left origin), where the canvas
// sits at the renderer's origin.
boost::json::object Box(const Engine::Rect& r) {
    const float h = static_cast<float>(Engine::Renderer::Height());
    const float x0 = static_cast<float>(Engine::Renderer::OriginX());
    const float y0 = static_cast<float>(Engine::Renderer::OriginY());
    // Flipping y makes the rect's upper edge the box's `y`: with a height of 960 and an origin of
    // 0, a rect whose YMax is 150 starts at 810.
    return {{"x", x0 + r.x}, {"y", y0 + h - r.YMax()}, {"w", r.width}, {"h", r.height}};
}

// The smallest rect around both, gaps included: spans 0 to 10 and 20 to 30 give 0 to 30, whose
// centre lies on neither.
Engine::Rect Union(const Engine::Rect& a, const Engine::Rect& b) {
    const float x0 = std::min(a.XMin(), b.XMin()), y0 = std::min(a.YMin(), b.YMin());
    const float x1 = std::max(a.XMax(), b.XMax()), y1 = std::max(a.YMax(), b.YMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

// The nearest of `go` and its parents named `name`, or null.
const Engine::GameObject* Named(const Engine::GameObject* go, const std::string& name) {
    // A null `go` gives null, so the result of a raycast that hit nothing can be passed straight
    // in.
    for (; go; go = go->Parent())
        if (go->Name() == name) return go;
    return nullptr;
}

// The screen or dialog an object belongs to (its nearest view), else its root.
const Engine::GameObject* Scope(const Engine::GameObject* go) {
    const Engine::GameObject* root = go;
    for (; go; go = go->Parent()) {
        if (go->GetComponent<Common::Views::View>()) return go;
        // Trails one step behind `go`, so it still holds the topmost object when the climb runs
        // off the end.
        root = go;
    }
    return root;
}

// What a tap at the box's centre reaches first (the topmost raycast target).
const Engine::GameObject* TopAt(const Engine::Rect& r) {
    // Expects the canvas rect with y up, not the flipped one from Box.
    return Engine::EventSystem::RaycastTop({r.x + r.width / 2, r.y + r.height / 2});
}

// Every drawn graphic, lowest canvas first and in draw order within one:
// what is drawn later is on top.
template <typename Visit>
void ForEachDrawn(Visit&& visit) {
    for (Engine::Canvas* canvas : Engine::Canvas::ActiveCanvases())
        canvas->ForEachDrawn([&](Engine::Graphic& g, const Engine::Rect& r) { visit(g, r); });
}

// Queues the press and its release together, so no request leaves a key held down. SDL copies the
// event, which is why a local one will do.
void PushKey(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
    }
}

// The motion comes first so that the pointer is already at the spot when the button goes down.
void PushTap(int x, int y) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = x;
    move.motion.y = y;
    SDL_PushEvent(&move);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

void PushText(const std::string& text) {
    // SDL's text event holds 31 bytes; split between code points.
    std::size_t at = 0;
    while (at < text.size()) {
        // Takes up to 31 bytes, then backs off while the next chunk would start inside a
        // character. With 30 ASCII letters and a two-byte é, 31 would cut the é, so 30 go out now
        // and 2 in the next event.
        std::size_t n = std::min<std::size_t>(text.size() - at, sizeof(SDL_TextInputEvent::text) - 1);
        while (n > 0 && at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) --n;
        // Only a run of stray continuation bytes, which is not valid UTF-8, brings `n` to 0.
        // Without this stop the loop would never move on; the rest of the text is dropped.
        if (n == 0) break;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::memcpy(e.text.text, text.data() + at, n);
        SDL_PushEvent(&e);
        at += n;
    }
}

std::string Error(const std::string& why) {
    // The serializer escapes quotes and control characters, so request text quoted in `why` cannot
    // break the one-line reply.
    return boost::json::serialize(boost::json::object{{"error", why}});
}

}  // namespace

TestControl::TestControl(std::string path) : path(std::move(path)) {}

TestControl::~TestControl() {
    for (auto& c : connections) ::close(c.fd);
    // A failed Open leaves `listener` negative, and then the path is not touched here.
    if (listener >= 0) {
        ::close(listener);
        ::unlink(path.c_str());
    }
}

bool TestControl::Open() {
    sockaddr_un addr{};
    // A path as long as sun_path is refused too, because one byte must stay for the terminator
    // that the zeroed `addr` supplies.
    if (path.empty() || path.size() >= sizeof(addr.sun_path)) {
        Engine::Log::Warning("The test control socket path is empty or too long");
        return false;
    }
    listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0) return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    ::unlink(path.c_str());
    // Only the owner may connect: the socket is made with no other bits.
    const mode_t old = ::umask(0177);
    // bind fails when the path exists, hence the unlink before it. The mask 0177 leaves mode 0600
    // at most; it holds for the whole process, so it is put back right after.
    const bool bound = ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    ::umask(old);
    if (!bound || ::listen(listener, 4) != 0) {
        Engine::Log::Warning(std::string("The test control socket cannot listen: ") + std::strerror(errno));
        ::close(listener);
        // Makes Poll and the destructor skip the closed descriptor.
        listener = -1;
        return false;
    }
    return true;
}

// Run calls this before RunFrame, so replies show what the previous frame left. `frame` is the
// number of frames already run, 0 on the first call.
void TestControl::Poll(long frame) {
    if (listener < 0) return;
    for (int fd; (fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;)
        connections.push_back({fd, {}});
    for (auto it = connections.begin(); it != connections.end();) {
        char buf[4096];
        bool closed = false;
        // Reads until the socket has nothing more. An unfinished line stays in `pending` for a
        // later call.
        for (;;) {
            const ssize_t n = ::recv(it->fd, buf, sizeof(buf), 0);
            if (n > 0) {
                it->pending.append(buf, static_cast<std::size_t>(n));
                continue;
            }
            // 0 means the other side has closed its end. Lines still in `pending` then go
            // unanswered, so a script must keep its end open until it has the reply.
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) closed = true;
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        // Handles whole lines in the order they came: from "state\nta" it answers state and keeps
        // ta.
        for (std::size_t nl; !closed && (nl = it->pending.find('\n')) != std::string::npos;) {
            std::string line = it->pending.substr(0, nl);
            it->pending.erase(0, nl + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::string reply = Handle(line, frame) + "\n";
            // Replies are small; the other side reads each before it asks again.
            for (std::size_t sent = 0; sent < reply.size();) {
                // MSG_NOSIGNAL turns a vanished reader into an error return; otherwise SIGPIPE
                // would end the process. A partial send goes on from `sent`, and a full buffer is
                // retried after a millisecond, during which the frame loop waits.
                const ssize_t n = ::send(it->fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n > 0) {
                    sent += static_cast<std::size_t>(n);
                } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                    ::usleep(1000);
                } else {
                    closed = true;
                    break;
                }
            }
        }
        // Whole lines are already taken out, so only an unfinished one counts towards the limit,
        // not a batch of short requests.
        if (it->pending.size() > MAX_LINE) closed = true;
        if (closed) {
            ::close(it->fd);
            it = connections.erase(it);
        } else {
            ++it;
        }
    }
}

// The first word picks the request and the rest of the line is its argument. Every path returns
// one JSON object, which keeps requests and replies paired.
std::string TestControl::Handle(const std::string& line, long frame) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "state") {
        boost::json::object o{{"frame", frame}};
        auto* scene = Engine::SceneManager::ActiveScene();
        // Both arms are wrapped because the conditional needs a common type. With no scene the key
        // stays, as null.
        o["scene"] = scene ? boost::json::value(scene->Name()) : boost::json::value(nullptr);
        auto screens = Common::Services::ServiceLocator::Get<Common::Views::ScreenManager>();
        auto* top = screens ? screens->ActiveScreen() : nullptr;
        o["screen"] = top ? boost::json::value(top->GetGameObject().Name()) : boost::json::value(nullptr);
        // Where the canvas is drawn, in window pixels.
        o["canvas"] = Box({0, 0, static_cast<float>(Engine::Renderer::Width()),
                           static_cast<float>(Engine::Renderer::Height())});
        return boost::json::serialize(o);
    }
    if (command == "texts") {
        boost::json::array texts;
        ForEachDrawn([&](Engine::Graphic& g, const Engine::Rect& r) {
            auto* text = dynamic_cast<Engine::Text*>(&g);
            if (!text || text->GetText().empty()) return;
            // `r` stays as it is for the raycast below; only the reply gets the flipped box.
            auto box = Box(r);
            // Drawn under another screen or dialog, the text is not seen.
            const Engine::GameObject* top = TopAt(r);
            // Views are compared rather than objects, so a text whose centre is covered by a
            // button of its own dialog still counts as on top. So does one where the raycast finds
            // nothing.
            box["onTop"] = !top || Scope(top) == Scope(&g.GetGameObject());
            box["text"] = text->GetText();
            box["richText"] = text->RichTextEnabled();
            box["object"] = g.GetGameObject().Name();
            texts.push_back(std::move(box));
        });
        return boost::json::serialize(boost::json::object{{"texts", std::move(texts)}});
    }
    if (command == "find") {
        std::string name;
        // Takes the rest of the line, so a name may contain spaces.
        std::getline(in >> std::ws, name);
        if (name.empty()) return Error("find needs an object name");
        const Engine::GameObject* topmost = nullptr;
        Engine::Rect box;
        ForEachDrawn([&](Engine::Graphic& g, const Engine::Rect& r) {
            const Engine::GameObject* owner = Named(&g.GetGameObject(), name);
            if (!owner) return;
            // Graphics of one owner drawn in a row grow the box; another owner starts it afresh,
            // so the last drawn wins. For owners A, A, B the answer is B's box alone.
            box = owner == topmost ? Union(box, r) : r;
            topmost = owner;
        });
        // A missing object is an ordinary answer, not an error, so a script can keep asking until
        // it appears.
        if (!topmost) return boost::json::serialize(boost::json::object{{"found", false}});
        auto o = Box(box);
        o["found"] = true;
        // Whether a tap at its centre reaches it (or something inside it).
        o["hit"] = Named(TopAt(box), name) == topmost;
        return boost::json::serialize(o);
    }
    if (command == "findall") {
        std::string name;
        std::getline(in >> std::ws, name);
        if (name.empty()) return Error("findall needs an object name");
        // Kept in the order of first drawing, lowest first. Unlike find, graphics of one owner are
        // joined even when others are drawn between them.
        std::vector<std::pair<const Engine::GameObject*, Engine::Rect>> owners;
        ForEachDrawn([&](Engine::Graphic& g, const Engine::Rect& r) {
            const Engine::GameObject* owner = Named(&g.GetGameObject(), name);
            if (!owner) return;
            for (auto& [o, box] : owners) {
                if (o != owner) continue;
                box = Union(box, r);
                // Leaves only the visitor; the walk goes on with the next graphic.
                return;
            }
            owners.emplace_back(owner, r);
        });
        boost::json::array all;
        for (const auto& [owner, box] : owners) {
            auto o = Box(box);
            // Named stops at the nearest match, so where an object of the same name lies inside
            // another, a hit on the inner one does not count for the outer.
            o["hit"] = Named(TopAt(box), name) == owner;
            all.push_back(std::move(o));
        }
        return boost::json::serialize(boost::json::object{{"all", std::move(all)}});
    }
    if (command == "tap") {
        float x = 0, y = 0;
        if (!(in >> x >> y)) return Error("tap needs X Y");
        // Fractions are read because boxes can have them, then cut off: 270.5 becomes 270.
        PushTap(static_cast<int>(x), static_cast<int>(y));
        return R"({"ok":true})";
    }
    if (command == "key") {
        std::string key;
        in >> key;
        if (key == "back") {
            PushKey(SDLK_ESCAPE);
        } else if (key == "enter") {
            PushKey(SDLK_RETURN);
        } else if (key == "tab") {
            PushKey(SDLK_TAB);
        } else if (key == "backspace") {
            PushKey(SDLK_BACKSPACE);
        } else {
            return Error("key takes back, enter, tab or backspace");
        }
        return R"({"ok":true})";
    }
    if (command == "type") {
        std::string text;
        // Spaces before the text are skipped, those inside it are kept. An empty text queues
        // nothing and is still answered with ok.
        std::getline(in >> std::ws, text);
        PushText(text);
        return R"({"ok":true})";
    }
    if (command == "screenshot") {
        std::string file;
        std::getline(in >> std::ws, file);
        if (file.empty()) return Error("screenshot needs a path");
        // Saved before the reply goes out, so ok means Save has already reported success.
        return Engine::Screenshot::Save(file) ? R"({"ok":true})" : Error("the screenshot could not be saved");
    }
    // A blank line ends here too, with an empty command.
    return Error("unknown request '" + command + "'");
}

}  // namespace Quorvel::App
