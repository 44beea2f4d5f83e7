#pragma once
// Engine::Graphic: a component that draws into its RectTransform's
// rectangle and can catch touches there.
//
// Mesh pipeline: when the vertices are dirty (a setting, the colour or the
// rectangle's size changed), OnPopulateMesh fills the mesh in local space,
// then every enabled MeshEffect on the object modifies it, in component
// order. The canvas keeps what its graphics add to its draw list and asks a
// graphic again only when it is draw-dirty (vertices, colour, tint or
// material changed) or the tree around it changed; a colour or tint change
// never queues a layout. Subclasses override OnPopulateMesh (custom meshes;
// leave it empty to draw nothing and still catch touches), MainTexture, and
// AddToDrawList for graphics of several textures.

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace Engine {

class RectTransform;
class Canvas;

struct UIDrawArgs {
    Affine2D toScreen;     // local space to screen pixels
    Rect rect;             // the graphic's local rectangle
    float alpha = 1;       // inherited from canvas groups
    float pixelScale = 1;  // screen pixels per local unit (for text)
};

class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c);
    // A colour multiplied in when drawing, apart from the graphic's own
    // colour (selectables' state tints use it).
    Color TintColor() const { return tint_; }
    void SetTintColor(Color c);
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    RectTransform& GetRectTransform() const;
    Canvas* GetCanvas() const;

    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty() { SetDrawDirty(); }
    bool VerticesDirty() const { return verticesDirty_; }
    // Whether the canvas must ask this graphic for its draw list entries
    // again (set by every change that shows; the canvas clears it).
    bool DrawDirty() const { return drawDirty_; }
    void ClearDrawDirty() { drawDirty_ = false; }
    virtual Texture* MainTexture() const { return nullptr; }

    // The mesh for the current rectangle (rebuilt when dirty).
    const Mesh& GetMesh();
    const Mesh& GetMesh(const Engine::Rect& localRect);
    // Whether a touch at this local point counts (default: anywhere in the
    // rectangle).
    virtual bool IsRaycastLocationValid(Vector2 /*localPoint*/) const { return true; }
    // Adds what the graphic draws to the canvas's list.
    virtual void AddToDrawList(const UIDrawArgs& args, DrawList& out);

    // Whether the graphic shows only outside the innermost mask around it
    // (a cut-out), rather than only inside it. It catches touches where it
    // shows. Outer masks still clip it; without a mask it shows whole.
    virtual bool DrawsOutsideMask() const { return false; }

    // Whether the last draw pass left the graphic out because the masks
    // around it hide all of it; OnCullStateChanged reports each change.
    bool IsCulled() const { return culled_; }
    Event<bool>& OnCullStateChanged() { return onCullStateChanged_; }
    void SetCulled(bool culled) {
        if (culled == culled_) return;
        culled_ = culled;
        onCullStateChanged_.Invoke(culled);
    }

protected:
    virtual void OnPopulateMesh(Mesh& mesh, const Engine::Rect& rect);
    virtual void OnRectTransformDimensionsChange() { SetVerticesDirty(); }
    // Marks the graphic for the canvas's next draw (no mesh or layout work).
    void SetDrawDirty();
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    void Rebuild(const Engine::Rect& rect);
    Mesh mesh_;
    bool verticesDirty_ = true;
    bool drawDirty_ = true;
    Engine::Rect lastRect_{0, 0, -1, -1};
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
    bool culled_ = false;
    Event<bool> onCullStateChanged_;
};

}  // namespace Engine
