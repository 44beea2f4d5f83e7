#pragma once
// TweenMethods: the starting-value getters and the updaters of the property
// tweens that Tasks makes (and that the tween builder's sub-tweens use).
// Each updater takes the tween's record (owner, starting value, target value)
// and the eased progress t. Colours and alphas interpolate with t clamped to
// 0..1, so they never overshoot; positions, sizes, scales, rotations and
// scroll positions follow the curve unclamped (Back, Elastic and Spring
// overshoot the target and come back).
//
// A gradient's pair of colours (or alphas) is (top, bottom): the engine's
// UIGradient at 90 degrees runs from Color1 at the bottom to Color2 at the top.

#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIGradient.h"
#include "src/Shared/Sequencing/ITweenProps.h"

namespace Quorvel::Common::Sequencing {

struct TweenMethods {
    using TransformRef = Engine::Ref<Engine::Transform>;
    using TransformProps = ITweenProps<TransformRef, Engine::Vector3>;
    using GraphicRef = Engine::Ref<Engine::Graphic>;
    using GroupRef = Engine::Ref<Engine::CanvasGroup>;
    using GradientRef = Engine::Ref<Engine::UIGradient>;
    using RectRef = Engine::Ref<Engine::RectTransform>;
    using ScrollRef = Engine::Ref<Engine::ScrollRect>;
    using ColorPair = std::pair<Engine::Color, Engine::Color>;  // (top, bottom)
    using AlphaPair = std::pair<float, float>;                  // (top, bottom)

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

    // ---- UI graphics, groups and gradients (clamped)
    static Engine::Color GetStartingColor(GraphicRef& g) { return g->GetColor(); }
    static void ColorTween(ITweenProps<GraphicRef, Engine::Color>& p, float t) {
        p.Owner->SetColor(Clamped(p.StartingValue, p.TargetValue, t));
    }
    static float GetStartingAlpha(GroupRef& g) { return g->Alpha(); }
    static void FadeTween(ITweenProps<GroupRef, float>& p, float t) {
        p.Owner->SetAlpha(Clamped(p.StartingValue, p.TargetValue, t));
    }
    static AlphaPair GetStartingAlpha(GradientRef& g) { return {g->Color2().a, g->Color1().a}; }
    // Only the alphas move; red, green and blue stay as they are.
    static void FadeTween(ITweenProps<GradientRef, AlphaPair>& p, float t) {
        Engine::UIGradient& g = *p.Owner;
        const float top = Clamped(p.StartingValue.first, p.TargetValue.first, t);
        const float bottom = Clamped(p.StartingValue.second, p.TargetValue.second, t);
        g.SetColors(g.Color1().WithAlpha(bottom), g.Color2().WithAlpha(top));
    }
    static ColorPair GetStartingColors(GradientRef& g) { return {g->Color2(), g->Color1()}; }
    static void GradientTween(ITweenProps<GradientRef, ColorPair>& p, float t) {
        p.Owner->SetColors(Clamped(p.StartingValue.second, p.TargetValue.second, t),
                           Clamped(p.StartingValue.first, p.TargetValue.first, t));
    }

    // ---- UI rectangles and scroll areas (unclamped)
    static Engine::Vector2 GetStartingAnchoredPosition(RectRef& r) { return r->AnchoredPosition(); }
    static void MoveTween(ITweenProps<RectRef, Engine::Vector2>& p, float t) {
        p.Owner->SetAnchoredPosition(Unclamped(p.StartingValue, p.TargetValue, t));
    }
    static Engine::Vector2 GetStartingOffsetMin(RectRef& r) { return r->OffsetMin(); }
    static void OffsetMinTween(ITweenProps<RectRef, Engine::Vector2>& p, float t) {
        p.Owner->SetOffsetMin(Unclamped(p.StartingValue, p.TargetValue, t));
    }
    static Engine::Vector2 GetStartingSizeDelta(RectRef& r) { return r->SizeDelta(); }
    static void ResizeTween(ITweenProps<RectRef, Engine::Vector2>& p, float t) {
        p.Owner->SetSizeDelta(Unclamped(p.StartingValue, p.TargetValue, t));
    }
    static float GetStartingScrollPositionV(ScrollRef& s) { return s->VerticalNormalizedPosition(); }
    static void ScrollTweenVertical(ITweenProps<ScrollRef, float>& p, float t) {
        p.Owner->SetVerticalNormalizedPosition(Unclamped(p.StartingValue, p.TargetValue, t));
    }
};

}  // namespace Quorvel::Common::Sequencing
