#include "src/Shared/Components/Buttons/GradientButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"

namespace Quorvel::Common::Components {

GradientButton* GradientButton::Create(Engine::GameObject* parent, const std::string& name) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(Engine::Color::White());
    go->AddComponent<Engine::UIGradient>()->SetColors(Engine::Color::FromRgba32(255, 170, 40),
                                                      Engine::Color::FromRgba32(235, 90, 30));
    auto* button = go->AddComponent<Engine::Button>();
    auto* labelObject = Engine::GameObject::Create<Engine::RectTransform>("Label", go);
    auto* labelRect = labelObject->GetTransformAs<Engine::RectTransform>();
    labelRect->SetAnchors({0, 0}, {1, 1});
    labelRect->SetSizeDelta({0, 0});
    auto* label = labelObject->AddComponent<Engine::Text>();
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetFontSize(56);
    label->SetColor(Engine::Color::White());
    label->SetRaycastTarget(false);
    auto* self = go->AddComponent<GradientButton>();
    self->label_ = label;
    self->button_ = button;
    self->click_ = button->OnClick().Add([self] {
        if (self->interactive_) self->onClick_.Invoke();
    });
    return self;
}

void GradientButton::SetInteractive(bool interactive) {
    interactive_ = interactive;
    if (button_) button_->SetInteractable(interactive);
}

std::string GradientButton::Label() const {
    return label_ ? label_->GetText() : std::string();
}

void GradientButton::SetLabel(std::string text) {
    if (label_) label_->SetText(std::move(text));
}

}  // namespace Quorvel::Common::Components
