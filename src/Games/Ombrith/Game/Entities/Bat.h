#pragma once
// Bat: in a round with deflection data it swoops in over the deflection
// lane, tilted to the deflection's side (Right: 360 - tiltAngle, Left:
// tiltAngle), and floats there on a sine wave. Falling coins that hit it set
// off its hit animation (it turns upright the short way, through 360 from a
// Right tilt) and leave it dizzy until it swoops off after the reveal. The
// direction only tilts it: where the coins go is the server's winning lane.
// IsDeflecting holds from the start of the swoop on until the swoop off ends.

#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "src/Games/Ombrith/Direction.h"
#include "src/Shared/Sequencing/AnimationBooleans.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"
#include "src/Shared/Sequencing/EaseType.h"
#include "src/Shared/Sequencing/Easing.h"
#include "src/Shared/Sequencing/Future.h"
#include "src/Shared/Sequencing/PropertyTween.h"

namespace Quorvel::Games::Ombrith {

class Bat : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;
    using EaseType = Quorvel::Common::Utils::EaseType;
    using EasingFunction = Quorvel::Common::Utils::Easing::EasingFunction;

    Engine::Ref<Quorvel::Common::Components::SimpleAnimController> myAnimCtrl;
    float swoopDuration = 0.75f;
    EaseType swoopEaseXOnScreen = EaseType::QuadEaseOut;
    EasingFunction swoopEaseXOnFunc = nullptr;
    EaseType swoopEaseYOnScreen = EaseType::Spring;
    EasingFunction swoopEaseYOnFunc = nullptr;
    EaseType swoopEaseXOffScreen = EaseType::Linear;
    EasingFunction swoopEaseXOffFunc = nullptr;
    EaseType swoopEaseYOffScreen = EaseType::QuadEaseOut;
    EasingFunction swoopEaseYOffFunc = nullptr;
    Engine::Ref<Engine::Transform> swoopBeginPosition, swoopStayPosition, swoopEndPosition;
    Engine::Ref<Engine::Transform> batTopPosition;
    Engine::Ref<Engine::Transform> batTransform;
    float tiltAngle = 45;
    float bounceRotationTime = 0.15f;
    float floatFrequency = 3;
    Engine::Vector3 floatStartPosition;
    float currentFloatTime = 0;
    float floatWaveAmp = 0.2f;
    Quorvel::Common::AnimationBooleans idle = Quorvel::Common::AnimationBooleans::Idle;
    Quorvel::Common::AnimationTriggers hit = Quorvel::Common::AnimationTriggers::PreEnact;
    Quorvel::Common::AnimationBooleans dizzy = Quorvel::Common::AnimationBooleans::Enact;
    std::optional<std::string> flyingSFX;
    bool IsDeflecting = false;
    bool isFloating = false;

    void Init();
    void SetEnabled(bool isEnabled) { GetGameObject().SetActive(isEnabled); }
    FutureRef<> SwoopBatOnScreen(float onScreenXPosition, Direction facingDirection);
    FutureRef<> SwoopBatOffScreen();
    FutureRef<> PlayHitAnim();
    void ToggleIdle(bool isIdle);
    void ToggleDizzy(bool isDizzy);
    void ToggleFloating(bool floating);
    Engine::Vector3 GetTopPosition() const;
    void Reconnect(bool isOnScreen, float onScreenX, Direction facingDirection);

    // The body's z angle for a side; nothing for Up and Down.
    std::optional<float> Tilt(Direction facingDirection) const;
    // The hang point of a world x, in the bat's own space.
    Engine::Vector3 HangPoint(float worldX) const;

protected:
    void Update() override;

private:
    FutureRef<> Swoop(Engine::Vector3 start, Engine::Vector3 end, EasingFunction xEase, EasingFunction yEase);
    // The hit's turn of the body back to an angle of 0.
    using TurnTween = Quorvel::Common::Sequencing::PropertyTween<Engine::Ref<Engine::Transform>, float>;
    FutureRef<> TurnUpright();
    void Loop(Quorvel::Common::AnimationBooleans flag, bool on);
};

}  // namespace Quorvel::Games::Ombrith
