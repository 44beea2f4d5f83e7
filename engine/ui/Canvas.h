#pragma once
// Engine::Canvas: the root of a UI tree. A screen-space canvas (the default)
// covers the screen: its rectangle is the screen size divided by the scale
// factor (set by a CanvasScaler on the same object, else ScaleFactor), its
// world space is screen pixels with y up. A world-space canvas keeps the
// rectangle and transform it is given.
//
// Each rendered frame, before drawing, pending layout rebuilds run and every
// enabled canvas refreshes its size; then canvases draw in SortingOrder
// (higher on top), each walking its tree in sibling order: a later sibling
// draws over an earlier one. The same walk answers raycasts, so what is
// drawn on top is what is touched.

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/scene/Component.h"

namespace Engine {

class Graphic;
class GameObject;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

struct GraphicHit {
    Graphic* graphic = nullptr;
    int depth = 0;  // draw order within its canvas
};

class Canvas : public Component {
public:
    RenderMode GetRenderMode() const { return mode_; }
    void SetRenderMode(RenderMode m) { mode_ = m; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Canvas units to screen pixels.
    float ScaleFactor() const;
    void SetScaleFactor(float s) { scaleFactor_ = s; }

    RectTransform& GetRectTransform() const;
    // Applies the screen size and scale to the root rectangle.
    void Refresh();
    // Graphics under a screen point that take raycasts, topmost last.
    void Raycast(Vector2 screenPoint, std::vector<GraphicHit>& hits);
    void Draw();

    // Enabled root canvases, lowest SortingOrder first.
    static std::vector<Canvas*> ActiveCanvases();
    // The screen size in pixels (Screen's: the render target's size).
    static Vector2 ScreenSize();
    // Runs pending layout and refreshes every canvas (before a raycast or a
    // read of positions made by layout).
    static void ForceUpdateCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    struct Walk;
    // Walks the tree from this canvas, starting from its parent's transform.
    void WalkFromRoot(Walk& w);
    void WalkNode(GameObject* go, const Affine2D& parent, Vector2 parentSize, float alpha,
                  std::optional<Engine::Rect> clip, Walk& walk);

    RenderMode mode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1;
};

}  // namespace Engine
