/*
 * Moves a content rectangle behind a view in answer to drags, the wheel and leftover speed. The
 * pointer handlers set the content's position at once; LateUpdate then springs it back or lets it
 * glide, measures the speed of a running drag and reports changes. Both sides ask CalculateOffset
 * how far the content is from covering the view, measured in the view's local space. OnBeginDrag
 * has to come before OnDrag, since it stores the start points and decides whether the gesture
 * belongs to an enclosing handler; that choice holds until OnEndDrag.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

// Axis 0 is x, any other value y, so that loops can treat both axes alike.
float& At(Vector2& v, int a) {
    return a == 0 ? v.x : v.y;
}
float Get(Vector2 v, int a) {
    return a == 0 ? v.x : v.y;
}

// The part of an overpull that is shown, with the sign of the input. It grows ever more slowly and
// stays below viewSize: with a view of 100, a pull of 100 gives about 35.5.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// Moves `current` towards `target` like a damped spring, with no bounce. The caller keeps
// `velocity` between frames, as each step starts from the last one's speed.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step went past the target. The result then snaps to it, which also makes the
    // velocity zero.
    if ((originalTo - current > 0) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0 ? (output - originalTo) / dt : 0;
    }
    return output;
}

// The box of `target`'s corners in `space`'s local coordinates.
Rect BoundsIn(RectTransform& target, RectTransform& space) {
    Vector3 c[4];
    target.GetWorldCorners(c);
    Vector2 p = space.WorldToLocal(c[0].XY());
    float x0 = p.x, x1 = p.x, y0 = p.y, y1 = p.y;
    // All four corners are compared, because under rotation any of them can be the outermost.
    for (int i = 1; i < 4; ++i) {
        Vector2 q = space.WorldToLocal(c[i].XY());
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Calls every active and enabled component of `g` that implements T. A null object is skipped.
template <typename T, typename F>
void Send(GameObject* g, F call) {
    if (!g) return;
    for (auto& c : g->Components()) {
        if (auto* h = dynamic_cast<T*>(c.get()); h && c->IsActiveAndEnabled()) call(*h);
    }
}

}  // namespace

RectTransform& ScrollRect::ViewRect() const {
    if (auto* v = viewport_.Get()) return *v;
    // Without a viewport the object's own transform is dereferenced, so it must be a
    // RectTransform.
    return *GetGameObject().GetTransformAs<RectTransform>();
}

Rect ScrollRect::ViewBounds() {
    return ViewRect().GetRect();
}

Rect ScrollRect::ContentBounds() {
    auto* content = content_.Get();
    if (!content) return {};
    Rect b = BoundsIn(*content, ViewRect());
    Rect view = ViewBounds();
    Vector2 pivot = content->Pivot();
    // The pivot decides which side grows. With a view of 100 and content of 60, pivot 0 keeps the
    // left edge and pivot 1 moves it 40 to the left. Vertically, pivot 1 keeps the top edge, so a
    // short list stays at the top.
    if (b.width < view.width) {
        float diff = view.width - b.width;
        b.x -= diff * pivot.x;
        b.width = view.width;
    }
    if (b.height < view.height) {
        float diff = view.height - b.height;
        b.y -= diff * pivot.y;
        b.height = view.height;
    }
    return b;
}

// The shift that makes the content, once moved by `delta`, cover the view again; zero on an axis
// that is covered or switched off. With a view of 0..100 and content of 0..300, a delta of 20
// leaves a gap on the left and gives -20, while -250 leaves one on the right and gives 50.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) {
    Vector2 offset{};
    if (movement_ == MovementType::Unrestricted) return offset;
    Rect c = ContentBounds(), v = ViewBounds();
    Vector2 min = c.Min() + delta, max = c.Max() + delta;
    if (horizontal_) {
        float maxOffset = v.XMax() - max.x, minOffset = v.XMin() - min.x;
        // The small margin keeps rounding errors from counting as a gap. ContentBounds is at least
        // as large as the view, so there is no gap on both sides at once.
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (vertical_) {
        float maxOffset = v.YMax() - max.y, minOffset = v.YMin() - min.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    auto* content = content_.Get();
    if (!content) return;
    Vector2 cur = content->AnchoredPosition();
    // An axis that does not scroll keeps its present value, whatever the caller computed.
    if (!horizontal_) p.x = cur.x;
    if (!vertical_) p.y = cur.y;
    content->SetAnchoredPosition(p);
}

// The search starts at the parent, so this object never finds itself. The nearest object with an
// enabled drag handler wins, and another ScrollRect may in turn pass the drag on.
GameObject* ScrollRect::ParentDragTarget() const {
    for (GameObject* g = GetGameObject().Parent(); g; g = g->Parent()) {
        for (auto& c : g->Components()) {
            if (dynamic_cast<IDragHandler*>(c.get()) && c->IsActiveAndEnabled()) return g;
        }
    }
    return nullptr;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Stops a running glide, and the next line drops routing left over from an earlier gesture.
    velocity_ = {};
    routeToParent_ = false;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    Vector2 d = e.position - e.pressPosition;
    // In a vertical list, a first movement of (30, 5) goes to the parent. Equal parts stay here,
    // as does any drag for which no enclosing handler is found.
    if (passToParent_ && ((!horizontal_ && std::fabs(d.x) > std::fabs(d.y)) ||
                          (!vertical_ && std::fabs(d.y) > std::fabs(d.x)))) {
        if (GameObject* parent = ParentDragTarget()) {
            routeToParent_ = true;
            parentTarget_ = parent;
            // The parent gets this call first, so that an enclosing ScrollRect clears its own
            // speed and routing before its drag begins.
            Send<IInitializePotentialDragHandler>(parent, [&](auto& h) { h.OnInitializePotentialDrag(e); });
            Send<IBeginDragHandler>(parent, [&](auto& h) { h.OnBeginDrag(e); });
            return;
        }
    }
    auto* content = content_.Get();
    if (!content || !IsActiveAndEnabled()) return;
    // Waiting layout changes are applied before the start points are read, so that they do not
    // describe an outdated arrangement.
    LayoutRebuilder::RebuildPending();
    pointerStartLocal_ = ViewRect().WorldToLocal(e.position);
    contentStartPosition_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (routeToParent_) {
        Send<IDragHandler>(parentTarget_.Get(), [&](auto& h) { h.OnDrag(e); });
        return;
    }
    auto* content = content_.Get();
    if (!dragging_ || !content || !IsActiveAndEnabled()) return;
    Vector2 local = ViewRect().WorldToLocal(e.position);
    // Derived from the start points each time, not added up step by step, so errors do not
    // accumulate.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    // First puts the content fully back at the edge; Elastic then gives part of the pull back. In
    // a view of 100, a pull of 20 past the left edge has offset -20, and the content ends up about
    // 9.9 past it.
    position += offset;
    if (movement_ == MovementType::Elastic) {
        Rect v = ViewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, v.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, v.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (routeToParent_) {
        Send<IEndDragHandler>(parentTarget_.Get(), [&](auto& h) { h.OnEndDrag(e); });
        routeToParent_ = false;
        parentTarget_ = nullptr;
        return;
    }
    // The velocity is kept on purpose: LateUpdate glides on with it.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !content_) return;
    Vector2 delta = e.scrollDelta;
    // A positive wheel y lowers the content's anchored y.
    delta.y *= -1;
    if (vertical_ && !horizontal_) {
        // A sideways turn drives a vertical area when it is the larger part.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        // A vertical turn over a sideways strip scrolls what the strip sits
        // in (the page), as a vertical drag over it does.
        if (std::fabs(delta.y) > std::fabs(delta.x)) {
            for (GameObject* g = GetGameObject().Parent(); g; g = g->Parent()) {
                for (auto& c : g->Components()) {
                    if (auto* handler = dynamic_cast<IScrollHandler*>(c.get());
                        handler && c->IsActiveAndEnabled()) {
                        // The nearest enabled handler gets the event unchanged, as only the local
                        // delta was altered, and this area does not move.
                        handler->OnScroll(e);
                        return;
                    }
                }
            }
            // With no scroll handler above, the vertical turn moves the strip itself.
            delta.x = delta.y;
        }
        delta.y = 0;
    }
    // A wheel notch moves about a row of a list.
    Vector2 position = content_->AnchoredPosition() + delta * (sensitivity_ * NOTCH_DISTANCE);
    // Only Clamped is corrected here. Elastic content may pass the edge, and LateUpdate brings it
    // back.
    if (movement_ == MovementType::Clamped)
        position += CalculateOffset(position - content_->AnchoredPosition());
    SetContentAnchoredPosition(position);
    scrolling_ = true;
}

void ScrollRect::OnDisable() {
    // OnDrag checks this flag, so a drag interrupted by disabling has no effect until a new
    // OnBeginDrag.
    dragging_ = false;
    scrolling_ = false;
    velocity_ = {};
}

// Stores the state that LateUpdate compares against and from which it measures drag speed.
void ScrollRect::UpdatePrevious() {
    prevPosition_ = content_ ? content_->AnchoredPosition() : Vector2{};
    prevContentBounds_ = ContentBounds();
    prevViewBounds_ = ViewBounds();
    hasPrevious_ = true;
}

void ScrollRect::LateUpdate() {
    auto* content = content_.Get();
    if (!content) return;
    float dt = static_cast<float>(Time::UnscaledDeltaTime());
    // A delta of zero asks whether the content is out of place right now.
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movement_ == MovementType::Elastic && Get(offset, axis) != 0) {
                float speed = Get(velocity_, axis);
                // After a wheel turn the spring takes three times as long, so the content eases
                // back more gently.
                float smoothTime = scrolling_ ? elasticity_ * 3 : elasticity_;
                At(position, axis) = SmoothDamp(Get(content->AnchoredPosition(), axis),
                                                Get(content->AnchoredPosition(), axis) + Get(offset, axis),
                                                speed, smoothTime, dt);
                // Speeds under 1 unit per second are dropped, so the motion comes to an end.
                if (std::fabs(speed) < 1) speed = 0;
                At(velocity_, axis) = speed;
            } else if (inertia_) {
                // The power of dt makes the slowing independent of the frame rate: at the default
                // 0.135, a speed of 1000 is 135 after one second.
                At(velocity_, axis) *= std::pow(deceleration_, dt);
                if (std::fabs(Get(velocity_, axis)) < 1) At(velocity_, axis) = 0;
                At(position, axis) += Get(velocity_, axis) * dt;
            } else {
                At(velocity_, axis) = 0;
            }
        }
        if (movement_ == MovementType::Clamped) {
            offset = CalculateOffset(position - content->AnchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0) {
        Vector2 newVelocity = (content->AnchoredPosition() - prevPosition_) / dt;
        // Blends towards the measured speed, about 16% per frame at 16 ms, so one jerky frame does
        // not decide the glide. It needs the old prevPosition_, so UpdatePrevious must come later.
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
    }
    if (!hasPrevious_ || content->AnchoredPosition() != prevPosition_ ||
        !(ContentBounds() == prevContentBounds_) || !(ViewBounds() == prevViewBounds_)) {
        // The first pass only records the state and reports nothing. After that, a change in the
        // size of content or view is reported as well as a move.
        bool notify = hasPrevious_;
        // Stored before the listeners run, so content they move is noticed as a new change next
        // frame.
        UpdatePrevious();
        if (notify) onValueChanged_.Invoke(NormalizedPosition());
    }
    scrolling_ = false;
}

// The share of the hidden length that lies before the view. Content at -50..250 in a view of
// 0..100 hides 200, which gives 50 / 200 = 0.25. The result is not clamped, so pulled content can
// give values outside 0..1.
Vector2 ScrollRect::NormalizedPosition() {
    Rect c = ContentBounds(), v = ViewBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = Get(c.Size(), axis) - Get(v.Size(), axis);
        float value;
        // With nothing hidden there is no length to divide by, so the answer is 0 or 1.
        if (std::fabs(hidden) < 1e-4f) {
            value = Get(v.Min(), axis) > Get(c.Min(), axis) + 0.001f ? 1.0f : 0.0f;
        } else {
            value = (Get(v.Min(), axis) - Get(c.Min(), axis)) / hidden;
        }
        At(out, axis) = value;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedPositionAxis(p.x, 0);
    SetNormalizedPositionAxis(p.y, 1);
}

// The inverse of NormalizedPosition: for 0.25 with 200 hidden and the view starting at 0, the
// content's lower edge must be at -50, and `move` is the way there from its present place.
void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
    auto* content = content_.Get();
    if (!content) return;
    Rect c = ContentBounds(), v = ViewBounds();
    float hidden = Get(c.Size(), axis) - Get(v.Size(), axis);
    float contentMin = Get(v.Min(), axis) - value * hidden;
    float move = contentMin - Get(c.Min(), axis);
    // Content moves in its parent's space; the view is usually that parent.
    Vector2 ap = content->AnchoredPosition();
    At(ap, axis) += move;
    if (std::fabs(move) > 0.01f) {
        // Set directly, so an axis on which scrolling is off can be positioned too. The speed is
        // cleared so that an old glide does not carry the content away from the new place.
        content->SetAnchoredPosition(ap);
        velocity_ = {};
    }
}

}  // namespace Engine
