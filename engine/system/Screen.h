#pragma once
// Engine::Screen: the size of the drawing surface, its safe area and the
// screen-sleep setting.
//
// The window layer sets the size and DPI; headless runs keep the default
// 1080x1920 portrait. SafeArea() is the part of the screen that no notch or
// bar covers, in pixels with the origin at the bottom-left (y up). Insets can
// be simulated with SetSimulatedInsets, or with the environment variable
// QUORVEL_SAFE_AREA="top,bottom,left,right" (pixels); the call wins over the
// variable. The runtime's shutdown puts everything back to the defaults.
//
// The sleep timeout follows the engine's convention: NeverSleep (-1) keeps
// the screen on (SDL's screen saver is disabled while video is up),
// SystemSetting (-2) leaves it to the system; a desktop has no timeout of its
// own, so any other value acts as SystemSetting and is remembered.

#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {

struct ScreenInsets {
    float top = 0, bottom = 0, left = 0, right = 0;
    bool operator==(const ScreenInsets&) const = default;
};

class Screen {
public:
    static constexpr int DefaultWidth = 1080;
    static constexpr int DefaultHeight = 1920;
    static constexpr float DefaultDpi = 96.0f;
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static int Width();
    static int Height();
    static void SetSize(int width, int height);
    static float Dpi();
    static void SetDpi(float dpi);

    static Rect SafeArea();
    static ScreenInsets Insets();
    static void SetSimulatedInsets(float top, float bottom, float left, float right);
    static void ClearSimulatedInsets();
    // Reads "top,bottom,left,right": four non-negative numbers.
    static std::optional<ScreenInsets> ParseInsets(std::string_view text);

    static int SleepTimeout();
    static void SetSleepTimeout(int timeout);
};

}  // namespace Engine
