/*
 * Builds a gradient button, paints its three-entry colour sets and runs its waiting state. Colours
 * pass from SetColors into the stored sets and reach the gradient and label only through
 * ApplyColors. Waiting overrides the interactive flag, keeps the wanted value aside and fades the
 * canvas group with a single fade at a time.
 */
#include "src/Shared/Components/Buttons/GradientButton.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Common::Components {

GradientButton* GradientButton::Create(Engine::GameObject* parent, const std::string& name) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
    go->AddComponent<Engine::Image>()->SetColor(Engine::Color::White());
    auto* gradient = go->AddComponent<MultiColorGradient>();
    auto* group = go->AddComponent<Engine::CanvasGroup>();
    auto* labelObject = Engine::GameObject::Create<Engine::RectTransform>("Label", go);
    auto* labelRect = labelObject->GetTransformAs<Engine::RectTransform>();
    labelRect->SetAnchors({0, 0}, {1, 1});
    labelRect->SetSizeDelta({0, 0});
    auto* text = labelObject->AddComponent<Engine::Text>();
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetFontSize(56);
    text->SetRaycastTarget(false);
    auto* self = go->AddComponent<GradientButton>();
    self->Target = gradient;
    self->label = text;
    self->canvasGroup = group;
    self->DefaultColors = {{255, 170, 40, 255}, {235, 90, 30, 255}, {255, 255, 255, 255}};
    self->SetColors(self->DefaultColors);
    // SetColors only stores the sets, so the first paint needs this call.
    self->ApplyColors(self->DefaultColors);
    return self;
}

void GradientButton::SetColors(const ButtonColors& colors) {
    if (colors.size() < 3) return;
    DefaultColors = colors;
    // The second stop darkens less: at the default settings a red of 255 in the first becomes 222,
    // while 235 in the second becomes 228.
    PressedColors = {Darken(colors[0], PressedDarkness), Darken(colors[1], bottomPressedDarkness), colors[2]};
    const auto a = DisabledAlpha();
    // Twice the alpha, kept within one byte.
    const auto doubled = static_cast<std::uint8_t>(std::min(2 * a, 255));
    // With an alpha of 50 the first stop and the label get 50 and the second stop 100.
    DisabledColors = {
        Grey(colors[0], a), Grey(colors[1], doubled), {colors[2].r, colors[2].g, colors[2].b, a}};
    AllColorsSet = true;
}

void GradientButton::ApplyColors(const ButtonColors& colors) {
    if (colors.size() < 3 || !Target) return;
    auto& stops = Target->GradientColors;
    const Engine::Color first = colors[0].ToColor(), second = colors[1].ToColor();
    const Engine::Color text = colors[2].ToColor();
    // Skips the refresh when both stops and the label already show these colours.
    if (stops.size() >= 2 && stops[0] == first && stops[1] == second && (!label || label->GetColor() == text))
        return;
    if (stops.size() < 2) stops.resize(2);
    stops[0] = first;
    stops[1] = second;
    if (label) label->SetColor(text);
    Target->Refresh();
}

void GradientButton::Start() {
    // A finished wait fades back to this alpha.
    if (auto* group = canvasGroup.Get()) originalAlpha = group->Alpha();
    ColorButton::Start();
}

void GradientButton::ApplyInteractive(bool value) {
    // Only remembered during a wait, so SetInteractive cannot let clicks through early.
    if (waiting) {
        interactiveAfterWait = value;
        return;
    }
    ColorButton::ApplyInteractive(value);
}

void GradientButton::SetWaiting(bool value) {
    // Recorded only on entry: a repeated SetWaiting(true) would otherwise store the false that the
    // wait itself set, and the button would stay disabled afterwards.
    if (!waiting) interactiveAfterWait = InteractiveInternal;
    waiting = value;
    // A waiting button shows its default colours, dimmed by the group, not the disabled set.
    ApplyColors(DefaultColors);
    if (value) {
        InteractiveInternal = false;
        FadeTo(WaitAlpha);
    } else {
        FadeTo(originalAlpha);
        ColorButton::ApplyInteractive(interactiveAfterWait);
    }
}

void GradientButton::FadeTo(float alpha) {
    // The old fade stops where it is, so the alpha does not jump before the new one.
    StopFade(false);
    auto* group = canvasGroup.Get();
    if (!group || !GetGameObject().ActiveInHierarchy()) return;
    fadeTarget = alpha;
    fade = Sequencing::Tasks::Fade(*group, alpha, WaitTransitionDuration);
}

void GradientButton::StopFade(bool toItsEnd) {
    if (auto* running = fade.Live()) {
        // Cancelled before the end alpha is set, so the old fade no longer drives the group.
        running->Cancel(false, false);
        if (auto* group = canvasGroup.Get(); group && toItsEnd) group->SetAlpha(fadeTarget);
    }
    fade.Reset();
}

void GradientButton::OnDisable() {
    // Hiding completes the fade at its target; during destruction the group's alpha is left alone.
    StopFade(!GetGameObject().IsBeingDestroyed());
    ColorButton::OnDisable();
}

void GradientButton::OnDestroy() {
    StopFade(false);
    ColorButton::OnDestroy();
}

}  // namespace Quorvel::Common::Components
