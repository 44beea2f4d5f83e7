/*
 * Builds the picture objects that the ready-made help dialogs ask for by template key. Register
 * stores one factory per key: seven keys share Badge, which draws its object from a row of colour
 * and caption, while the generic icon has its own factory and starts without a sprite. The
 * factories need a parent passed at creation, and Register has to run before a dialog asks for one
 * of these keys.
 */
#include "src/Shared/Views/Dialogs/HelpDialogTemplates.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"

namespace Quorvel::Common::Views {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;

// The pointers are not owned: the strings behind them must outlive the registration, as literals
// do.
struct Picture {
    const char* key;
    Color color;
    const char* caption;
};

// Nests three objects: an 820 by 260 root, a centred 240 by 240 image in it, and the caption
// stretched over that image. Image and text are no raycast targets, so the picture takes no
// pointer input.
GameObject* Badge(GameObject* parent, const Picture& picture) {
    auto* root = GameObject::Create<RectTransform>(picture.key, parent);
    auto& rect = *root->GetTransformAs<RectTransform>();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({820, 260});
    auto* disc = GameObject::Create<RectTransform>("Badge", root);
    auto& discRect = *disc->GetTransformAs<RectTransform>();
    discRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    discRect.SetSizeDelta({240, 240});
    auto* image = disc->AddComponent<Engine::Image>();
    image->SetColor(picture.color);
    image->SetRaycastTarget(false);
    auto* caption = GameObject::Create<RectTransform>("Caption", disc);
    caption->GetTransformAs<RectTransform>()->Stretch();
    auto* text = caption->AddComponent<Engine::Text>();
    text->SetFontSize(96);
    text->SetColor(Color::White());
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    text->SetText(picture.caption);
    return root;
}

GameObject* GenericIcon(GameObject* parent) {
    auto* root = GameObject::Create<RectTransform>(DialogManager::GENERIC_ICON_TEMPLATE, parent);
    auto& rect = *root->GetTransformAs<RectTransform>();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({240, 240});
    auto* image = root->AddComponent<Engine::Image>();
    // A sprite of 100 by 50 is drawn at 240 by 120 instead of being stretched to the square.
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return root;
}

}  // namespace

void HelpDialogTemplates::Register() {
    const Picture pictures[] = {
        {DialogManager::RANK_UP_TEMPLATE, Color::FromRgba32(250, 170, 40), "1"},
        {DialogManager::RANK_HELP_TEMPLATE, Color::FromRgba32(250, 170, 40), "UP"},
        {DialogManager::SECONDARY_CURRENCY_TEMPLATE, Color::FromRgba32(240, 210, 50), "B"},
        {DialogManager::MYSTERY_BOX_TEMPLATE, Color::FromRgba32(150, 80, 220), "?"},
        {DialogManager::BASIC_SPINS_TEMPLATE, Color::FromRgba32(40, 170, 230), "S"},
        {DialogManager::MEGA_SPINS_TEMPLATE, Color::FromRgba32(230, 60, 120), "M"},
        {DialogManager::GEMS_TEMPLATE, Color::FromRgba32(60, 210, 160), "G"},
    };
    // Each factory captures its row by value, since the array is gone once Register returns.
    for (const auto& picture : pictures)
        Engine::Templates::Register(picture.key,
                                    [picture](GameObject* parent) { return Badge(parent, picture); });
    Engine::Templates::Register(DialogManager::GENERIC_ICON_TEMPLATE, &GenericIcon);
}

}  // namespace Quorvel::Common::Views
