#include "engine/ui/Graphic.h"

#include "engine/render/Painter.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

RectTransform& Graphic::GetRectTransform() const {
    return *GetGameObject().GetTransformAs<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

void Graphic::SetVerticesDirty() {
    verticesDirty_ = true;
}

void Graphic::OnEnable() {
    SetVerticesDirty();
    if (GetGameObject().GetTransformAs<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void Graphic::OnDisable() {
    if (GetGameObject().GetTransformAs<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

const Mesh& Graphic::GetMesh() {
    return GetMesh(GetRectTransform().GetRect());
}

const Mesh& Graphic::GetMesh(const Engine::Rect& rect) {
    if (!(rect == lastRect_)) {
        bool first = lastRect_.width < 0;
        lastRect_ = rect;
        if (!first) OnRectTransformDimensionsChange();
        verticesDirty_ = true;
    }
    if (verticesDirty_) Rebuild(rect);
    return mesh_;
}

void Graphic::Rebuild(const Engine::Rect& rect) {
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

void Graphic::Draw(const UIDrawArgs& args) {
    const Mesh& m = GetMesh(args.rect);
    Painter::DrawMesh(m, args.toScreen, MainTexture(), tint_ * Color(1, 1, 1, args.alpha));
}

}  // namespace Engine
