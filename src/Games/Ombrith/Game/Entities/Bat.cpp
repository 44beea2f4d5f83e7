/*
 * Moves and animates the bat's body through returned futures, with a per-frame wave for the time
 * between the swoops. Init resolves the easings and hides the bat; the calls then fit together as
 * SwoopBatOnScreen, ToggleFloating(true), PlayHitAnim on a hit, ToggleFloating(false) and
 * SwoopBatOffScreen. The swoops and Update write the same local position of batTransform, so
 * floating has to be off while a swoop runs. Reconnect jumps straight to the hanging or the absent
 * state without a tween.
 */
#include "src/Games/Ombrith/Game/Entities/Bat.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/AllTask.h"
#include "src/Shared/Sequencing/SequenceTask.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/SoundManager.h"

namespace Quorvel::Games::Ombrith {

using Quorvel::Common::Sequencing::Tasks;
using Quorvel::Common::Utils::Easing;

namespace {

Engine::Vector3 LocalOf(const Engine::Ref<Engine::Transform>& marker) {
    return marker ? marker->LocalPosition() : Engine::Vector3{};
}

void Play(const std::optional<std::string>& clip) {
    if (auto sound = Quorvel::Common::SoundManager::Instance) sound->PlaySingle(clip);
}

}  // namespace

void Bat::Init() {
    IsDeflecting = false;
    isFloating = false;
    // Resolved once here; Swoop falls back to linear for an ease that is null, as all four are by
    // default before Init.
    swoopEaseXOnFunc = Easing::Get(swoopEaseXOnScreen);
    swoopEaseYOnFunc = Easing::Get(swoopEaseYOnScreen);
    swoopEaseXOffFunc = Easing::Get(swoopEaseXOffScreen);
    swoopEaseYOffFunc = Easing::Get(swoopEaseYOffScreen);
    if (batTransform) batTransform->SetLocalPosition(LocalOf(swoopBeginPosition));
    SetEnabled(false);
    // The hit's turn comes in the middle of a reveal, in any round: its
    // tween is prepared here, where the match loads.
    Tasks::Prewarm<TurnTween>(1);
}

Bat::FutureRef<> Bat::TurnUpright() {
    // As Tasks::Rotate turns to an angle of 0 (the short way, from the angle
    // the body has when the tween begins), on a tween class of the bat's
    // own: the reveal the hit plays in keeps as many transform tweens out
    // as their pool holds, so a transform tween for the hit would be made
    // anew in that frame.
    const float from = batTransform->LocalRotation();
    // The target is the nearest full turn, not always 0: from a Right tilt of 315 the short turn
    // is +45 and the target 360, from a Left tilt of 45 it is -45 and the target 0.
    return Tasks::Tween(
        batTransform, from + Tasks::ShortestTurn(from, 0), bounceRotationTime,
        [](Engine::Ref<Engine::Transform>& body) { return body->LocalRotation(); },
        [](Quorvel::Common::Sequencing::ITweenProps<Engine::Ref<Engine::Transform>, float>& turn, float t) {
            turn.Owner->SetLocalRotation(turn.StartingValue + (turn.TargetValue - turn.StartingValue) * t);
        });
}

// Up and Down give no angle, and the callers differ: a swoop then keeps the body's rotation,
// Reconnect uses 0.
std::optional<float> Bat::Tilt(Direction facingDirection) const {
    if (facingDirection == Direction::Right) return 360 - tiltAngle;
    if (facingDirection == Direction::Left) return tiltAngle;
    return std::nullopt;
}

// The world x and the stay marker's world height go through the inverse transform because the body
// is placed by local position. Without the marker the height is world 0.
Engine::Vector3 Bat::HangPoint(float worldX) const {
    const float y = swoopStayPosition ? swoopStayPosition->Position().y : 0;
    const Engine::Vector3 local = GetGameObject().GetTransform().InverseTransformPoint({worldX, y, 0});
    return {local.x, local.y, 0};
}

void Bat::Loop(Quorvel::Common::AnimationBooleans flag, bool on) {
    if (!myAnimCtrl) return;
    if (on) {
        myAnimCtrl->PlayLoopingAnim(flag);
    } else {
        myAnimCtrl->StopLoopAnim(flag);
    }
}

void Bat::ToggleIdle(bool isIdle) {
    Loop(idle, isIdle);
}
void Bat::ToggleDizzy(bool isDizzy) {
    Loop(dizzy, isDizzy);
}

// The x and y axes ease separately, so the path can curve. With a linear x from 100 to 300, p =
// 0.5 gives 200; an ease that returns more than 1 carries the body past the end.
Bat::FutureRef<> Bat::Swoop(Engine::Vector3 start, Engine::Vector3 end, EasingFunction xEase,
                            EasingFunction yEase) {
    if (!xEase) xEase = &Easing::Linear;
    if (!yEase) yEase = &Easing::Linear;
    Engine::Ref<Engine::Transform> body = batTransform;
    return Tasks::Tween(body, swoopDuration,
                        [start, end, xEase, yEase](Engine::Ref<Engine::Transform>& b, float p) {
                            if (!b) return;
                            const float x = start.x + (end.x - start.x) * xEase(0, 1, p);
                            const float y = start.y + (end.y - start.y) * yEase(0, 1, p);
                            b->SetLocalPosition({x, y, 0});
                        });
}

Bat::FutureRef<> Bat::SwoopBatOnScreen(float onScreenXPosition, Direction facingDirection) {
    const Engine::Vector3 start = LocalOf(swoopBeginPosition);
    const Engine::Vector3 end = HangPoint(onScreenXPosition);
    SetEnabled(true);
    auto sequence = Tasks::Sequence();
    auto tween = Swoop(start, end, swoopEaseXOnFunc, swoopEaseYOnFunc);
    Engine::Ref<Bat> self(this);
    // The start pose waits for the tween's start, though the object is enabled at the call; until
    // then this method leaves the body where it was.
    tween->OnStarted([self, start, facingDirection] {
        if (!self) return;
        self->IsDeflecting = true;
        self->ToggleIdle(true);
        Play(self->flyingSFX);
        if (!self->batTransform) return;
        self->batTransform->SetLocalPosition(start);
        if (auto tilt = self->Tilt(facingDirection)) self->batTransform->SetLocalRotation(*tilt);
    });
    sequence->Append(tween);
    return sequence;
}

Bat::FutureRef<> Bat::SwoopBatOffScreen() {
    // From where the body is now: the floating wave may have carried it.
    const Engine::Vector3 start = batTransform ? batTransform->LocalPosition() : Engine::Vector3{};
    auto tween = Swoop(start, LocalOf(swoopEndPosition), swoopEaseXOffFunc, swoopEaseYOffFunc);
    Engine::Ref<Bat> self(this);
    tween->OnStarted([self] {
        if (self) Play(self->flyingSFX);
    });
    tween->Then([self] {
        if (!self) return;
        self->IsDeflecting = false;
        self->SetEnabled(false);
    });
    return tween;
}

Bat::FutureRef<> Bat::PlayHitAnim() {
    ToggleDizzy(false);
    ToggleIdle(false);
    // The hit plays mid-reveal: its parts are gathered in place, not in a list of their own.
    FutureRef<> both[2];
    std::size_t parts = 0;
    // Parts are packed from the front, so a missing controller or body leaves no empty slot in the
    // span.
    if (myAnimCtrl) both[parts++] = myAnimCtrl->WaitForAnimationComplete(hit);
    if (batTransform) both[parts++] = TurnUpright();
    auto all = Tasks::All();
    all->Init(std::span<const FutureRef<>>(both, parts));
    Engine::Ref<Bat> self(this);
    all->Then([self] {
        if (self) self->ToggleDizzy(true);
    });
    return all;
}

void Bat::ToggleFloating(bool floating) {
    // The present position becomes the middle of the wave and time restarts at 0, where the sine
    // is 0, so the body does not jump. Switching off leaves it wherever the wave had it.
    if (floating && batTransform) {
        floatStartPosition = batTransform->LocalPosition();
        currentFloatTime = 0;
    }
    isFloating = floating;
}

void Bat::Update() {
    if (!isFloating || !batTransform) return;
    currentFloatTime += static_cast<float>(Engine::Time::DeltaTime());
    // The offset is taken from the fixed start, not from the last frame, so errors do not add up.
    // At frequency 3 one wave takes 2π/3, about 2.1 seconds.
    const float wave = std::sin(currentFloatTime * floatFrequency) * floatWaveAmp;
    batTransform->SetLocalPosition({floatStartPosition.x, floatStartPosition.y + wave, floatStartPosition.z});
}

Engine::Vector3 Bat::GetTopPosition() const {
    const Engine::Vector3 top = batTopPosition ? batTopPosition->Position() : Engine::Vector3{};
    return {top.x, top.y, 0};
}

void Bat::Reconnect(bool isOnScreen, float onScreenX, Direction facingDirection) {
    if (myAnimCtrl) myAnimCtrl->Reconnect();
    if (isOnScreen) {
        SetEnabled(true);
        IsDeflecting = true;
        ToggleIdle(true);
        if (batTransform) {
            batTransform->SetLocalPosition(HangPoint(onScreenX));
            batTransform->SetRotation(Tilt(facingDirection).value_or(0));
        }
        // Comes after the placement, since it takes the body's position as the middle of the wave.
        ToggleFloating(true);
        return;
    }
    IsDeflecting = false;
    SetEnabled(false);
    if (batTransform) batTransform->SetLocalPosition(LocalOf(swoopEndPosition));
    ToggleFloating(false);
}

}  // namespace Quorvel::Games::Ombrith
