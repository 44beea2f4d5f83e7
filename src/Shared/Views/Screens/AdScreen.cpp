/*
 * Switches one centred label between a loading and a completion text, and builds the layout that
 * carries it. The registered builder makes a stretched dark root with the label below it, then
 * adds the screen component and hands it the label. Each text change goes through SetText, which
 * does nothing when the label is gone.
 */
#include "src/Shared/Views/Screens/AdScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Quorvel::Common::Views {

void AdScreen::OnStart() {
    // A cover has no back arrow and is not dismissed by the back key.
    ClearNavigationBar();
    SetText(LOADING_TEXT);
}

void AdScreen::AdComplete() {
    SetText(COMPLETE_TEXT);
}

void AdScreen::ErrorLoadingAd() {
    // A failed load reads the same as a finished ad, so the player sees no error.
    SetText(COMPLETE_TEXT);
}

void AdScreen::DismissFullscreen() {
    Dismiss();
}

std::string AdScreen::PlaceholderText() const {
    return placeHolderText ? placeHolderText->GetText() : std::string();
}

void AdScreen::SetText(const std::string& text) {
    if (placeHolderText) placeHolderText->SetText(text);
}

void AdScreen::RegisterTemplate() {
    Engine::Templates::Register(TEMPLATE_KEY, [](Engine::GameObject* parent) {
        using Engine::RectTransform;
        auto* root = Engine::GameObject::Create<RectTransform>(TEMPLATE_KEY, parent);
        root->GetTransformAs<RectTransform>()->Stretch();
        root->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(12, 12, 20));
        auto* label = Engine::GameObject::Create<RectTransform>("PlaceholderText", root);
        auto& rect = *label->GetTransformAs<RectTransform>();
        // Both anchors sit at the parent's centre, so the size delta is the label's full size, 900
        // by 160, whatever the screen's size.
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetSizeDelta({900, 160});
        auto* text = label->AddComponent<Engine::Text>();
        text->SetFontSize(56);
        text->SetColor(Engine::Color::White());
        text->SetAlignment(Engine::TextAnchor::MiddleCenter);
        text->SetRaycastTarget(false);
        auto* screen = root->AddComponent<AdScreen>();
        screen->TransitionEffect = ViewTransition::Fade;
        screen->TransitionDuration = 0.3f;
        // Without this link SetText has nothing to write to and PlaceholderText returns an empty
        // string.
        screen->placeHolderText = text;
        return root;
    });
}

}  // namespace Quorvel::Common::Views
