#pragma once
// Engine::ScrollRect moves its Content inside its Viewport (its own
// rectangle when none) by drags and the mouse wheel.
//
// Movement: Unrestricted (anywhere), Elastic (the content may be pulled past
// its edges, with growing resistance, and springs back within about
// Elasticity seconds) or Clamped. After a drag, with Inertia, the content
// keeps the drag's speed and slows by DecelerationRate per second. All of it
// runs in LateUpdate on the frame clock, so it settles on the virtual clock.
// NormalizedPosition is 0..1 per axis (0 = left / bottom); OnValueChanged
// reports it whenever the content moved.
//
// Nesting: with PassCrossAxisDragsToParent (default on), a drag that starts
// mostly along an axis this area does not scroll goes to the nearest
// enclosing drag handler instead (a vertical list inside a horizontal pager).

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

namespace Engine {

class RectTransform;
class GameObject;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* c) { content_ = c; }
    RectTransform* Viewport() const { return viewport_.Get(); }
    void SetViewport(RectTransform* v) { viewport_ = v; }
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType GetMovementType() const { return movement_; }
    void SetMovementType(MovementType m) { movement_ = m; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float e) { elasticity_ = e; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    float DecelerationRate() const { return deceleration_; }
    void SetDecelerationRate(float r) { deceleration_ = r; }
    // How far one wheel notch moves the content at sensitivity 1, in layout
    // units: about one row of a list.
    static constexpr float NOTCH_DISTANCE = 120;
    float ScrollSensitivity() const { return sensitivity_; }
    void SetScrollSensitivity(float s) { sensitivity_ = s; }
    bool PassCrossAxisDragsToParent() const { return passToParent_; }
    void SetPassCrossAxisDragsToParent(bool v) { passToParent_ = v; }

    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 p);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 1); }
    Event<Vector2>& OnValueChanged() { return onValueChanged_; }

    RectTransform& ViewRect() const;
    // The content's box in the viewport's space (grown to the viewport when
    // smaller, around the content's pivot), and the viewport's.
    Rect ContentBounds();
    Rect ViewBounds();

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void SetNormalizedPositionAxis(float value, int axis);
    void SetContentAnchoredPosition(Vector2 p);
    Vector2 CalculateOffset(Vector2 delta);
    GameObject* ParentDragTarget() const;
    void UpdatePrevious();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movement_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float deceleration_ = 0.135f;
    float sensitivity_ = 1;
    bool passToParent_ = true;

    Vector2 velocity_{};
    bool dragging_ = false;
    bool scrolling_ = false;
    bool routeToParent_ = false;
    Ref<GameObject> parentTarget_;
    Vector2 pointerStartLocal_{};
    Vector2 contentStartPosition_{};
    Vector2 prevPosition_{};
    Rect prevContentBounds_{};
    Rect prevViewBounds_{};
    bool hasPrevious_ = false;
    Event<Vector2> onValueChanged_;
};

}  // namespace Engine
