/*
 * Keeps a clamped value in step with the anchors of a fill and a handle. Pointer input goes
 * through UpdateDrag, which turns a position into a fraction of the range, then through
 * SetNormalizedValue to Set, where clamping, rounding and notification happen. UpdateVisuals runs
 * the other way, from value to fraction to anchors.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    // The value is fitted to the new range quietly: 1 moved into 2 to 4 becomes 2 with no event.
    Set(value_, false);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    whole_ = v;
    Set(value_, false);
}

void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fill_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    return min_ == max_ ? 0 : Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Mathf::Lerp(min_, max_, v));
}

void Slider::Set(float v, bool notify) {
    // Sorted, so a range given with min above max still clamps.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Mathf::Clamp(v, lo, hi);
    // On a range of 0 to 10, a drag to 0.34 gives 3.4, is stored as 3, and the handle sits at 0.3.
    if (whole_) v = std::round(v);
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    // Invoked last, so listeners find the value stored and the anchors moved.
    if (notify) onValueChanged_.Invoke(value_);
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    bool vertical = direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
    bool reverse = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
    if (auto* f = fill_.Get()) {
        Vector2 amin{0, 0}, amax{1, 1};
        // References to the sliding axis; the other axis keeps 0 to 1. At 0.25 the fill spans 0 to
        // 0.25, or 0.75 to 1 when reversed.
        float& lo = vertical ? amin.y : amin.x;
        float& hi = vertical ? amax.y : amax.x;
        if (reverse) {
            lo = 1 - n;
        } else {
            hi = n;
        }
        f->SetAnchors(amin, amax);
    }
    if (auto* h = handle_.Get()) {
        Vector2 amin{0, 0}, amax{1, 1};
        float pos = reverse ? 1 - n : n;
        if (vertical) {
            amin.y = amax.y = pos;
        } else {
            amin.x = amax.x = pos;
        }
        h->SetAnchors(amin, amax);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = nullptr;
    // The handle's anchors are fractions of its parent, so the pointer is measured in that same
    // rectangle, or in the slider's own without one.
    if (auto* h = handle_.Get())
        area = h->GetGameObject().Parent() ? h->GetGameObject().Parent()->GetTransformAs<RectTransform>()
                                           : nullptr;
    if (!area) area = GetGameObject().GetTransformAs<RectTransform>();
    Rect r = area->GetRect();
    Vector2 local = area->WorldToLocal(e.position);
    bool vertical = direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
    bool reverse = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
    float size = vertical ? r.height : r.width;
    if (size <= 0) return;
    // With x at -100 and width 200, a local x of 50 gives 0.75, or 0.25 when reversed. Positions
    // past the ends stay at the ends.
    float n = Mathf::Clamp01(vertical ? (local.y - r.y) / size : (local.x - r.x) / size);
    SetNormalizedValue(reverse ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // Checked again here, as the base handler returns nothing to say it ignored the press.
    if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

}  // namespace Engine
