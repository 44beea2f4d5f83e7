#pragma once
// PlayerHud: one player's panel of the match's HUD: name, score, a bar
// filled by the score's share of the winning score, and the locked-in tab
// that slides out when that side has locked in its choice.
//
// The bar's share is score / total clamped to 0..1, and 0 when the total is
// 0 (or less): it never divides by zero.

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Sequencing/AnimationTriggerTask.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::Common {

class PlayerHud : public Engine::Component {
public:
    using AnimationTriggers = Quorvel::Common::AnimationTriggers;
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;

    Engine::Ref<Engine::Text> playerUsernameText;
    Engine::Ref<Engine::Text> scoreText;
    int totalScore = 0;
    int currentScore = 0;
    Engine::Ref<Quorvel::Common::Components::SimpleAnimController> parentAnimController;
    Engine::Ref<Engine::Transform> scoreFill;
    Engine::Ref<Engine::RectTransform> lockedInPanel;
    Engine::Ref<Quorvel::Common::Components::ProfilePictureAvatar> profilePicture;
    AnimationTriggers animOn = AnimationTriggers::AnimateIn;
    AnimationTriggers animOff = AnimationTriggers::AnimateOut;
    bool isLockedInPanelOut = false;
    // The picture URL whose reference the panel holds (HudAvatar).
    std::optional<std::string> heldPictureUrl;

    static constexpr float BAR_TIME = 0.25f;
    static constexpr float TAB_TIME = 0.25f;
    // Far enough for the whole tab to clear the panel (the scene scales it 3x).
    static constexpr Engine::Vector2 TAB_OUT{0, -24};

    Quorvel::Common::Components::ProfilePictureAvatar* Avatar() const { return profilePicture.Get(); }
    void Init();
    void SetTotalScore(int newTotalScore);
    FutureRef<> SetPlayerScore(int newPlayerScore);
    void SetUsernameText(const std::string& newUsername);
    void SetEnabled(bool isEnabled) { GetGameObject().SetActive(isEnabled); }
    void Reconnect(const std::string& username, int newTotalScore, int newPlayerScore);
    FutureRef<> LockedInAnimateIn();
    FutureRef<> LockedInAnimateOut();
    FutureRef<> AnimateOn();
    FutureRef<> AnimateOff();
    Engine::Vector3 GetTokenPosition() const;
    // The bar's target share for a score and a total.
    static float FillShare(int score, int total);

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Games::Common
