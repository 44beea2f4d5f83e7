/*
 * Builds a progress ring around an icon, then fills both in for one game. Init picks between two
 * looks, live progress or a dimmed icon with an empty ring, from the last known user state. It
 * stores the asset service and the game id together, and that pair is what the next Init or
 * OnDestroy uses to give the icon's reference back.
 */
#include "src/Shared/Components/Items/GameUnlockProgressIndicator.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/StateData.h"

namespace Quorvel::Common::Components {

GameUnlockProgressIndicator* GameUnlockProgressIndicator::Build(Engine::GameObject* parent, float size) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>("GameUnlockProgressIndicator", parent);
    go->GetTransformAs<Engine::RectTransform>()->SetSizeDelta({size, size});
    auto* ring = go->AddComponent<Engine::Image>();
    ring->SetColor(Engine::Color::FromRgba32(90, 220, 120));
    ring->SetType(Engine::ImageType::Filled);
    ring->SetFillMethod(Engine::FillMethod::Radial360);
    ring->SetFillOrigin(2);  // from the top
    ring->SetFillClockwise(true);
    ring->SetFillAmount(0);
    ring->SetRaycastTarget(false);
    auto* iconObject = Engine::GameObject::Create<Engine::RectTransform>("Icon", go);
    // The icon covers 80% of the ring's object, so a size of 100 gives an 80 wide icon with the
    // ring showing around it.
    iconObject->GetTransformAs<Engine::RectTransform>()->SetSizeDelta({size * 0.8f, size * 0.8f});
    auto* iconImage = iconObject->AddComponent<Engine::Image>();
    iconImage->SetPreserveAspect(true);
    iconImage->SetRaycastTarget(false);
    auto* self = go->AddComponent<GameUnlockProgressIndicator>();
    self->icon = iconImage;
    self->progressRing = ring;
    return self;
}

void GameUnlockProgressIndicator::Init(const std::string& id, float progress) {
    // A second Init gives back the first icon's reference before taking one.
    if (assetService) assetService->UnloadAsset(gameId, ICONS_FOLDER);
    assetService = Services::ServiceLocator::Get<Services::IAssetService>();
    // The id changes only after the unload above, which still needs the previous one.
    gameId = id;
    const auto& user = StateData::LastUser();
    isNext_ = user.NextUnlockGame && *user.NextUnlockGame == gameId;
    // An onboarding game that is set but empty counts as none.
    hideProgress_ = !isNext_ || (user.OnboardingGame && !user.OnboardingGame->empty());
    auto sprite = assetService ? assetService->GetAsset<Engine::Sprite>(gameId, ICONS_FOLDER) : nullptr;
    if (icon) {
        icon->SetSprite(sprite);
        icon->GetGameObject().SetActive(sprite != nullptr);
    }
    if (!hideProgress_) {
        // A progress of 0 shows as 0.05 by default, while 0.5 stays 0.5.
        if (progressRing) progressRing->SetFillAmount(std::max(minProgress, progress));
        return;
    }
    if (icon) {
        auto c = icon->GetColor();
        // Only the alpha changes, to 0.4, and the tint is kept.
        c.a = 102.0f / 255.0f;
        icon->SetColor(c);
    }
    if (progressRing) progressRing->SetFillAmount(0);
}

void GameUnlockProgressIndicator::OnDestroy() {
    if (assetService) assetService->UnloadAsset(gameId, ICONS_FOLDER);
    // Dropping the service marks the reference as given back, since the unload runs only while it
    // is held.
    assetService.reset();
}

}  // namespace Quorvel::Common::Components
