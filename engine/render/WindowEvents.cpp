#include "engine/render/WindowEvents.h"

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/Application.h"

namespace Engine {
namespace {

struct State {
    Event<const PointerInput&> pointer;
    Event<const KeyInput&> key;
    Event<const std::string&> text;
    Event<const std::string&> editing;
    Event<> back;
    Event<int, int> resize;
    Event<bool> focus;
    int heldMouseButtons = 0;
};

State& S() {
    static State s;
    return s;
}

int MousePointerId(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_RIGHT:
            return -2;
        case SDL_BUTTON_MIDDLE:
            return -3;
        default:
            return -1;
    }
}

// Window pixels (top-left origin) to the canvas's (bottom-left origin).
Vector2 FromWindow(float x, float y) {
    return {x - static_cast<float>(Renderer::OriginX()),
            static_cast<float>(Renderer::Height()) - (y - static_cast<float>(Renderer::OriginY()))};
}

void Pointer(int id, PointerAction action, Vector2 pos, Vector2 scroll = {}) {
    PointerInput in;
    in.pointerId = id;
    in.action = action;
    in.position = pos;
    in.scrollDelta = scroll;
    S().pointer.Invoke(in);
}

}  // namespace

Event<const PointerInput&>& WindowEvents::OnPointer() {
    return S().pointer;
}
Event<const KeyInput&>& WindowEvents::OnKey() {
    return S().key;
}
Event<const std::string&>& WindowEvents::OnTextInput() {
    return S().text;
}
Event<const std::string&>& WindowEvents::OnTextEditing() {
    return S().editing;
}
Event<>& WindowEvents::OnBackKey() {
    return S().back;
}
Event<int, int>& WindowEvents::OnResize() {
    return S().resize;
}
Event<bool>& WindowEvents::OnFocusChanged() {
    return S().focus;
}

namespace {

bool IsMotion(const SDL_Event& e) {
    return (e.type == SDL_MOUSEMOTION && e.motion.which != SDL_TOUCH_MOUSEID) || e.type == SDL_FINGERMOTION;
}

bool SameSource(const SDL_Event& a, const SDL_Event& b) {
    if (a.type != b.type) return false;
    return a.type == SDL_MOUSEMOTION || a.tfinger.fingerId == b.tfinger.fingerId;
}

}  // namespace

void WindowEvents::Pump() {
    // Motion is coalesced: a run of moves of the mouse (or of one finger)
    // reaches the UI as its last position, so a burst of motion costs one
    // raycast a frame. Any other event sends the held move first, so the
    // order of downs, moves and ups stays as it was.
    SDL_Event e;
    SDL_Event held;
    bool holding = false;
    while (SDL_PollEvent(&e)) {
        if (IsMotion(e)) {
            if (holding && !SameSource(held, e)) Dispatch(held);
            held = e;
            holding = true;
            continue;
        }
        if (holding) {
            Dispatch(held);
            holding = false;
        }
        Dispatch(e);
    }
    if (holding) Dispatch(held);
}

void WindowEvents::Dispatch(const SDL_Event& e) {
    auto& s = S();
    switch (e.type) {
        case SDL_QUIT:
            Runtime::RequestQuit();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger event carries it
            Pointer(MousePointerId(e.button.button), PointerAction::Down, FromWindow(e.button.x, e.button.y));
            s.heldMouseButtons |= SDL_BUTTON(e.button.button);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            Pointer(MousePointerId(e.button.button), PointerAction::Up, FromWindow(e.button.x, e.button.y));
            s.heldMouseButtons &= ~SDL_BUTTON(e.button.button);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Pointer(-1, PointerAction::Move, FromWindow(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            // At the pointer's place when the notch turned (the event's), not
            // where it is once the queue is drained: a notch turned over a list
            // just before the pointer moved on belongs to the list.
            Pointer(-1, PointerAction::Scroll,
                    FromWindow(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)),
                    {e.wheel.preciseX, e.wheel.preciseY});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // A finger's place is a fraction of the whole window.
            int windowW = Renderer::Width(), windowH = Renderer::Height();
            if (Renderer::Native()) SDL_GetRendererOutputSize(Renderer::Native(), &windowW, &windowH);
            auto pos = FromWindow(e.tfinger.x * static_cast<float>(windowW), e.tfinger.y * static_cast<float>(windowH));
            auto action = e.type == SDL_FINGERDOWN ? PointerAction::Down
                          : e.type == SDL_FINGERUP ? PointerAction::Up
                                                   : PointerAction::Move;
            Pointer(static_cast<int>(e.tfinger.fingerId & 0x7fffffff), action, pos);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyInput k;
            k.key = e.key.keysym.sym;
            k.modifiers = e.key.keysym.mod;
            k.down = e.type == SDL_KEYDOWN;
            k.repeat = e.key.repeat != 0;
            s.key.Invoke(k);
            if (k.down && !k.repeat && !k.handled && (k.key == SDLK_ESCAPE || k.key == SDLK_AC_BACK)) {
                Application::NotifyBackKey();
                s.back.Invoke();
            }
            break;
        }
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            Renderer::Invalidate();
            break;
        case SDL_TEXTINPUT:
            s.text.Invoke(std::string(e.text.text));
            break;
        case SDL_TEXTEDITING:
            s.editing.Invoke(std::string(e.edit.text));
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    Renderer::Invalidate();
                    s.resize.Invoke(e.window.data1, e.window.data2);
                    break;
                // The window's picture may be gone: the next frame draws it again.
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    Renderer::Invalidate();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_FOCUS_GAINED: {
                    bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                    s.focus.Invoke(focused);
                    Application::NotifyFocusChanged(focused);
                    // A desktop app that loses the focus pauses, as a phone
                    // app sent to the background does.
                    if (Application::IsPaused() == focused) {
                        Application::NotifyPauseChanged(!focused);
                        SceneManager::SendApplicationPause(!focused);
                    }
                    break;
                }
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace Engine
