/*
 * Keeps the app-level state of a run in one AppState that the static methods share: deep links,
 * back key, focus, pause, the clipboard fallback and the device id. The Notify and link methods
 * change that state and raise its events; plain getters read it. Methods whose state must be
 * cleared later call Hook() first, which subscribes once to the end of the frame and to the
 * runtime's shutdown. URLs and the clipboard go to SDL, unless an opener is set or video is down.
 */
#include "engine/system/Application.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <random>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"

#ifndef QUORVEL_VERSION
#define QUORVEL_VERSION "0.0.0"
#endif

namespace Engine {
namespace {

struct AppState {
    std::string absoluteUrl;
    std::deque<std::string> pendingLinks;
    Event<std::string> deepLinkActivated;
    bool backKey = false;
    bool focused = true;
    bool paused = false;
    Event<bool> focusChanged;
    Event<bool> pauseChanged;
    std::string clipboard;
    std::function<bool(const std::string&)> urlOpener;
    std::filesystem::path deviceIdDir;
    std::string deviceId;
    // The new device id's write, until its outcome is seen.
    std::shared_ptr<const AtomicFile::Queued> deviceIdWrite;
    bool hooked = false;
    std::vector<Subscription> subs;
};

AppState& A() {
    static AppState a;
    return a;
}

// A new device id is written without the frame waiting for the disk; a
// failure is told once the write has ended.
void TakeDeviceIdWriteOutcome() {
    auto& a = A();
    if (!a.deviceIdWrite || !a.deviceIdWrite->Done()) return;
    if (!a.deviceIdWrite->Succeeded())
        Log::WarningF("The device id could not be stored, it lasts for this run only: {}", a.deviceIdWrite->Error());
    // Dropping the handle makes the next call return at once, so a failure is logged a single
    // time.
    a.deviceIdWrite.reset();
}

// Runs its body once per process: hooked and the subscriptions survive a shutdown, so a later run
// does not subscribe again.
void Hook() {
    auto& a = A();
    if (a.hooked) return;
    a.hooked = true;
    a.subs.push_back(Runtime::OnPhase(Phase::EndOfFrame).Add([] {
        A().backKey = false;
        TakeDeviceIdWriteOutcome();
    }));
    a.subs.push_back(Runtime::OnShutdown().Add([] {
        // A run ends with its device id on the disk, as a write made at once.
        if (A().deviceIdWrite) {
            // TakeDeviceIdWriteOutcome() ignores a write that has not ended, so the flush has to
            // come first for a late failure to be logged.
            AtomicFile::Flush();
            TakeDeviceIdWriteOutcome();
        }
        // The events, the URL opener and the cached device id outlive this reset, and focus and
        // pause change here without raising their events.
        auto& s = A();
        s.absoluteUrl.clear();
        s.pendingLinks.clear();
        s.backKey = false;
        s.focused = true;
        s.paused = false;
        s.clipboard.clear();
    }));
}

// Accepts 1 to 128 letters, digits or hyphens, so the 32 hex digits of NewDeviceId() pass and an
// empty text does not.
bool IsValidDeviceId(std::string_view id) {
    return !id.empty() && id.size() <= 128 &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

std::string NewDeviceId() {
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        // Four words of eight hex digits give 32 characters. The lowest four bits come first, so
        // 0x1234abcd is spelled dcba4321.
        auto word = rd();
        for (int n = 0; n < 8; ++n) id += kHex[(word >> (n * 4)) & 15];
    }
    return id;
}

// "scheme:..." as RFC 3986 spells a scheme, and nothing that a program
// receiving the text could read as an option or a second argument.
bool IsOpenableUrl(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        unsigned char c = url[i];
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    // Bytes above 0x7f pass, so unescaped UTF-8 text is accepted after the scheme.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

bool VideoIsUp() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

std::string Application::Version() {
    return QUORVEL_VERSION;
}

std::string Application::Platform() {
    utsname u{};
    if (::uname(&u) != 0) return "Linux";
    return u.sysname;
}

std::string Application::OperatingSystem() {
    utsname u{};
    if (::uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

std::string Application::DeviceUniqueIdentifier() {
    Hook();
    auto& a = A();
    // Looked at before a new write may replace the handle below, so the outcome of a write that
    // has ended is not lost.
    TakeDeviceIdWriteOutcome();
    auto dir = Paths::DataDir();
    // The cache holds for one data directory; if DataDir() changes, the id is read or made again
    // for the new one.
    if (!a.deviceId.empty() && a.deviceIdDir == dir) return a.deviceId;
    auto path = dir / "device-id";
    std::string id;
    if (auto text = AtomicFile::Read(path)) {
        id = *text;
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
    }
    // A missing or blank file leaves the id empty and gets a new one silently; only unusable text
    // is warned about.
    if (!IsValidDeviceId(id)) {
        if (!id.empty()) Log::WarningF("The device id in {} is unreadable; making a new one", path.string());
        id = NewDeviceId();
        a.deviceIdWrite = AtomicFile::WriteInBackground(path, id + "\n");
    }
    a.deviceIdDir = dir;
    a.deviceId = id;
    return id;
}

bool Application::OpenURL(std::string_view url) {
    std::string text(url);
    if (!IsOpenableUrl(text)) {
        Log::WarningF("OpenURL: \"{}\" is not a URL that can be opened", text);
        return false;
    }
    auto& a = A();
    // A custom opener has the last word: when it refuses, SDL is not tried.
    if (a.urlOpener) {
        if (a.urlOpener(text)) return true;
        Log::WarningF("OpenURL: could not open {}", text);
        return false;
    }
    if (SDL_OpenURL(text.c_str()) != 0) {
        Log::WarningF("OpenURL: could not open {}: {}", text, SDL_GetError());
        return false;
    }
    return true;
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    A().urlOpener = std::move(opener);
}

std::string Application::ClipboardText() {
    if (VideoIsUp()) {
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }
    return A().clipboard;
}

void Application::SetClipboardText(std::string_view text) {
    Hook();
    if (VideoIsUp()) {
        // A string_view need not end in a zero byte, which SDL's C interface requires.
        std::string copy(text);
        if (SDL_SetClipboardText(copy.c_str()) == 0) return;
        Log::WarningF("The clipboard could not be set: {}", SDL_GetError());
    }
    A().clipboard = std::string(text);
}

const std::string& Application::AbsoluteURL() {
    return A().absoluteUrl;
}

void Application::SetLaunchDeepLink(std::string url) {
    if (!url.empty()) SimulateDeepLink(std::move(url));
}

void Application::SimulateDeepLink(std::string url) {
    Hook();
    auto& a = A();
    // Set before the listeners run, so one that reads AbsoluteURL() sees the link it was called
    // for. Every link replaces it, not just the launch one.
    a.absoluteUrl = url;
    // A link that reaches a listener is taken; one that comes while nobody
    // listens waits, among the last MAX_PENDING_LINKS, for TakePendingDeepLink.
    if (!a.deepLinkActivated.Empty()) {
        a.deepLinkActivated.Invoke(url);
        return;
    }
    // With eight links waiting, a ninth pushes out the oldest.
    if (a.pendingLinks.size() >= MAX_PENDING_LINKS) a.pendingLinks.pop_front();
    a.pendingLinks.push_back(std::move(url));
}

Event<std::string>& Application::DeepLinkActivated() {
    return A().deepLinkActivated;
}

std::optional<std::string> Application::TakePendingDeepLink() {
    auto& a = A();
    if (a.pendingLinks.empty()) return std::nullopt;
    auto link = std::move(a.pendingLinks.front());
    a.pendingLinks.pop_front();
    return link;
}

std::size_t Application::PendingDeepLinkCount() {
    return A().pendingLinks.size();
}

void Application::NotifyBackKey() {
    Hook();
    A().backKey = true;
}

bool Application::BackKeyPressedThisFrame() {
    return A().backKey;
}

void Application::Quit() {
    Runtime::RequestQuit();
}

Event<bool>& Application::FocusChanged() {
    return A().focusChanged;
}
Event<bool>& Application::PauseChanged() {
    return A().pauseChanged;
}
bool Application::IsFocused() {
    return A().focused;
}
bool Application::IsPaused() {
    return A().paused;
}

void Application::NotifyFocusChanged(bool focused) {
    Hook();
    auto& a = A();
    if (a.focused == focused) return;
    // Stored before the event is raised, so a listener that calls IsFocused() gets the new value
    // and a repeated notification from inside one ends at the check above.
    a.focused = focused;
    a.focusChanged.Invoke(focused);
}

void Application::NotifyPauseChanged(bool paused) {
    Hook();
    auto& a = A();
    if (a.paused == paused) return;
    a.paused = paused;
    // Listeners run before the save below, so preferences they set on pause are stored with it.
    a.pauseChanged.Invoke(paused);
    // A paused app may be ended without another frame: keep what changed.
    if (paused) Preferences::Save();
}

}  // namespace Engine
