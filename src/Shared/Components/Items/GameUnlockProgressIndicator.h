#pragma once
// GameUnlockProgressIndicator: a mini-game's icon with a ring that fills
// towards unlocking it. Only the game the player unlocks next shows its
// progress (at least minProgress, so a start shows), and not while the
// player still has an onboarding game; every other game is dimmed with an
// empty ring. The icon comes from "Icons/<game id>" through the asset
// service, which holds one reference until the indicator is destroyed.

#include <memory>
#include <string>

#include "engine/scene/Component.h"

namespace Engine {
class Image;
}

namespace Quorvel::Common::Services {
class IAssetService;
}

namespace Quorvel::Common::Components {

class GameUnlockProgressIndicator : public Engine::Component {
public:
    static constexpr const char* ICONS_FOLDER = "Icons/";

    // Builds the default look (icon inside a radial ring) under `parent`.
    static GameUnlockProgressIndicator* Build(Engine::GameObject* parent, float size);

    // ---- references (set by the builder of the template)
    Engine::Image* icon = nullptr;
    Engine::Image* progressRing = nullptr;
    float minProgress = 0.05f;

    bool IsNext() const { return isNext_; }
    bool HideProgress() const { return hideProgress_; }

    // progress in 0..1.
    void Init(const std::string& gameId, float progress);

protected:
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    bool isNext_ = false;
    bool hideProgress_ = false;
    std::shared_ptr<Services::IAssetService> assetService;
    std::string gameId;
};

}  // namespace Quorvel::Common::Components
