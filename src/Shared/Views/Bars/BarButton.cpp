/*
 * Builds a bar button as a small tree of UI objects and lets its owner change the label, icon,
 * colour and interactivity. Create makes the tree and fills in the references that the other
 * methods work through; those methods check a reference before using it. The root carries the
 * background image and the button, and the icon, label and badge are its children.
 */
#include "src/Shared/Views/Bars/BarButton.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Components/Icons/AppIcons.h"

namespace Quorvel::Common::Views::Bars {

namespace {
Engine::RectTransform* Place(Engine::GameObject* go, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax) {
    auto* rt = go->GetTransformAs<Engine::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta({0, 0});
    return rt;
}
}  // namespace

BarButton* BarButton::Create(const std::string& name, Engine::GameObject* parent) {
    auto* root = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
    auto* self = root->AddComponent<BarButton>();
    self->background = root->AddComponent<Engine::Image>();
    self->button = root->AddComponent<Components::ImageButton>();
    // The background has to exist by now, as the button takes it for its target.
    self->button->Target = self->background.Get();
    // The highlighted (non-interactive) tab keeps the colour the bar gives it.
    self->button->DisabledColorsOnNoninteractive = false;

    auto* iconObject = Engine::GameObject::Create<Engine::RectTransform>("Icon", root);
    Place(iconObject, {0.3f, 0.4f}, {0.7f, 0.9f});
    self->icon = iconObject->AddComponent<Engine::Image>();
    self->icon->SetPreserveAspect(true);
    // Raycasts are off for the icon, label, bubble and count, so they don't take the pointer from
    // the background they lie over.
    self->icon->SetRaycastTarget(false);
    // Hidden until SetIcon gets a sprite.
    iconObject->SetActive(false);

    auto* labelObject = Engine::GameObject::Create<Engine::RectTransform>("Label", root);
    Place(labelObject, {0, 0.05f}, {1, 0.4f});
    self->label = labelObject->AddComponent<Engine::Text>();
    self->label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    self->label->SetAutoSize(true);
    self->label->SetFontSizeRange(14, 30);
    self->label->SetRaycastTarget(false);

    auto* badgeObject = Engine::GameObject::Create<Engine::RectTransform>("Badge", root);
    Place(badgeObject, {0.62f, 0.62f}, {0.95f, 0.95f});
    self->badge = badgeObject->AddComponent<NotificationBadge>();
    auto* bubble = Engine::GameObject::Create<Engine::RectTransform>("Bubble", badgeObject);
    Place(bubble, {0, 0}, {1, 1});
    auto* bubbleImage = bubble->AddComponent<Engine::Image>();
    bubbleImage->SetColor(Engine::Color::FromRgba32(230, 40, 50));
    bubbleImage->SetSprite(Components::AppIcons::Get(Components::AppIcons::DISC));
    bubbleImage->SetPreserveAspect(true);
    bubbleImage->SetRaycastTarget(false);
    auto* count = Engine::GameObject::Create<Engine::RectTransform>("Count", bubble);
    Place(count, {0, 0}, {1, 1});
    auto* countText = count->AddComponent<Engine::Text>();
    countText->SetAlignment(Engine::TextAnchor::MiddleCenter);
    countText->SetAutoSize(true);
    countText->SetFontSizeRange(10, 26);
    countText->SetRaycastTarget(false);
    self->badge->label = countText;
    self->badge->bubble = bubble;
    // Only the bubble starts hidden; the badge object stays active, and with it the component that
    // holds the bubble.
    bubble->SetActive(false);
    return self;
}

void BarButton::SetLabel(const std::string& text) {
    // Designer texts, shown as they are written.
    if (label) label->SetText(Engine::RichText::Escape(text));
}

void BarButton::SetIcon(std::shared_ptr<Engine::Sprite> sprite) {
    if (!icon) return;
    // A null sprite hides the icon. The test must come before the move below, which empties the
    // pointer.
    icon->GetGameObject().SetActive(sprite != nullptr);
    icon->SetSprite(std::move(sprite));
}

void BarButton::SetColor(Engine::Color color) {
    // The background goes last because it is also the button's target, and Color() reads the
    // colour back from it.
    if (button) button->SetColors({Engine::Color32::From(color)});
    if (background) background->SetColor(color);  // exactly as given
}

// Gives the clear colour when there is no background.
Engine::Color BarButton::Color() const {
    return background ? background->GetColor() : Engine::Color::Clear();
}

void BarButton::SetInteractive(bool value) {
    if (button) button->SetInteractive(value);
}

// A missing button counts as not interactive.
bool BarButton::Interactive() const {
    return button && button->Interactive();
}

}  // namespace Quorvel::Common::Views::Bars
