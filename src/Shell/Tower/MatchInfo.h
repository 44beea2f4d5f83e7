#pragma once
// MatchInfo: what a selected tower level shows inside its expanded button:
// the prize (twice the stake), "RISK <stake> TO PLAY", the player's picture
// and the play button. The play button raises the process-wide OnSelect with
// this content; the tower screen is its one subscriber and turns it into a
// tower match request. The home screen fills one for its own play content.
//
// SetData(level, immediate) takes the level's number and stake; unless
// immediate the content pops in (scale and alpha 0 to 1 over FADE_DURATION).
// UploadAmount / ResetVisuals set the "Activate" parameter of the stake
// upload animator and complete when the animator has moved on and played its
// new state once; a value the animator already has completes at once.
//
// Its tweens (the pop-in, the interactive elements' fade) are its own: hidden
// mid-tween the content shows as the tween would have left it, destroyed the
// tweens stop before they reach it. A new fade replaces the one running.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "src/Shared/Networking/Records/LevelData.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"
#include "src/Shared/Sequencing/Future.h"

namespace Engine {
class Animator;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace Engine

namespace Quorvel::Common::Components {
class GraphicButton;
class ProfilePictureAvatar;
}  // namespace Quorvel::Common::Components

namespace Quorvel::Common::Services {
class IAssetService;
}

namespace Quorvel::Shell::Tower {

class MatchInfo : public Common::Components::QuorvelComponent {
public:
    static constexpr const char* TEMPLATE_KEY = "MatchInfo";
    // The stake upload animator's controller (assets/Animators/).
    static constexpr const char* UPLOAD_ANIMATOR_KEY = "Animators/TowerUploadAmount";
    static constexpr float FADE_DURATION = 0.3f;
    static constexpr float ALIGN_DURATION = 0.5f;
    static constexpr float WIDTH = 860;
    static constexpr float HEIGHT = 430;

    // Raised by the play button of every MatchInfo, with the one pressed.
    static Engine::Event<MatchInfo&>& OnSelect();

    // Builds the content (the template's builder) under `parent`.
    static MatchInfo* Create(Engine::GameObject* parent);

    Engine::RectTransform* RectTransform = nullptr;
    Engine::CanvasGroup* interactiveElements = nullptr;
    Common::Components::ProfilePictureAvatar* playerAvatar = nullptr;
    Engine::Text* amountTextField = nullptr;
    Engine::Text* riskTitleField = nullptr;
    Engine::Text* riskTextField = nullptr;
    Engine::Animator* opponentSearchAnimator = nullptr;
    Engine::Animator* uploadingAmountAnimator = nullptr;
    Common::Components::GraphicButton* playButton = nullptr;
    Engine::CanvasGroup* canvasGroup = nullptr;
    std::shared_ptr<Common::Services::IAssetService> assetService;
    int Level = 0;

    std::int64_t RiskAmount() const { return riskAmount; }
    bool InputEnabled() const { return inputEnabled; }

    void SetData(const Common::Networking::LevelData& data, bool immediate);
    Common::Sequencing::FutureRef<> UploadAmount();
    Common::Sequencing::FutureRef<> ResetVisuals();
    // Raises OnSelect while the input is on.
    void Select();
    void HideInteractiveElements();
    void ShowInteractiveElements();

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    void OnUserChanged(const Common::Networking::NWUser& oldUser, const Common::Networking::NWUser& newUser);
    void LoadPicture(const std::string& url);
    Common::Sequencing::FutureRef<> SetUploading(bool value);
    // Ends the pop-in and the fade; `toTheirEnd` leaves what they would have.
    void StopTweens(bool toTheirEnd);
    void StopPopIn(bool toItsEnd);
    void StopFade(bool toItsEnd);
    void FadeInteractiveElements(bool shown);

    std::int64_t riskAmount = 0;
    bool inputEnabled = true;
    bool interactiveShown = true;  // where the fade of the interactive elements goes
    Common::Sequencing::FutureRef<> popIn, interactiveFade;
    std::string pictureUrl;
    Engine::Subscription userChange, playClick;
};

}  // namespace Quorvel::Shell::Tower
