#pragma once
// Engine::TouchScreenKeyboard: the on-screen keyboard as the text input
// fields drive it. On the desktop there is no such keyboard: the model
// keeps its state (shown while a field is being edited) and reports a
// height in screen pixels that the screen layer may set (SimulatedHeight,
// 0 by default; tests and a phone-like window use it), so panels that make
// room for a keyboard behave as they would on a phone.

#include "engine/core/Event.h"

namespace Engine {

enum class KeyboardState { Hidden, Visible, Done, Canceled };

class TouchScreenKeyboard {
public:
    static KeyboardState State();
    static bool IsVisible() { return State() == KeyboardState::Visible; }
    // Screen pixels; 0 while hidden.
    static int Height();
    static void SetSimulatedHeight(int pixels);
    static int SimulatedHeight();

    static void Show();
    // `how`: Hidden, Done or Canceled (the state reported until shown again).
    static void Hide(KeyboardState how = KeyboardState::Hidden);
    // Reports the current state and height again.
    static void Refresh();

    static Event<KeyboardState>& OnStateChanged();
    static Event<int>& OnHeightChanged();
};

}  // namespace Engine
