/*
 * Puts the text and the button component on the same box, so Target is a sibling component; the
 * font size is derived from the height, 60 for a size.y of 100.
 */
#include "src/Shared/Components/Buttons/LabelButton.h"

#include "src/Shared/Components/Buttons/ButtonParts.h"

namespace Quorvel::Common::Components {

LabelButton* LabelButton::Create(Engine::GameObject* parent, const std::string& name, Engine::Vector2 size) {
    auto* go = ButtonParts::Box(parent, name, size);
    auto* text = go->AddComponent<Engine::Text>();
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetFontSize(size.y * 0.6f);
    auto* self = go->AddComponent<LabelButton>();
    self->Target = text;
    return self;
}

}  // namespace Quorvel::Common::Components
