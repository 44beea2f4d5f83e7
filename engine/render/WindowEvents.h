#pragma once
// Engine::WindowEvents turns SDL's event queue into the engine's input
// events, pumped in the Runtime's Input phase while the Renderer runs:
//   - the mouse (pointer id -1, -2, -3 for the buttons) and touch fingers
//     (their finger ids) as pointers, in screen pixels with y up;
//   - keys, text input (UTF-8) and text editing;
//   - Escape as the back key (OnBackKey and Application::NotifyBackKey);
//   - window resizes (the renderer and Screen follow; OnResize tells others);
//   - focus changes (Application's focus) as application pause/resume
//     (Application's pause and the scene's components);
//   - the window's close as a quit request.
// Dispatch() feeds one event by hand, so tests can type through SDL events.

#include <SDL.h>

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Engine {

enum class PointerAction { Down, Up, Move, Scroll };

struct PointerInput {
    int pointerId = -1;
    PointerAction action = PointerAction::Move;
    Vector2 position;     // screen pixels, y up from the bottom edge
    Vector2 scrollDelta;  // for Scroll
};

struct KeyInput {
    SDL_Keycode key = SDLK_UNKNOWN;
    std::uint16_t modifiers = 0;
    bool down = true;
    bool repeat = false;
    // A handler that used the key sets it; a used Escape is no back key
    // (a text field closing its keyboard).
    mutable bool handled = false;
};

class WindowEvents {
public:
    static Event<const PointerInput&>& OnPointer();
    static Event<const KeyInput&>& OnKey();
    static Event<const std::string&>& OnTextInput();
    // Text being composed by an input method (not committed yet).
    static Event<const std::string&>& OnTextEditing();
    static Event<>& OnBackKey();
    static Event<int, int>& OnResize();
    static Event<bool>& OnFocusChanged();

    // Drains SDL's queue; consecutive moves of one pointer arrive as one.
    static void Pump();
    static void Dispatch(const SDL_Event& event);
};

}  // namespace Engine
