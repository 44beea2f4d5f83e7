#pragma once
// StepButtonBinding: draws a StepButton as a coloured button with a label.
// A tap on the drawn button presses the StepButton (so a button the control
// turned off takes no press); Sync copies the StepButton's interactive flag,
// label tint and disabled alpha to what is drawn. Controls call Sync every
// frame.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "src/Shared/Components/StepButton.h"

namespace Engine {
class GameObject;
}

namespace Quorvel::Common::Components {

class ImageLabelButton;

class StepButtonBinding {
public:
    // Builds the drawn button of `size` under `parent` and binds it to
    // `state`, which outlives the binding.
    StepButtonBinding(Engine::GameObject* parent, const std::string& name, const std::string& label,
                      Engine::Vector2 size, Engine::Color32 color, StepButton& state);
    ~StepButtonBinding();
    StepButtonBinding(const StepButtonBinding&) = delete;
    StepButtonBinding& operator=(const StepButtonBinding&) = delete;

    void Sync();
    // Null once the drawn button is destroyed.
    ImageLabelButton* Button() const;

private:
    Engine::Ref<ImageLabelButton> button_;
    StepButton& state_;
    Engine::Subscription click_;
};

}  // namespace Quorvel::Common::Components
