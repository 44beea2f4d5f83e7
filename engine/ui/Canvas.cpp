#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Painter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/system/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

struct Registry {
    std::vector<Canvas*> canvases;
    Subscription draw;
};

Registry& R() {
    static Registry r;
    return r;
}

std::optional<Rect> Intersect(std::optional<Rect> a, const Rect& b) {
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->XMax(), b.XMax()), y1 = std::min(a->YMax(), b.YMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

Rect Bounds(const Affine2D& m, const Rect& r) {
    Vector2 p[4] = {m.Apply(r.Min()), m.Apply({r.x, r.YMax()}), m.Apply(r.Max()), m.Apply({r.XMax(), r.y})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void DrawAll() {
    Canvas::ForceUpdateCanvases();
    for (auto* c : Canvas::ActiveCanvases()) c->Draw();
    Painter::SetClip(std::nullopt);
}

}  // namespace

struct Canvas::Walk {
    bool drawing = true;
    Vector2 point;
    std::vector<GraphicHit>* hits = nullptr;
    int depth = 0;
    float pixelScale = 1;
    std::optional<Engine::Rect> currentClip;
    bool clipSet = false;
};

float Canvas::ScaleFactor() const {
    if (auto* s = GetComponent<CanvasScaler>(); s && s->Enabled()) return s->ComputeScale(ScreenSize());
    return scaleFactor_;
}

RectTransform& Canvas::GetRectTransform() const {
    return *GetGameObject().GetTransformAs<RectTransform>();
}

Vector2 Canvas::ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void Canvas::OnEnable() {
    auto& r = R();
    if (std::find(r.canvases.begin(), r.canvases.end(), this) == r.canvases.end()) r.canvases.push_back(this);
    if (!r.draw) r.draw = Renderer::OnDraw().Add([] { DrawAll(); });
    EventSystem::Attach();
    Refresh();
}

void Canvas::OnDisable() {
    std::erase(R().canvases, this);
}

void Canvas::OnDestroy() {
    std::erase(R().canvases, this);
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    for (auto* c : R().canvases) {
        if (!c->IsActiveAndEnabled()) continue;
        auto* p = c->GetGameObject().Parent();
        if (p && p->GetComponentInParent<Canvas>()) continue;  // nested: drawn by its root
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder_ < b->sortingOrder_; });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    LayoutRebuilder::RebuildPending();
    for (auto* c : ActiveCanvases()) c->Refresh();
    LayoutRebuilder::RebuildPending();
}

void Canvas::Refresh() {
    auto* rt = GetGameObject().GetTransformAs<RectTransform>();
    if (!rt || mode_ != RenderMode::ScreenSpaceOverlay) return;
    if (GetGameObject().Parent()) return;
    Vector2 screen = ScreenSize();
    float s = ScaleFactor();
    if (s <= 0) s = 1;
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(screen / s);
    rt->SetAnchoredPosition(screen / 2);
    if (rt->LocalScale() != Vector3(s, s, 1)) rt->SetLocalScale({s, s, 1});
    if (rt->LocalRotation() != 0) rt->SetLocalRotation(0);
}

void Canvas::WalkFromRoot(Walk& w) {
    Affine2D parent;
    Vector2 parentSize{};
    if (auto* p = GetGameObject().Parent()) {
        // A canvas placed in the world: start from its parent's transform.
        auto& t = p->GetTransform();
        Vector3 o = t.TransformPoint({0, 0, 0});
        Vector3 ex = t.TransformPoint({1, 0, 0}) - o, ey = t.TransformPoint({0, 1, 0}) - o;
        parent = {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
        if (auto* prt = p->GetTransformAs<RectTransform>()) parentSize = prt->Size();
    }
    WalkNode(&GetGameObject(), parent, parentSize, 1, std::nullopt, w);
}

void Canvas::Draw() {
    Walk w;
    w.drawing = true;
    w.pixelScale = ScaleFactor();
    WalkFromRoot(w);
}

void Canvas::Raycast(Vector2 screenPoint, std::vector<GraphicHit>& hits) {
    auto* rc = GetComponent<GraphicRaycaster>();
    if (!rc || !rc->Enabled()) return;
    Walk w;
    w.drawing = false;
    w.point = screenPoint;
    w.hits = &hits;
    w.pixelScale = ScaleFactor();
    WalkFromRoot(w);
}

void Canvas::WalkNode(GameObject* go, const Affine2D& parent, Vector2 parentSize, float alpha,
                      std::optional<Engine::Rect> clip, Walk& w) {
    if (!go->ActiveInHierarchy() || go->IsPendingDestroy()) return;
    auto& t = go->GetTransform();
    auto* rt = dynamic_cast<RectTransform*>(&t);
    Engine::Rect rect;
    if (rt) rect = rt->RectInParent(parentSize);
    // The parent's rectangle, for the anchors, is centred on its pivot.
    if (rt) {
        auto* prt = dynamic_cast<RectTransform*>(t.Parent());
        if (prt) {
            Vector2 pp = prt->Pivot();
            rt->SyncWithParent(
                Engine::Rect(-pp.x * parentSize.x, -pp.y * parentSize.y, parentSize.x, parentSize.y));
        } else {
            rt->SyncWithParent(Engine::Rect());
        }
    }
    Vector3 lp = t.LocalPosition(), ls = t.LocalScale();
    Affine2D m = parent * Affine2D::FromTRS(lp.XY(), t.LocalRotation(), ls.XY());

    bool blocks = true;
    for (auto& c : go->Components()) {
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->Enabled()) {
            alpha = g->IgnoreParentGroups() ? g->Alpha() : alpha * g->Alpha();
            if (!g->BlocksRaycasts()) blocks = false;
        }
    }
    if (!w.drawing && !blocks) return;  // nothing below takes touches
    if (w.drawing && alpha <= 0) return;

    bool visible = !clip || (clip->width > 0 && clip->height > 0);
    for (auto& c : go->Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->Enabled() || !rt) continue;
        if (w.drawing) {
            bool culled = !visible || (clip && !clip->Overlaps(Bounds(m, rect)));
            g->SetCulled(culled);
            if (culled) continue;
            if (!w.clipSet || w.currentClip != clip) {
                Painter::SetClip(clip);
                w.currentClip = clip;
                w.clipSet = true;
            }
            g->Draw(UIDrawArgs{m, rect, alpha, std::sqrt(std::fabs(m.a * m.d - m.b * m.c))});
        } else if (g->RaycastTarget()) {
            if (clip && !clip->Contains(w.point)) continue;
            Vector2 local = m.Inverse().Apply(w.point);
            if (rect.Contains(local) && g->IsRaycastLocationValid(local)) w.hits->push_back({g, w.depth});
        }
        ++w.depth;
    }
    for (auto& c : go->Components()) {
        if (auto* mask = dynamic_cast<RectMask*>(c.get()); mask && mask->Enabled() && rt) {
            clip = Intersect(clip, Bounds(m, rect));
        }
    }
    Vector2 size = rt ? rect.Size() : Vector2{};
    for (auto& child : go->Children()) WalkNode(child.get(), m, size, alpha, clip, w);
}

}  // namespace Engine
