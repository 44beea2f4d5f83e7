#pragma once
// RewardScreen: the dialog "RewardScreen" that reveals one prize: an amount
// (tokens with its dollar worth, or the secondary currency), an item whose
// parts fly into its tile and count up its progress (a whole item gained
// for every hundred), or another prize with its icon. A prize from a box
// shows the closed box first; the continue button opens it, and then
// dismisses the dialog.
//
// Callers await the whole reveal through DialogManager::ShowAsync with a
// RewardScreenState. The reveal runs in the Screen scope; a failure in it is
// reported without a dialog and leaves the dialog open to be dismissed.
// Texts from the server (an override text) are escaped.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "src/Shared/Networking/Records/NWPrize.h"
#include "src/Shared/Sequencing/EaseType.h"
#include "src/Shared/Utils/CurrencyUtils.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/IView.h"
#include "src/Shared/Views/View.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace Engine

namespace Quorvel::Common::Components {
class GradientButton;
class ItemView;
}  // namespace Quorvel::Common::Components

namespace Quorvel::Shell::Goals {

struct RewardScreenState {
    Common::Networking::NWPrize Prize;
    std::string Header;
    std::shared_ptr<Engine::Sprite> BoxIcon;
};

class RewardScreen : public Common::Views::View, public Common::Views::IView<RewardScreenState> {
public:
    static constexpr const char* TEMPLATE_KEY = "RewardScreen";
    static constexpr const char* WORTH_FORMAT = "WORTH {0}!";

    RewardScreenState State;

    // ---- parts and designer data
    Engine::Text* headerText = nullptr;
    Engine::GameObject* standardView = nullptr;
    Engine::Text* tokenText = nullptr;
    Engine::Text* descriptionText = nullptr;
    Engine::Image* prizeIcon = nullptr;
    Engine::Text* usdText = nullptr;
    Common::Components::GradientButton* claimButton = nullptr;
    Engine::GameObject* itemContainer = nullptr;
    Engine::GameObject* itemViewContainer = nullptr;
    Common::Components::ItemView* itemTemplate = nullptr;
    Engine::Text* itemPrizeAmount = nullptr;
    Engine::Image* itemPartsIcon = nullptr;
    Engine::GameObject* boxView = nullptr;
    Engine::Image* boxIcon = nullptr;
    float boxFadeDuration = 1;
    float boxScaleDuration = 1;
    Engine::Vector3 boxScaleEnd{2, 2, 2};
    Common::Utils::EaseType boxScaleEaseType = Common::Utils::EaseType::Linear;
    float prizeDelayDuration = 0.15f;
    float prizeFadeDuration = 1;
    float prizeScaleDuration = 1;
    Engine::Vector3 prizeScaleEnd{1, 1, 1};
    Common::Utils::EaseType prizeScaleEaseType = Common::Utils::EaseType::Linear;
    int initialItemDelayTimeMs = 750;
    float fanOutScaleDuration = 0.1f;
    float fanOutMoveDuration = 0.25f;
    Common::Utils::EaseType fanOutMoveEaseType = Common::Utils::EaseType::Linear;
    float flyAnimationDelay = 0.5f;
    float partsFlyingDuration = 1;
    Common::Utils::EaseType partsFlyingEaseType = Common::Utils::EaseType::Linear;
    float animateProgressDuration = 0.25f;
    int maxFlyers = 8;
    float fanDistance = 0.5f;
    // Canvas units of a fan-out of distance 1.
    float fanRadiusUnits = 400;
    Engine::Vector2 flyerSize{25, 25};
    Common::Utils::CurrencyUtils::UsdFormat usdFormat{true, false, false};

    void SetState(RewardScreenState newState) override { State = std::move(newState); }
    void ContinueClicked();

    Engine::Task<void> RevealStandardView();
    Engine::Task<void> AnimateReveal();
    Engine::Task<void> AnimatePartsIcon(Common::Components::ItemView* itemView);

    // The fan-out angle (degrees) of flyer k of n.
    static float FlyerAngle(int k, int n) { return 90.0f + static_cast<float>(k) * 360.0f / static_cast<float>(n); }
    // The flyers of the last parts flight, and the item tile shown.
    int LastFlyerCount() const { return lastFlyers; }
    Common::Components::ItemView* ItemTile() const { return itemTile; }
    bool BoxShowing() const;

    static void RegisterTemplate();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Task<void> RevealGuarded();
    Engine::Subscription claimClick;
    Common::Components::ItemView* itemTile = nullptr;
    int lastFlyers = 0;
    bool openingBox = false;
    Common::Utils::Logger logger = Common::Utils::Logger::GetLogger<RewardScreen>();
};

}  // namespace Quorvel::Shell::Goals
