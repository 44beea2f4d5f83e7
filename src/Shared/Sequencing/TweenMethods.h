#pragma once
// TweenMethods: the starting-value getters and the updaters of the property
// tweens that Tasks makes (and that the tween builder's sub-tweens use).
// Each updater takes the tween's record (owner, starting value, target value)
// and the eased progress t. Colours and alphas interpolate with t clamped to
// 0..1, so they never overshoot; positions, sizes, scales, rotations and
// scroll positions follow the curve unclamped (Back, Elastic and Spring
// overshoot the target and come back).
//
// The UI properties (graphic colour, group alpha, gradient colours, anchored
// position, size, lower-left offset, scroll position) are added here with the
// UI layer, on the same interpolations (Clamped, Unclamped).

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Transform.h"
#include "src/Shared/Sequencing/ITweenProps.h"

namespace Quorvel::Common::Sequencing {

struct TweenMethods {
    using TransformRef = Engine::Ref<Engine::Transform>;
    using TransformProps = ITweenProps<TransformRef, Engine::Vector3>;

    // start + (target - start) * t, per component, t as given.
    static float Unclamped(float start, float target, float t) { return start + (target - start) * t; }
    static Engine::Vector2 Unclamped(Engine::Vector2 start, Engine::Vector2 target, float t) {
        return Engine::Vector2::LerpUnclamped(start, target, t);
    }
    static Engine::Vector3 Unclamped(Engine::Vector3 start, Engine::Vector3 target, float t) {
        return Engine::Vector3::LerpUnclamped(start, target, t);
    }
    // The same with t clamped to 0..1.
    static float Clamped(float start, float target, float t) { return Engine::Mathf::Lerp(start, target, t); }
    static Engine::Color Clamped(Engine::Color start, Engine::Color target, float t) {
        return Engine::Color::Lerp(start, target, t);
    }

    // ---- transforms
    static Engine::Vector3 GetStartingPosition(TransformRef& t) { return t->Position(); }
    static Engine::Vector3 GetStartingLocalPosition(TransformRef& t) { return t->LocalPosition(); }
    static Engine::Vector3 GetStartingLocalScale(TransformRef& t) { return t->LocalScale(); }
    // The engine's transforms turn about z only: x and y read as 0.
    static Engine::Vector3 GetStartingLocalEulerAngle(TransformRef& t) { return {0, 0, t->LocalRotation()}; }

    static void MoveTween(TransformProps& p, float t) {
        p.Owner->SetPosition(Unclamped(p.StartingValue, p.TargetValue, t));
    }
    static void MoveLocalTween(TransformProps& p, float t) {
        p.Owner->SetLocalPosition(Unclamped(p.StartingValue, p.TargetValue, t));
    }
    static void ScaleTween(TransformProps& p, float t) {
        p.Owner->SetLocalScale(Unclamped(p.StartingValue, p.TargetValue, t));
    }
    static void RotationTween(TransformProps& p, float t) {
        p.Owner->SetLocalRotation(Unclamped(p.StartingValue.z, p.TargetValue.z, t));
    }
};

}  // namespace Quorvel::Common::Sequencing
