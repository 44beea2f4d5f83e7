#pragma once
// Engine::RectTransform: the transform of a UI object, a rectangle placed
// relative to its parent's rectangle.
//
//   anchors (min, max)  fractions of the parent's rectangle the corners
//                       follow; equal anchors pin a point, apart they stretch
//   pivot               the fraction of the own rectangle that sits at the
//                       anchored position and that rotation and scale turn
//                       around
//   anchored position   the pivot's offset from the anchor reference point
//   size delta          the size minus the anchors' span of the parent
//   offsets             the corners' offsets from their anchors (derived)
//
// The local position (Transform) follows from these and the parent's
// rectangle: it is refreshed whenever a value changes and whenever the
// rectangle is asked for geometry (Rect, corners, conversions) or drawn, so
// it keeps up with a parent that changed size. UI and world objects share
// one coordinate space: a canvas root maps its units to screen pixels.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Transform.h"

namespace Engine {

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform : public Transform {
public:
    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    Vector2 OffsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
    Vector2 OffsetMax() const {
        return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
    }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // Sets the local position by moving the anchored position.
    void SetLocalPosition(Vector3 p) override;

    // The rectangle in local space: (-pivot * size, size).
    Rect GetRect() const;
    // The rectangle for a given parent size (the UI pass knows it already).
    Rect RectInParent(Vector2 parentSize) const;
    Vector2 Size() const { return GetRect().Size(); }
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);
    // Stretches over the whole parent (anchors 0..1, no offsets).
    void Stretch();

    // Corners bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 out[4]) const;
    void GetWorldCorners(Vector3 out[4]) const;
    // The axis-aligned box around the world corners.
    Rect WorldRect() const;
    Vector2 WorldToLocal(Vector2 world) const;
    Vector2 LocalToWorld(Vector2 local) const;
    // Whether a world point (screen pixels for a canvas) lies inside.
    bool ContainsWorldPoint(Vector2 world) const;

    // Bumped when the rectangle's size or placement changes.
    std::uint64_t RectVersion() const { return rectVersion_; }

    // Brings this transform's local position in line with its parent's
    // rectangle; the UI pass and the geometry queries call it.
    void SyncWithParent(const Rect& parentRect);
    // Syncs this transform and its RectTransform ancestors.
    void SyncChain();

private:
    Rect ParentRect() const;
    void Changed();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};
    std::uint64_t rectVersion_ = 1;
    Vector2 lastParentSize_{-1, -1};
};

}  // namespace Engine
