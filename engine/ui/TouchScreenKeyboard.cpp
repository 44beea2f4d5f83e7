/*
 * Models the keyboard as one process-wide state plus a height, and tells listeners when either
 * changes. Show and Hide also start and stop SDL text input when SDL's video subsystem is running;
 * without it only the model changes.
 */
#include "engine/ui/TouchScreenKeyboard.h"

#include <SDL.h>

namespace Engine {
namespace {

struct State {
    KeyboardState state = KeyboardState::Hidden;
    int simulated = 0;
    int height = 0;
    Event<KeyboardState> stateChanged;
    Event<int> heightChanged;
};

State& S() {
    static State s;
    return s;
}

void SetHeight(int h) {
    auto& s = S();
    if (s.height == h) return;
    s.height = h;
    s.heightChanged.Invoke(h);
}

}  // namespace

KeyboardState TouchScreenKeyboard::State() {
    return S().state;
}
int TouchScreenKeyboard::Height() {
    return S().height;
}
int TouchScreenKeyboard::SimulatedHeight() {
    return S().simulated;
}

// Negative heights count as 0. While the keyboard is not visible the value is only stored, and the
// next Show applies it.
void TouchScreenKeyboard::SetSimulatedHeight(int px) {
    S().simulated = px < 0 ? 0 : px;
    if (IsVisible()) SetHeight(S().simulated);
}

void TouchScreenKeyboard::Show() {
    auto& s = S();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
    if (s.state != KeyboardState::Visible) {
        s.state = KeyboardState::Visible;
        s.stateChanged.Invoke(s.state);
    }
    SetHeight(s.simulated);
}

// With a height of 300, Hide(Done) reports height 0 first and then Done; height listeners can
// already read Done from State().
void TouchScreenKeyboard::Hide(KeyboardState how) {
    auto& s = S();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    if (how == KeyboardState::Visible) how = KeyboardState::Hidden;
    bool changed = s.state != how;
    s.state = how;
    SetHeight(0);
    if (changed) s.stateChanged.Invoke(s.state);
}

void TouchScreenKeyboard::Refresh() {
    auto& s = S();
    s.stateChanged.Invoke(s.state);
    s.heightChanged.Invoke(s.height);
}

Event<KeyboardState>& TouchScreenKeyboard::OnStateChanged() {
    return S().stateChanged;
}
Event<int>& TouchScreenKeyboard::OnHeightChanged() {
    return S().heightChanged;
}

}  // namespace Engine
