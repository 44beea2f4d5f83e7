/*
 * Builds the tower's smaller widgets in code and registers each builder under a key, so that other
 * code can create them by name. A builder makes a root object, adds the component that drives it
 * and stores the child objects in that component's fields, leaving later text and state changes to
 * the component. The ladder in the tower screen's layout holds the keys for the level button, the
 * divider and the expanded content, so these must be registered before rows are created.
 * RegisterAll adds the screen itself to the widgets.
 */
#include "src/Shell/Tower/TowerTemplates.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Sequencing/Components/ColorSubTween.h"
#include "src/Shell/Goals/GoalsLayout.h"
#include "src/Shell/Tower/MatchInfo.h"
#include "src/Shell/Tower/TowerBoostButton.h"
#include "src/Shell/Tower/TowerButton.h"
#include "src/Shell/Tower/TowerScreen.h"
#include "src/Shell/Tower/ZeroBalancePanel.h"

namespace Quorvel::Shell::Tower {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using namespace Goals::Layout;

namespace {

const Color TEXT = Color::FromRgba32(255, 255, 255);
// Locked graphics are see-through as well as recoloured, with alphas of 120 and 130 out of 255.
// Both tweens of the level button use these values as an end point.
const Color LOCKED_TINT = Color::FromRgba32(120, 90, 190, 120);
const Color LOCKED_TEXT = Color::FromRgba32(210, 200, 240, 130);

// Gives a row its size for a layout group. The minimum height equals the preferred one, so the row
// is not squeezed when space runs short.
void Sized(GameObject* go, float width, float height) {
    auto* element = go->AddComponent<Engine::LayoutElement>();
    element->SetPreferredWidth(width);
    element->SetPreferredHeight(height);
    element->SetMinHeight(height);
}

// The look's colour change between `from` and `to` on a graphic.
void Tint(Common::Components::TweenBuilder& builder, Engine::Graphic* graphic, Color from, Color to) {
    // Each call adds one more colour change to the same builder and sets the shared duration and
    // easing again. Several graphics can thus change together, but a different duration in a later
    // call would apply to the earlier ones too.
    builder.duration = 0.3f;
    builder.ease = Common::Utils::EaseType::QuadEaseOut;
    builder.tweenedProperties.push_back(
        std::make_shared<Common::Components::ColorSubTween>(Engine::Ref<Engine::Graphic>(graphic), from, to));
}

// The button component is itself the graphic that gets tinted, with the gradient on the same
// object. Its root size and its layout element both use the template's width and height: the
// ladder's column takes the width from the first and the height from the second.
GameObject* BuildTowerButton(GameObject* parent) {
    const float w = TowerTemplates::BUTTON_WIDTH, h = TowerTemplates::BUTTON_HEIGHT;
    auto* root = Child(parent, TowerTemplates::TOWER_BUTTON, {0, 0}, {w, h});
    auto* go = &root->GetGameObject();
    auto* button = go->AddComponent<TowerButton>();
    button->Background = go->AddComponent<Engine::UIGradient>();
    button->Background->SetColors(button->UNLOCKED_BOTTOM_COLOR, button->UNLOCKED_TOP_COLOR);
    button->Background->SetAngle(90 + LockableGraphic::UNLOCKED_ANGLE);
    button->layoutElement = go->AddComponent<Engine::LayoutElement>();
    button->layoutElement->SetPreferredWidth(w);
    button->layoutElement->SetPreferredHeight(h);
    button->layoutElement->SetMinHeight(h);
    button->TextField = Label(go, "Prize", {0, 0}, {w - 40, h - 20}, 64, TEXT);
    button->TextField->FitOnOneLine(12);  // the level's prize, one line however large
    Tint(button->ActivationTween, button, LOCKED_TINT, Color::White());
    Tint(button->ActivationTween, button->TextField, LOCKED_TEXT, TEXT);
    // Deactivation uses the activation pairs with their ends swapped, so each tween starts from
    // the colours where the other one finishes. Change a colour in both directions or the button
    // will jump at the start of a tween.
    Tint(button->DeactivationTween, button, Color::White(), LOCKED_TINT);
    Tint(button->DeactivationTween, button->TextField, TEXT, LOCKED_TEXT);
    return go;
}

// A divider is 120 narrower than a level button, which leaves 60 free on each side in the centred
// column. Unlike the button it gets no gradient colours or tweens here.
GameObject* BuildDivider(GameObject* parent) {
    auto* root =
        Child(parent, TowerTemplates::LEVEL_DIVIDER, {0, 0}, {TowerTemplates::BUTTON_WIDTH - 120, 20});
    auto* go = &root->GetGameObject();
    auto* divider = go->AddComponent<LockableGraphic>();
    // With this off, the divider does not take touches meant for what lies behind it.
    divider->SetRaycastTarget(false);
    divider->Background = go->AddComponent<Engine::UIGradient>();
    Sized(go, TowerTemplates::BUTTON_WIDTH - 120, 20);
    return go;
}

// Creates a gradient button and then places it, since Create takes only the parent and the name.
// The label is optional, so the font size is set only when there is one.
Common::Components::GradientButton* Button(GameObject* parent, const char* name, const char* text,
                                           Engine::Vector2 at, Engine::Vector2 size,
                                           Common::Components::ButtonColors colors) {
    auto* button = Common::Components::GradientButton::Create(parent, name);
    auto* rect = button->GetGameObject().GetTransformAs<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    button->SetColors(colors);
    button->ApplyColors(button->DefaultColors);
    if (button->label) button->label->SetFontSize(44);
    button->SetLabel(text);
    return button;
}

// Stacks the two spin offers, each with its caption above it. The captions get no text here and
// are handed to the panel to fill. The first caption spans 100 to 160 in height and its button -20
// to 100, so they already touch: a taller caption would overlap the button.
GameObject* BuildZeroBalancePanel(GameObject* parent) {
    auto* root = Child(parent, ZeroBalancePanel::TEMPLATE_KEY, {0, 0}, {960, 560});
    auto* go = &root->GetGameObject();
    go->AddComponent<Engine::Image>()->SetColor(Color::FromRgba32(30, 22, 70, 235));
    auto* panel = go->AddComponent<ZeroBalancePanel>();
    panel->canvasGroup = go->AddComponent<Engine::CanvasGroup>();
    Label(go, "Title", {0, 220}, {900, 70}, 48, TEXT)->SetText("YOUR BALANCE IS EMPTY");
    // The captions name the largest award: one line each, clear of the buttons.
    panel->startCaption =
        Label(go, "BasicCaption", {0, 130}, {900, 60}, 36, Color::FromRgba32(255, 230, 160));
    panel->startCaption->FitOnOneLine(12);
    panel->defaultOptionButton = Button(go, "BasicSpin", "SPIN THE WHEEL", {0, 40}, {720, 120},
                                        {{8, 207, 180, 255}, {4, 160, 150, 255}, {255, 255, 255, 255}});
    panel->boosterCaption =
        Label(go, "MegaCaption", {0, -80}, {900, 60}, 36, Color::FromRgba32(255, 230, 160));
    panel->boosterCaption->FitOnOneLine(12);
    auto* mega = Button(go, "MegaSpin", "MEGA SPIN", {0, -180}, {720, 120},
                        {{230, 60, 160, 255}, {150, 40, 200, 255}, {255, 255, 255, 255}});
    // The boost component sits on the same object as the gradient button and refers to it. The
    // panel keeps the boost component, not the button, so the mega spin is reached through it.
    auto* boost = mega->GetGameObject().AddComponent<TowerBoostButton>();
    boost->button = mega;
    boost->canvasGroup = mega->CanvasGroup();
    // The counter is a badge on the button's upper right corner: it reaches x = 375 and y = 78,
    // while the button ends at 360 and 60.
    auto* counter =
        Panel(&mega->GetGameObject(), "Counter", {300, 50}, {150, 56}, Color::FromRgba32(255, 214, 90));
    boost->boosterCounterContainer = &counter->GetGameObject();
    boost->boosterCountText =
        Label(&counter->GetGameObject(), "Count", {0, 0}, {150, 56}, 30, Color::FromRgba32(40, 20, 60));
    panel->boosterButton = boost;
    return go;
}

// A plain picture with a fixed mark and no controlling component, so whoever creates it must also
// place and remove it.
GameObject* BuildOutOfTries(GameObject* parent) {
    auto* image = Panel(parent, ZeroBalancePanel::OUT_OF_TRIES_TEMPLATE, {0, 0}, {260, 200},
                        Color::FromRgba32(255, 190, 60));
    Label(&image->GetGameObject(), "Mark", {0, 0}, {260, 200}, 120, Color::FromRgba32(90, 40, 20))
        ->SetText("0");
    return &image->GetGameObject();
}

}  // namespace

void TowerTemplates::RegisterWidgets() {
    // The registry expects a game object while Create returns the component, hence the wrapper.
    // The result is dereferenced at once, so Create must not return null.
    Engine::Templates::Register(MatchInfo::TEMPLATE_KEY, [](GameObject* parent) {
        return &MatchInfo::Create(parent)->GetGameObject();
    });
    Engine::Templates::Register(TOWER_BUTTON, BuildTowerButton);
    Engine::Templates::Register(LEVEL_DIVIDER, BuildDivider);
    Engine::Templates::Register(ZeroBalancePanel::TEMPLATE_KEY, BuildZeroBalancePanel);
    Engine::Templates::Register(ZeroBalancePanel::OUT_OF_TRIES_TEMPLATE, BuildOutOfTries);
}

// RegisterWidgets can also be called alone, for a place that needs the widgets without the screen.
void TowerTemplates::RegisterAll() {
    RegisterWidgets();
    TowerScreen::RegisterTemplate();
}

}  // namespace Quorvel::Shell::Tower
