/*
 * Caches a graphic's mesh and tells the canvas when something shown has changed. Setters only
 * raise flags, and the work waits until AddToDrawList calls GetMesh, which compares the rectangle
 * with the last one and rebuilds if needed. The graphic's own colour is written into the vertices,
 * while tint and group alpha are multiplied in at draw time and leave the mesh alone.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    // The colour is in the vertices: the mesh is made again, nothing is laid
    // out again.
    verticesDirty_ = true;
    SetDrawDirty();
}

void Graphic::SetTintColor(Color c) {
    if (c == tint_) return;
    tint_ = c;
    SetDrawDirty();
}

void Graphic::SetDrawDirty() {
    drawDirty_ = true;
    Canvas::MarkGraphicsChanged();
}

// The transform must be a RectTransform, since the result is dereferenced unchecked; OnEnable and
// OnDisable test for one first.
RectTransform& Graphic::GetRectTransform() const {
    return *GetGameObject().GetTransformAs<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

void Graphic::SetVerticesDirty() {
    verticesDirty_ = true;
    SetDrawDirty();
}

void Graphic::OnEnable() {
    SetVerticesDirty();
    Canvas::MarkTreeChanged();
    if (GetGameObject().GetTransformAs<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void Graphic::OnDisable() {
    Canvas::MarkTreeChanged();
    if (GetGameObject().GetTransformAs<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

const Mesh& Graphic::GetMesh() {
    return GetMesh(GetRectTransform().GetRect());
}

const Mesh& Graphic::GetMesh(const Engine::Rect& rect) {
    if (!(rect == lastRect_)) {
        // A negative width marks a graphic never measured, so the first rectangle does not count
        // as a change of size.
        bool first = lastRect_.width < 0;
        lastRect_ = rect;
        if (!first) OnRectTransformDimensionsChange();
        verticesDirty_ = true;
    }
    if (verticesDirty_) Rebuild(rect);
    return mesh_;
}

void Graphic::Rebuild(const Engine::Rect& rect) {
    // Cleared before the mesh is filled, so a change flagged by OnPopulateMesh or an effect
    // survives to the next GetMesh.
    verticesDirty_ = false;
    mesh_.Clear();
    OnPopulateMesh(mesh_, rect);
    for (auto* effect : GetGameObject().GetComponents<MeshEffect>()) {
        if (effect->Enabled()) effect->ModifyMesh(mesh_, rect);
    }
}

void Graphic::OnPopulateMesh(Mesh& mesh, const Engine::Rect& rect) {
    mesh.AddRect(rect.Min(), rect.Max(), Color32::From(color_));
}

void Graphic::AddToDrawList(const UIDrawArgs& args, DrawList& out) {
    const Mesh& m = GetMesh(args.rect);
    out.AddMesh(m, args.toScreen, MainTexture(), tint_ * Color(1, 1, 1, args.alpha));
}

}  // namespace Engine
