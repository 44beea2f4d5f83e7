/*
 * Assembles an image button whose label is a child filling it and letting touches through.
 */
#include "src/Shared/Components/Buttons/ImageLabelButton.h"

#include "src/Shared/Components/Buttons/ButtonParts.h"

namespace Quorvel::Common::Components {

ImageLabelButton* ImageLabelButton::Create(Engine::GameObject* parent, const std::string& name,
                                           Engine::Vector2 size) {
    auto* go = ButtonParts::Box(parent, name, size);
    auto* image = go->AddComponent<Engine::Image>();
    // The font size is half the height: a button 80 high gets 40.
    auto* text = ButtonParts::FillLabel(go, size.y * 0.5f);
    auto* self = go->AddComponent<ImageLabelButton>();
    self->Target = image;
    self->TextField = text;
    return self;
}

}  // namespace Quorvel::Common::Components
