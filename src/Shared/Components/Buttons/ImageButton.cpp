/*
 * Assembles an image button from a sized box, an image and the button component.
 */
#include "src/Shared/Components/Buttons/ImageButton.h"

#include "src/Shared/Components/Buttons/ButtonParts.h"

namespace Quorvel::Common::Components {

ImageButton* ImageButton::Create(Engine::GameObject* parent, const std::string& name, Engine::Vector2 size) {
    auto* go = ButtonParts::Box(parent, name, size);
    auto* image = go->AddComponent<Engine::Image>();
    auto* self = go->AddComponent<ImageButton>();
    // ApplyColors paints nothing until Target is set.
    self->Target = image;
    return self;
}

}  // namespace Quorvel::Common::Components
