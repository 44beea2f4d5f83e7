#pragma once
// TouchKeyboardAdjuster: lifts the lower edge of a panel (Target) by the
// on-screen keyboard's share of the safe area, scaled to the panel's height,
// so that the focused field stays in view; a keyboard height of 0 puts the
// edge back where it was when the adjuster started. Only the vertical offset
// changes, and it replaces the remembered one rather than adding to it.
//
// The last height reported is shared by every adjuster: one that starts
// while the keyboard is up lifts its panel at once with it.

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace Quorvel::Common::Views {

class TouchKeyboardAdjuster : public Engine::Component {
public:
    Engine::RectTransform* Target = nullptr;

    // The last keyboard height reported to any adjuster, in screen pixels.
    static int CurrentKeyboardHeight() { return currentKeyboardHeight; }
    static void ResetKeyboardHeight() { currentKeyboardHeight = 0; }

    void OnKeyboardHeight(int height);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static inline int currentKeyboardHeight = 0;
    Engine::Vector2 panelOffsetMinOriginal{};
    float panelHeightOriginal = 0;
    Engine::Subscription heightChanged;
};

}  // namespace Quorvel::Common::Views
