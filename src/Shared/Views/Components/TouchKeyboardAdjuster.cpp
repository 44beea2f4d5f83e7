/*
 * Moves the panel's lower edge with the keyboard, working from the offset and height captured in
 * Start so that repeated reports do not add up.
 */
#include "src/Shared/Views/Components/TouchKeyboardAdjuster.h"

#include "engine/system/Screen.h"
#include "engine/ui/TouchScreenKeyboard.h"

namespace Quorvel::Common::Views {

void TouchKeyboardAdjuster::Start() {
    if (!Target) return;
    panelOffsetMinOriginal = Target->OffsetMin();
    panelHeightOriginal = Target->Size().y;
    heightChanged =
        Engine::TouchScreenKeyboard::OnHeightChanged().Add([this](int h) { OnKeyboardHeight(h); });
    // A keyboard already up may report no further change, so the shared last height is applied at
    // once.
    if (Engine::TouchScreenKeyboard::IsVisible()) OnKeyboardHeight(currentKeyboardHeight);
}

void TouchKeyboardAdjuster::OnKeyboardHeight(int height) {
    currentKeyboardHeight = height;
    if (!Target) return;
    const float safeHeight = Engine::Screen::SafeArea().height;
    if (height >= 1 && safeHeight > 0) {
        // A height of 600 in a safe area of 2000 lifts a 1000-high panel's edge to 300.
        Target->SetOffsetMin(
            {panelOffsetMinOriginal.x, static_cast<float>(height) / safeHeight * panelHeightOriginal});
    } else {
        Target->SetOffsetMin(panelOffsetMinOriginal);
    }
}

void TouchKeyboardAdjuster::OnDestroy() {
    heightChanged.Reset();
}

}  // namespace Quorvel::Common::Views
