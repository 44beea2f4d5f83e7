/*
 * Holds the screen's size, DPI, simulated insets and sleep setting in one shared ScreenState,
 * which a handler subscribed through Hook() resets at shutdown. SafeArea() subtracts from the size
 * what Insets() finds: simulated values first, then the environment variable read by
 * ParseInsets(), then nothing. SetSleepTimeout() also passes the setting to SDL when its video is
 * up.
 */
#include "engine/system/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {
namespace {

struct ScreenState {
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
    float dpi = Screen::DefaultDpi;
    std::optional<ScreenInsets> simulated;
    std::string warnedEnv;  // the last bad QUORVEL_SAFE_AREA reported
    int sleepTimeout = Screen::SystemSetting;
    bool hooked = false;
    std::vector<Subscription> subs;
};

ScreenState& S() {
    static ScreenState s;
    return s;
}

void Hook() {
    auto& s = S();
    if (s.hooked) return;
    s.hooked = true;
    // warnedEnv is left alone, so the same bad value is not reported again in a later run of the
    // process.
    s.subs.push_back(Runtime::OnShutdown().Add([] {
        auto& st = S();
        st.width = Screen::DefaultWidth;
        st.height = Screen::DefaultHeight;
        st.dpi = Screen::DefaultDpi;
        st.simulated.reset();
        st.sleepTimeout = Screen::SystemSetting;
    }));
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

int Screen::Width() {
    return S().width;
}
int Screen::Height() {
    return S().height;
}

void Screen::SetSize(int width, int height) {
    Hook();
    S().width = std::max(0, width);
    S().height = std::max(0, height);
}

float Screen::Dpi() {
    return S().dpi;
}
void Screen::SetDpi(float dpi) {
    Hook();
    // A zero, negative, infinite or NaN value leaves the last DPI in place.
    if (dpi > 0 && std::isfinite(dpi)) S().dpi = dpi;
}

std::optional<ScreenInsets> Screen::ParseInsets(std::string_view text) {
    float values[4];
    for (int i = 0; i < 4; ++i) {
        auto comma = text.find(',');
        // The first three numbers need a comma after them and the fourth must have none, so both
        // "1,2,3" and "1,2,3,4," fail.
        if ((i < 3) != (comma != std::string_view::npos)) return std::nullopt;
        auto part = Trim(text.substr(0, comma));
        float v = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // from_chars stops at the first character it cannot use, so the end check is what rejects
        // "12px".
        if (ec != std::errc() || end != part.data() + part.size() || part.empty() || !std::isfinite(v) ||
            v < 0) {
            return std::nullopt;
        }
        values[i] = v;
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return ScreenInsets{values[0], values[1], values[2], values[3]};
}

ScreenInsets Screen::Insets() {
    auto& s = S();
    if (s.simulated) return *s.simulated;
    const char* env = std::getenv("QUORVEL_SAFE_AREA");
    if (!env || !*env) return {};
    if (auto parsed = ParseInsets(env)) return *parsed;
    // A bad value is logged once and again only after it has changed, however often the insets are
    // asked for.
    if (s.warnedEnv != env) {
        s.warnedEnv = env;
        Log::WarningF("QUORVEL_SAFE_AREA=\"{}\" is not \"top,bottom,left,right\"; no insets are simulated",
                      env);
    }
    return {};
}

Rect Screen::SafeArea() {
    auto in = Insets();
    float w = static_cast<float>(Width()), h = static_cast<float>(Height());
    // On 1080x1920 with 100 at the top and 50 at the bottom this gives Rect(0, 50, 1080, 1770).
    // Insets larger than the screen give an empty area, not a negative size.
    float left = std::min(in.left, w), bottom = std::min(in.bottom, h);
    float width = std::max(0.0f, w - in.left - in.right);
    float height = std::max(0.0f, h - in.top - in.bottom);
    return Rect(left, bottom, width, height);
}

void Screen::SetSimulatedInsets(float top, float bottom, float left, float right) {
    Hook();
    auto clean = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
    S().simulated = ScreenInsets{clean(top), clean(bottom), clean(left), clean(right)};
}

void Screen::ClearSimulatedInsets() {
    S().simulated.reset();
}

int Screen::SleepTimeout() {
    return S().sleepTimeout;
}

void Screen::SetSleepTimeout(int timeout) {
    Hook();
    S().sleepTimeout = timeout;
    // Without video the value is only remembered; SDL is not told.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (timeout == NeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

}  // namespace Engine
