#pragma once
// TowerBoostButton: the zero-balance panel's mega spin. Its counter shows the
// player's "TowerJump" power-ups (hidden at 0); a tap opens the mega prize
// spin (which spends a "MegaSpin" item at the server) and reports Completed
// when the balance grew, Dismissed otherwise.

#include <memory>
#include <set>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Utils/Logger.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace Engine

namespace Quorvel::Common::Components {
class ColorButtonBase;
}
namespace Quorvel::Common::Services {
class IAssetService;
}
namespace Quorvel::Common::Views {
class DialogManager;
class ScreenManager;
}  // namespace Quorvel::Common::Views

namespace Quorvel::Shell::Tower {

class TowerBoostButton : public Engine::Component {
public:
    enum class RequestStatus { Dismissed = 0, Completed = 1 };
    static constexpr const char* POWER_UP_TYPE = "TowerJump";

    Engine::Event<RequestStatus> OnRequestStatusChange;
    Common::Components::ColorButtonBase* button = nullptr;
    Engine::Text* boosterCountText = nullptr;
    Engine::GameObject* boosterCounterContainer = nullptr;
    Engine::CanvasGroup* canvasGroup = nullptr;
    float showHideDuration = 0.3f;
    std::string CountFormat = "{0}";

    int NumBoosters() const { return numBoosters; }
    Common::Components::ColorButtonBase* Label() const { return button; }

    void Show();
    void Hide();
    void SetInteractive(bool value);
    void UpdateBoosters(const Common::Networking::NWUser& user);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    Engine::Task<void> TryTowerBoost();

    Common::Utils::Logger logger{std::string("Quorvel.Shell.Components.TowerBoostButton")};
    std::set<std::string> loadedAssets;
    std::shared_ptr<Common::Services::IAssetService> assetService;
    std::shared_ptr<Common::Views::ScreenManager> screenManager;
    std::shared_ptr<Common::Views::DialogManager> dialogManager;
    int numBoosters = 0;
    bool busy = false;
    Engine::Subscription click, userChange;
};

}  // namespace Quorvel::Shell::Tower
