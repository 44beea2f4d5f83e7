/*
 * Derives rectangles from anchors, pivot and size delta, and writes the matching local position
 * into the base Transform. The property setters store their values and go through Changed, which
 * bumps the version and syncs with the parent at once. World queries run SyncChain first, so local
 * positions are brought up to date from the outermost ancestor inwards before any point is
 * converted. GetRect needs no sync, since it recomputes sizes up the parent chain on each call.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace Engine {
namespace {
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

// GetRect and ParentRect call each other up the hierarchy, so the cost grows with depth; a parent
// that is not a RectTransform ends the climb with a default Rect.
Rect RectTransform::ParentRect() const {
    auto* p = dynamic_cast<RectTransform*>(Parent());
    return p ? p->GetRect() : Rect();
}

Rect RectTransform::GetRect() const {
    return RectInParent(ParentRect().Size());
}

Rect RectTransform::RectInParent(Vector2 parentSize) const {
    // Parent width 200, anchors 0.25 and 0.75 and a delta of 20 give 200 * 0.5 + 20 = 120; pivot
    // 0.5 then puts the left edge at -60.
    Vector2 size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

void RectTransform::SyncWithParent(const Rect& pr) {
    Vector2 ref{pr.x + pr.width * Mathf::LerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x),
                pr.y + pr.height * Mathf::LerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y)};
    Vector2 want = ref + anchoredPosition_;
    Vector3 cur = LocalPosition();
    // Calls the base setter explicitly, because the override here would recompute the anchored
    // position from the result. Z is kept.
    if (cur.x != want.x || cur.y != want.y) Transform::SetLocalPosition({want.x, want.y, cur.z});
    // A parent's new size can resize a stretched rectangle without moving its pivot, so the
    // version is bumped apart from the position check.
    if (pr.Size() != lastParentSize_) {
        lastParentSize_ = pr.Size();
        ++rectVersion_;
        SetHasChanged(true);
    }
}

void RectTransform::SyncChain() {
    auto* p = dynamic_cast<RectTransform*>(Parent());
    if (p) p->SyncChain();
    SyncWithParent(ParentRect());
}

void RectTransform::Changed() {
    ++rectVersion_;
    MarkChanged();
    SyncWithParent(ParentRect());
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == anchorMin_) return;
    anchorMin_ = v;
    Changed();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMax_) return;
    anchorMax_ = v;
    Changed();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}
void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    pivot_ = v;
    Changed();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    Changed();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    Changed();
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves the lower corner while OffsetMax stays put: with width 100 and pivot 0.5, an offset of
    // 10 leaves width 90 and shifts the pivot by 5.
    Vector2 offset = v - OffsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::One() - pivot_);
    Changed();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - OffsetMax();
    sizeDelta_ += offset;
    // The pivot moves by its own fraction of the growth, which keeps OffsetMin where it was.
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Changed();
}

void RectTransform::SetLocalPosition(Vector3 p) {
    Rect pr = ParentRect();
    Vector2 ref{pr.x + pr.width * Mathf::LerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x),
                pr.y + pr.height * Mathf::LerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y)};
    // Inverts the sum in SyncWithParent, so the next sync arrives at the same position instead of
    // pulling the object back.
    anchoredPosition_ = Vector2{p.x, p.y} - ref;
    ++rectVersion_;
    Transform::SetLocalPosition(p);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    int a = static_cast<int>(axis);
    Vector2 parentSize = ParentRect().Size();
    Vector2 sd = sizeDelta_;
    // Removes the part the anchors already span: size 150 in a parent of 200 with anchors 0 and 1
    // needs a delta of -50.
    At(sd, a) = size - At(parentSize, a) * (At(anchorMax_, a) - At(anchorMin_, a));
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    int axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    bool end = edge == RectEdge::Top || edge == RectEdge::Right;
    float anchor = end ? 1.0f : 0.0f;
    // Inset 10, size 20 and pivot 0.5 give 20 from the left or bottom, and -20 from the right or
    // top, where inward is negative.
    float position = end ? -inset - size * (1 - At(pivot_, axis)) : inset + size * At(pivot_, axis);
    // A layout pass sets every child again: leave an unchanged one alone, so
    // what caches its geometry sees no change.
    if (At(anchorMin_, axis) == anchor && At(anchorMax_, axis) == anchor && At(sizeDelta_, axis) == size &&
        At(anchoredPosition_, axis) == position)
        return;
    At(anchorMin_, axis) = anchor;
    At(anchorMax_, axis) = anchor;
    At(sizeDelta_, axis) = size;
    At(anchoredPosition_, axis) = position;
    Changed();
}

// The pivot is left alone, and Changed runs even if the rectangle was stretched already.
void RectTransform::Stretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
    Changed();
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
    Rect r = GetRect();
    out[0] = {r.x, r.y, 0};
    out[1] = {r.x, r.YMax(), 0};
    out[2] = {r.XMax(), r.YMax(), 0};
    out[3] = {r.XMax(), r.y, 0};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    // This const query can still update local positions and versions, here and on RectTransform
    // ancestors.
    const_cast<RectTransform*>(this)->SyncChain();
    GetLocalCorners(out);
    for (int i = 0; i < 4; ++i) out[i] = TransformPoint(out[i]);
}

Rect RectTransform::WorldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // Rotation or negative scale can make any corner the extreme one, so all four are compared.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Vector2 RectTransform::WorldToLocal(Vector2 world) const {
    const_cast<RectTransform*>(this)->SyncChain();
    return InverseTransformPoint(Vector3(world)).XY();
}

Vector2 RectTransform::LocalToWorld(Vector2 local) const {
    const_cast<RectTransform*>(this)->SyncChain();
    return TransformPoint(Vector3(local)).XY();
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
    // Testing in local space follows rotation, whereas the WorldRect box also covers area outside
    // a rotated rectangle.
    return GetRect().Contains(WorldToLocal(world));
}

}  // namespace Engine
