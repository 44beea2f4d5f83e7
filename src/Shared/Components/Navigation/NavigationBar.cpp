/*
 * Builds a header strip from a backdrop, a leading button, a title and an action button, and
 * passes presses on as events. Create makes the objects, stores them in the component's fields and
 * calls Bind last, because Bind reads those fields. Init makes its one size change when the screen
 * is first shown. The setters skip parts that are null, so a bar without a title or an action
 * still works.
 */
#include "src/Shared/Components/Navigation/NavigationBar.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Components/Buttons/ButtonParts.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Components/Texts/TextSprites.h"
#include "src/Shared/Utils/ConversionUtils.h"

namespace Quorvel::Common::Components {

NavigationBar* NavigationBar::Create(Engine::GameObject* parent, Engine::Canvas* rootCanvas,
                                     Engine::Vector2 size) {
    auto* go = ButtonParts::Box(parent, "NavigationBar", size);
    go->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(20, 24, 48));
    auto* back = ImageButton::Create(go, "Leading", {size.y * 0.7f, size.y * 0.7f});
    // Each end of the bar keeps a square as wide as the bar is high. For a 1000 by 100 bar the
    // leading button is 70 wide and centred at x = -450, the action root is centred at 450, and
    // the title gets the 800 between them.
    back->GetGameObject().GetTransformAs<Engine::RectTransform>()->SetAnchoredPosition(
        {-size.x / 2 + size.y * 0.5f, 0});
    auto* title = ButtonParts::Box(go, "Title", {size.x - 2 * size.y, size.y});
    auto* text = title->AddComponent<Engine::Text>();
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetFontSize(size.y * 0.45f);
    text->SetRaycastTarget(false);
    auto* actionRoot = ButtonParts::Box(go, "ActionRoot", {size.y, size.y});
    actionRoot->GetTransformAs<Engine::RectTransform>()->SetAnchoredPosition({size.x / 2 - size.y * 0.5f, 0});
    auto* actionButton = ImageButton::Create(actionRoot, "Action", {size.y * 0.7f, size.y * 0.7f});
    auto* self = go->AddComponent<NavigationBar>();
    self->rootCanvas = rootCanvas;
    self->leading = back;
    self->action = actionButton;
    self->titleTextBox = text;
    self->actionRoot = actionRoot;
    // The bar's own icons, white on the bar; a screen may set others.
    for (ImageButton* button : {back, actionButton}) {
        button->DefaultColors = {{255, 255, 255, 255}};
        button->Target->SetPreserveAspect(true);
    }
    self->SetLeadingIcon(TextSprites::Get(TextSprites::BACK_ARROW));
    self->SetActionIcon(TextSprites::Get(TextSprites::SETTINGS));
    // Bind comes after the fields are set: it skips a null button, which would then never raise
    // its event.
    self->Bind();
    return self;
}

void NavigationBar::Bind() {
    if (leading)
        leadingClick = leading->OnClick().Add([this] {
            if (Interactive) LeadingPressed.Invoke();
        });
    if (action)
        actionClick = action->OnClick().Add([this] {
            if (Interactive) ActionPressed.Invoke();
        });
}

// The click handlers capture this, so they are dropped here before the bar goes away.
void NavigationBar::OnDestroy() {
    leadingClick.Reset();
    actionClick.Reset();
}

void NavigationBar::Init(bool isTopBarActive) {
    if (hasInitialized) return;
    // The flag is set before the top-bar test, so the first call decides for good. Without the
    // guard each return to the screen would add the inset again: 100, 144, 188 for an inset of 44.
    hasInitialized = true;
    // Layout is brought up to date first because the bar's real height is measured below.
    Engine::Canvas::ForceUpdateCanvases();
    auto* element = GetComponent<Engine::LayoutElement>();
    if (element) element->SetFlexibleHeight(0);
    if (isTopBarActive || !rootCanvas) return;
    const float inset = Utils::ConversionUtils::GetSafeOffset(*rootCanvas).first;
    auto* rect = GetGameObject().GetTransformAs<Engine::RectTransform>();
    if (!rect) return;
    const float height = rect->Size().y;
    // The minimum height grows along with the size, so a layout that goes by the element leaves
    // room for the inset. A bar 100 high with an inset of 44 asks for at least 144.
    if (element) element->SetMinHeight(height + inset);
    rect->SetSizeDelta({rect->SizeDelta().x, rect->SizeDelta().y + inset});
}

void NavigationBar::SetTitle(const std::string& value) {
    if (titleTextBox) titleTextBox->SetText(value);
}

void NavigationBar::SetLeadingIcon(std::shared_ptr<Engine::Sprite> icon) {
    if (leading && leading->Target) leading->Target->SetSprite(std::move(icon));
}

void NavigationBar::SetActionIcon(std::shared_ptr<Engine::Sprite> sprite) {
    if (action && action->Target) action->Target->SetSprite(std::move(sprite));
}

// The child goes under the action root, so SetVisible hides it together with the root. The action
// button already there is not removed.
void NavigationBar::SetAction(Engine::GameObject& child) {
    if (actionRoot) child.GetTransform().SetParent(&actionRoot->GetTransform(), false);
}

// Only the contents are switched. The backdrop is on the bar's own object and stays, as does the
// bar's size.
void NavigationBar::SetVisible(bool value) {
    if (leading) leading->GetGameObject().SetActive(value);
    if (titleTextBox) titleTextBox->GetGameObject().SetActive(value);
    if (actionRoot) actionRoot->SetActive(value);
}

}  // namespace Quorvel::Common::Components
