#pragma once
// Engine::Canvas: the root of a UI tree. A screen-space canvas (the default)
// covers the screen: its rectangle is the screen size divided by the scale
// factor (set by a CanvasScaler on the same object, else ScaleFactor), its
// world space is screen pixels with y up. A world-space canvas keeps the
// rectangle and transform it is given.
//
// Each rendered frame, before drawing, pending layout rebuilds run and every
// enabled canvas refreshes its size; then canvases draw in SortingOrder
// (higher on top), each in its tree's sibling order: a later sibling draws
// over an earlier one. The same order answers raycasts, so what is drawn on
// top is what is touched.
//
// Retained drawing: a canvas keeps a record of its tree (each object's
// transform version, activity, child and component counts), the graphics
// found in it with their screen mapping, inherited alpha and clip, and a
// draw list of their triangles in screen space, batched by texture. Each
// frame it checks the record against the tree (no casts, no allocation);
// when only transforms changed it walks just those subtrees again and
// rewrites their graphics in place, and only when the tree's shape or what
// draws changed does it walk the whole tree again. A graphic that is
// draw-dirty (colour, tint, vertices) is asked again on its own and
// rewritten in place when it keeps its shape; an unchanged canvas only
// replays its batches. Canvas groups, masks and graphics that switch on or
// off call MarkTreeChanged.
//
// Before each rendered frame the canvases prepare (layout, records) and
// hand the renderer their lists' stamps; when no list changed and no
// canvas came or went, the renderer keeps the last picture (see Renderer).

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/render/DrawList.h"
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
    // Each graphic drawn at the last refresh, in draw order, with the box it
    // covers in screen pixels (y up) as far as its clip lets it show: what a
    // player sees, for tools that drive the client from outside.
    void ForEachDrawn(const std::function<void(Graphic&, const Rect&)>& visit);
    void Draw();
    // Brings the draw list up to date with the tree without drawing; returns
    // the list's stamp (equal stamps draw the same pixels).
    std::uint64_t PrepareDraw();

    // Enabled root canvases, lowest SortingOrder first.
    static std::vector<Canvas*> ActiveCanvases();
    // The screen size in pixels (Screen's: the render target's size).
    static Vector2 ScreenSize();
    // Runs pending layout and refreshes every canvas (before a raycast or a
    // read of positions made by layout).
    static void ForceUpdateCanvases();

    // Something that changes which graphics draw, how they inherit alpha or
    // how they are clipped changed: canvases walk their trees again.
    static void MarkTreeChanged();
    // Some graphic became draw-dirty: canvases ask their dirty graphics.
    static void MarkGraphicsChanged();
    // Times this canvas walked its tree to rebuild its record.
    std::uint64_t RebuildCount() const { return rebuilds_; }
    const DrawList& GetDrawList() const { return list_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    struct Node {
        GameObject* object = nullptr;
        std::uint64_t version = 0;
        std::uint32_t children = 0;
        std::uint32_t components = 0;
        bool active = false;
    };
    struct Element {
        Graphic* graphic = nullptr;
        Affine2D toScreen;
        Rect rect;
        float alpha = 1;
        float pixelScale = 1;
        std::optional<Rect> clip;
        // For a graphic drawn outside its mask: the innermost mask's visible
        // box, left out of what `clip` lets through.
        std::optional<Rect> hole;
        bool blocksRaycasts = true;
        bool drawn = false;  // visible and not culled at the last emit
        std::uint32_t firstPiece = 0, pieceCount = 0;
    };
    // What a walk needs to start again at a node: its parent's state, and
    // the extent of its subtree in the record.
    struct Restart {
        Affine2D parent;
        Vector2 parentSize;
        float alpha = 1;
        std::optional<Rect> clip;
        std::optional<Rect> outer;
        bool blocks = true;
        std::uint32_t endNode = 0;  // past the subtree's last node
        std::uint32_t firstElement = 0, endElement = 0;
    };
    struct Walk;
    enum class TreeState { Same, Moved, Changed };

    // Brings the record and the draw list up to date with the tree.
    void RefreshRecord();
    // Compares the record with the tree; Moved when only transforms changed
    // (the nodes are in moved_).
    TreeState CompareTree();
    void Rebuild();
    // Walks the moved subtrees again in place and rewrites their graphics;
    // false when the tree must be walked whole.
    bool RewalkMoved();
    // Whether an element draws (a group hides it, or masks cull it); tells
    // the graphic its cull state.
    static bool Drawable(Element& e);
    // `clip` is what all masks above let through, `outer` what the masks
    // above the innermost one let through.
    void WalkNode(GameObject* go, const Affine2D& parent, Vector2 parentSize, float alpha,
                  std::optional<Rect> clip, std::optional<Rect> outer, bool blocks, Walk& w);
    Affine2D RootTransform(Vector2& parentSize) const;
    void EmitAll();
    void EmitElement(Element& e, DrawList& into);
    void UpdateDirtyGraphics();

    RenderMode mode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1;

    std::vector<Node> nodes_;
    std::vector<Restart> restarts_;  // one per node
    std::vector<std::uint32_t> moved_;
    std::vector<Element> elements_;
    std::vector<Element> oldElements_;
    DrawList list_;
    DrawList scratch_;
    bool valid_ = false;
    std::uint64_t treeStamp_ = 0;
    std::uint64_t graphicsStamp_ = 0;
    std::uint64_t rendererGeneration_ = 0;
    int rendererHeight_ = 0;
    Affine2D rootTransform_;
    std::uint64_t rebuilds_ = 0;
};

}  // namespace Engine
