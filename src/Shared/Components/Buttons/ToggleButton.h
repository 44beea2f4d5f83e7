#pragma once
// ToggleButton: an on/off switch. Its knob (the target) slides to the right
// end of its track when on and to the left end when off, while the track
// takes SelectedColor or DeselectedColor; SetSelected(value, force=true)
// jumps there at once, otherwise it slides over TransitionDuration.

#include "engine/ui/Graphic.h"
#include "src/Shared/Components/Buttons/GraphicButton.h"

namespace Quorvel::Common::Components {

class ToggleButton : public GraphicButton {
public:
    float TransitionDuration = 0.3f;
    Engine::Color32 SelectedColor{76, 217, 100, 255};
    Engine::Color32 DeselectedColor{0, 0, 0, 64};
    Engine::Graphic* BackgroundElement = nullptr;
    int Padding = 0;
    // Storing the flag alone does not move the knob.
    bool Selected = false;

    void SetSelected(bool value, bool force);

private:
    void Transition(float anchor, float position, Engine::Color32 color, bool immediate);
};

}  // namespace Quorvel::Common::Components
