#pragma once
// Engine::Application: facts about the running app and the device, and the
// app-level signals the operating system sends.
//
//  - Version() is the build's version; Platform() and OperatingSystem()
//    describe the system ("Linux", "Linux 6.1.0-18-amd64").
//  - DeviceUniqueIdentifier() is a random id made on the first run and kept
//    in DataDir()/device-id.
//  - Deep links: the link the app was started with (SetLaunchDeepLink, from
//    `--deeplink URL`) is AbsoluteURL(); every link that arrives is raised
//    through DeepLinkActivated, which takes it. A link that arrives while
//    nothing listens is queued (the last MAX_PENDING_LINKS of them) until
//    TakePendingDeepLink takes it. SimulateDeepLink is how tests and the
//    platform layer hand one in.
//  - The back key: the window layer calls NotifyBackKey() for Escape;
//    BackKeyPressedThisFrame() then holds until the end of that frame (or,
//    between frames, until the end of the next one).
//  - Focus and pause: the window layer (or a test) calls NotifyFocusChanged /
//    NotifyPauseChanged; listeners hear only real changes.
//
// Per-run state (links, back key, focus, pause, the clipboard fallback) is
// cleared when the runtime shuts down.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace Engine {

class Application {
public:
    static std::string Version();
    static std::string Platform();
    static std::string OperatingSystem();
    static std::string DeviceUniqueIdentifier();

    // Opens a URL in the desktop's handler for it. Only text of the form
    // "scheme:rest" without spaces or control characters is handed on.
    // Returns false (and logs a warning) when it cannot be opened.
    static bool OpenURL(std::string_view url);
    // Replaces the desktop hand-over (tests, other platforms); an empty
    // function restores it.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    // The system clipboard while SDL's video is up, otherwise an in-process one.
    static std::string ClipboardText();
    static void SetClipboardText(std::string_view text);

    static const std::string& AbsoluteURL();
    static void SetLaunchDeepLink(std::string url);
    static void SimulateDeepLink(std::string url);
    static Event<std::string>& DeepLinkActivated();
    // The oldest link not yet taken.
    static constexpr std::size_t MAX_PENDING_LINKS = 8;
    static std::optional<std::string> TakePendingDeepLink();
    static std::size_t PendingDeepLinkCount();

    static void NotifyBackKey();
    static bool BackKeyPressedThisFrame();

    static void Quit();

    static Event<bool>& FocusChanged();
    static Event<bool>& PauseChanged();
    static bool IsFocused();
    static bool IsPaused();
    static void NotifyFocusChanged(bool focused);
    static void NotifyPauseChanged(bool paused);
};

}  // namespace Engine
