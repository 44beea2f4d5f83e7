/*
 * Draws UI trees by recording a canvas's hierarchy and redoing as little as possible afterwards.
 * WalkNode() flattens the objects into nodes_, restarts_ and elements_, and EmitElement() turns
 * elements into pieces of list_. RefreshRecord(), run before drawing, fingerprinting, raycasts and
 * visits, chooses between keeping the list, rewriting dirty graphics, rewalking moved subtrees and
 * a full rebuild. The choice rests on the global stamps in Registry and on the transforms'
 * versions. In a frame, pending layout and the sizing of root canvases come before that work.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/InsertionSort.h"
#include "engine/render/Painter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/system/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ComponentCast.h"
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
    std::vector<Canvas*> active;  // reused by every frame's pass
    Subscription draw;
    Subscription prepare;
    // A canvas stores the stamps it last acted on; a difference tells it that something has
    // changed since.
    std::uint64_t treeStamp = 1;
    std::uint64_t graphicsStamp = 1;
};

Registry& R() {
    static Registry r;
    return r;
}

// No first rectangle means no clip yet. Rectangles that lie apart give a zero-sized result rather
// than none, so Drawable() culls what is under it instead of drawing it unclipped.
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

// The smallest rectangle of whole pixels around `r` (the renderer clips to
// whole pixels, rounding outwards).
Rect SnapOut(const Rect& r) {
    float x0 = std::floor(r.x), y0 = std::floor(r.y);
    return Rect(x0, y0, std::ceil(r.XMax()) - x0, std::ceil(r.YMax()) - y0);
}

bool Covers(const Rect& outside, const Rect& inside) {
    return outside.x <= inside.x && outside.y <= inside.y && outside.XMax() >= inside.XMax() &&
           outside.YMax() >= inside.YMax();
}

// The parts of `area` outside `hole`, as up to four rectangles (below,
// above, left, right); returns how many are not empty.
int BandsAround(const Rect& area, const Rect& hole, Rect (&out)[4]) {
    // The clamps keep the bands inside the area even when the hole lies partly or wholly outside
    // it. For an area of 100x100 at the origin and a hole at (20, 30) of 40x50, the bands are
    // 100x30 below, 100x20 above, 20x50 on the left and 40x50 on the right; with the hole's 2000
    // they add up to 10000.
    float hx0 = std::clamp(hole.x, area.x, area.XMax()), hx1 = std::clamp(hole.XMax(), area.x, area.XMax());
    float hy0 = std::clamp(hole.y, area.y, area.YMax()), hy1 = std::clamp(hole.YMax(), area.y, area.YMax());
    Rect all[4] = {Rect(area.x, area.y, area.width, hy0 - area.y),
                   Rect(area.x, hy1, area.width, area.YMax() - hy1),
                   Rect(area.x, hy0, hx0 - area.x, hy1 - hy0), Rect(hx1, hy0, area.XMax() - hx1, hy1 - hy0)};
    int n = 0;
    for (auto& r : all) {
        if (r.width > 0 && r.height > 0) out[n++] = r;
    }
    return n;
}

bool Same(const Affine2D& x, const Affine2D& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

// Enabled root canvases, lowest SortingOrder first, into the reused list.
const std::vector<Canvas*>& Active() {
    // The list is shared and refilled by the next call, so a caller must not hold on to the
    // reference.
    auto& r = R();
    r.active.clear();
    for (auto* c : r.canvases) {
        if (!c->IsActiveAndEnabled()) continue;
        auto* p = c->GetGameObject().Parent();
        if (p && p->GetComponentInParent<Canvas>()) continue;  // nested: drawn by its root
        r.active.push_back(c);
    }
    auto& a = r.active;
    InsertionSort(a.begin(), a.end(),
                  [](const Canvas* x, const Canvas* y) { return x->SortingOrder() < y->SortingOrder(); });
    return a;
}

void DrawAll() {
    Canvas::ForceUpdateCanvases();
    for (auto* c : Active()) c->Draw();
    Painter::SetClip(std::nullopt);
}

// What the canvases would draw: which ones, in order, each with its list's stamp.
void PrepareAll(FrameFingerprint& f) {
    Canvas::ForceUpdateCanvases();
    const auto& active = Active();
    f.Add(active.size());
    for (auto* c : active) f.Add(c->PrepareDraw());
}

}  // namespace

// A walk appends to the record, or (overwrite) writes over a subtree's
// records from the given positions, failing when the subtree's shape is not
// the one recorded.
struct Canvas::Walk {
    std::vector<Node>& nodes;
    std::vector<Restart>& restarts;
    std::vector<Element>& elements;
    // In overwrite mode nothing is appended: nodeAt and elementAt are the next positions to write,
    // and running past the end of either vector sets failed.
    bool overwrite = false;
    std::size_t nodeAt = 0, elementAt = 0;
    bool failed = false;

    std::size_t NextNode() {
        if (!overwrite) {
            nodes.emplace_back();
            restarts.emplace_back();
            return nodes.size() - 1;
        }
        if (nodeAt >= nodes.size()) {
            failed = true;
            return nodes.size();
        }
        return nodeAt++;
    }
    std::size_t ElementCursor() const { return overwrite ? elementAt : elements.size(); }
    void AddElement(const Element& e) {
        if (!overwrite) {
            elements.push_back(e);
        } else if (elementAt < elements.size()) {
            elements[elementAt++] = e;
        } else {
            failed = true;
        }
    }
    std::size_t NodeCursor() const { return overwrite ? nodeAt : nodes.size(); }
};

// Makes each canvas rebuild completely on its next refresh, while MarkGraphicsChanged() only has
// it look for dirty graphics.
void Canvas::MarkTreeChanged() {
    ++R().treeStamp;
}

void Canvas::MarkGraphicsChanged() {
    ++R().graphicsStamp;
}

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
    // The first enabled canvas subscribes for all of them, and the subscriptions stay when it is
    // disabled.
    if (!r.draw) r.draw = Renderer::OnDraw().Add([] { DrawAll(); });
    if (!r.prepare) r.prepare = Renderer::OnPrepareFrame().Add([](FrameFingerprint& f) { PrepareAll(f); });
    EventSystem::Attach();
    valid_ = false;
    Refresh();
}

void Canvas::OnDisable() {
    std::erase(R().canvases, this);
    valid_ = false;
}

void Canvas::OnDestroy() {
    std::erase(R().canvases, this);
    valid_ = false;
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    return Active();
}

void Canvas::ForceUpdateCanvases() {
    // Refresh() may resize a root canvas, which can leave its contents in need of layout, hence
    // the second pass below.
    LayoutRebuilder::RebuildPending();
    for (auto* c : Active()) c->Refresh();
    LayoutRebuilder::RebuildPending();
}

void Canvas::Refresh() {
    auto* rt = GetGameObject().GetTransformAs<RectTransform>();
    if (!rt || mode_ != RenderMode::ScreenSpaceOverlay) return;
    if (GetGameObject().Parent()) return;
    Vector2 screen = ScreenSize();
    float s = ScaleFactor();
    // Keeps the division below from using zero. At 1080x1920 with a scale of 2 the canvas becomes
    // 540x960 units, scaled by 2 and centred at (540, 960), so it covers the screen exactly.
    if (s <= 0) s = 1;
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(screen / s);
    rt->SetAnchoredPosition(screen / 2);
    if (rt->LocalScale() != Vector3(s, s, 1)) rt->SetLocalScale({s, s, 1});
    if (rt->LocalRotation() != 0) rt->SetLocalRotation(0);
}

Affine2D Canvas::RootTransform(Vector2& parentSize) const {
    parentSize = {};
    auto* p = GetGameObject().Parent();
    if (!p) return {};
    // A canvas placed in the world: start from its parent's transform.
    auto& t = p->GetTransform();
    // The parent's transform is sampled at the origin and at one unit along x and y. A parent at
    // (10, 5) scaled by 2 gives the axes (2, 0) and (0, 2) and the offset (10, 5); z is dropped.
    Vector3 o = t.TransformPoint({0, 0, 0});
    Vector3 ex = t.TransformPoint({1, 0, 0}) - o, ey = t.TransformPoint({0, 1, 0}) - o;
    if (auto* prt = p->GetTransformAs<RectTransform>()) parentSize = prt->Size();
    return {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}

void Canvas::Draw() {
    RefreshRecord();
    list_.Draw();
}

std::uint64_t Canvas::PrepareDraw() {
    RefreshRecord();
    return list_.Stamp();
}

void Canvas::Raycast(Vector2 screenPoint, std::vector<GraphicHit>& hits) {
    auto* rc = GetComponent<GraphicRaycaster>();
    if (!rc || !rc->Enabled()) return;
    RefreshRecord();
    // Hits are appended in draw order with the element's index, so a higher index lies further on
    // top. e.drawn is not consulted: a graphic hidden by zero alpha can still be hit while it
    // blocks raycasts.
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        const Element& e = elements_[i];
        Graphic* g = e.graphic;
        if (!e.blocksRaycasts || !g->Enabled() || !g->RaycastTarget()) continue;
        if (e.clip && !e.clip->Contains(screenPoint)) continue;
        if (e.hole && e.hole->Contains(screenPoint)) continue;
        Vector2 local = e.toScreen.Inverse().Apply(screenPoint);
        if (e.rect.Contains(local) && g->IsRaycastLocationValid(local))
            hits.push_back({g, static_cast<int>(i)});
    }
}

// Passes on the clipped bounding box of a drawn graphic in screen space. A hole is not cut out of
// the box, and graphics whose box is empty are skipped.
void Canvas::ForEachDrawn(const std::function<void(Graphic&, const Rect&)>& visit) {
    RefreshRecord();
    for (const Element& e : elements_) {
        if (!e.drawn) continue;
        const Vector2 corners[4] = {e.toScreen.Apply(e.rect.Min()),
                                    e.toScreen.Apply({e.rect.XMax(), e.rect.YMin()}),
                                    e.toScreen.Apply({e.rect.XMin(), e.rect.YMax()}),
                                    e.toScreen.Apply({e.rect.XMax(), e.rect.YMax()})};
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const Vector2& c : corners) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y);
            y1 = std::max(y1, c.y);
        }
        if (e.clip) {
            x0 = std::max(x0, e.clip->XMin());
            y0 = std::max(y0, e.clip->YMin());
            x1 = std::min(x1, e.clip->XMax());
            y1 = std::min(y1, e.clip->YMax());
        }
        if (x1 <= x0 || y1 <= y0) continue;
        visit(*e.graphic, Rect(x0, y0, x1 - x0, y1 - y0));
    }
}

// Picks the cheapest update that is enough. A change that affects the whole list, such as the
// renderer's height or the root transform, forces Rebuild(); moved subtrees are rewalked, with
// Rebuild() as the fallback. Since Rebuild() emits the whole list, it needs no check for dirty
// graphics after it.
void Canvas::RefreshRecord() {
    auto& r = R();
    Vector2 parentSize;
    Affine2D root = RootTransform(parentSize);
    bool current = valid_ && treeStamp_ == r.treeStamp && rendererGeneration_ == Renderer::Generation() &&
                   rendererHeight_ == Renderer::Height() && Same(root, rootTransform_);
    TreeState state = current ? CompareTree() : TreeState::Changed;
    if (state == TreeState::Changed || (state == TreeState::Moved && !RewalkMoved())) {
        Rebuild();
        return;
    }
    if (graphicsStamp_ != r.graphicsStamp) UpdateDirtyGraphics();
}

// Compares the live tree with the record. Different objects, order, activity or counts mean
// Changed; if only transform versions differ, the indices of those nodes go to moved_ in ascending
// order.
Canvas::TreeState Canvas::CompareTree() {
    std::size_t i = 0;
    moved_.clear();
    // Depth-first, in the order the walk recorded it.
    auto match = [&](auto& self, const GameObject* go) -> bool {
        if (i >= nodes_.size()) return false;
        std::size_t index = i++;
        const Node& n = nodes_[index];
        if (n.object != go) return false;
        bool active = go->ActiveInHierarchy() && !go->IsPendingDestroy();
        if (active != n.active) return false;
        // The walk stopped at an inactive object, so nothing below it was recorded to compare.
        if (!active) return true;
        const auto& children = go->Children();
        if (children.size() != n.children || go->Components().size() != n.components) return false;
        if (go->GetTransform().Version() != n.version) moved_.push_back(static_cast<std::uint32_t>(index));
        for (auto& c : children) {
            if (!self(self, c.get())) return false;
        }
        return true;
    };
    if (!match(match, &GetGameObject()) || i != nodes_.size()) return TreeState::Changed;
    return moved_.empty() ? TreeState::Same : TreeState::Moved;
}

bool Canvas::RewalkMoved() {
    bool emitAll = false;
    std::uint32_t covered = 0;
    for (std::uint32_t index : moved_) {
        // If node 3 moved and its subtree ends before node 7, a moved node 5 has been rewritten
        // already, but node 7 has not.
        if (index < covered) continue;  // inside a subtree walked already
        // A copy, because WalkNode() writes over restarts_[index] while these values are still in
        // use.
        Restart rs = restarts_[index];
        oldElements_.assign(elements_.begin() + rs.firstElement, elements_.begin() + rs.endElement);
        Walk w{nodes_, restarts_, elements_, true, index, rs.firstElement};
        WalkNode(nodes_[index].object, rs.parent, rs.parentSize, rs.alpha, rs.clip, rs.outer, rs.blocks, w);
        // A different number of nodes or elements would shift everything recorded after the
        // subtree. The half-written record is then discarded, as the caller rebuilds from nothing.
        if (w.failed || w.nodeAt != rs.endNode || w.elementAt != rs.endElement) return false;
        covered = rs.endNode;
        for (std::uint32_t k = rs.firstElement; k < rs.endElement; ++k) {
            Element& e = elements_[k];
            const Element& old = oldElements_[k - rs.firstElement];
            e.firstPiece = old.firstPiece;
            e.pieceCount = old.pieceCount;
            e.drawn = Drawable(e);
            // Another clip, or a graphic that starts or stops drawing, changes
            // the list's shape.
            if (e.drawn != old.drawn || !(e.clip == old.clip) || !(e.hole == old.hole)) emitAll = true;
            if (!e.drawn || emitAll) {
                e.graphic->ClearDrawDirty();
                continue;
            }
            // The new pieces go into scratch_ first and replace the old ones only if their number
            // is unchanged and Rewrite() accepts them.
            scratch_.Clear();
            EmitElement(e, scratch_);
            bool same =
                e.pieceCount == old.pieceCount && list_.Rewrite(old.firstPiece, scratch_, 0, old.pieceCount);
            e.firstPiece = old.firstPiece;
            e.pieceCount = old.pieceCount;
            if (!same) emitAll = true;
        }
    }
    if (emitAll) {
        EmitAll();
    } else {
        list_.Finish();
    }
    return true;
}

void Canvas::Rebuild() {
    auto& r = R();
    ++rebuilds_;
    // Taken before the walk, so that a change marked during it leaves this stamp behind and causes
    // another rebuild.
    treeStamp_ = r.treeStamp;
    rendererGeneration_ = Renderer::Generation();
    rendererHeight_ = Renderer::Height();
    nodes_.clear();
    restarts_.clear();
    elements_.clear();
    Vector2 parentSize;
    rootTransform_ = RootTransform(parentSize);
    Walk w{nodes_, restarts_, elements_};
    WalkNode(&GetGameObject(), rootTransform_, parentSize, 1, std::nullopt, std::nullopt, true, w);
    // Set before EmitAll(): a cull handler that disables the canvas there then leaves the record
    // invalid.
    valid_ = true;
    EmitAll();
}

// Records one object and then its children, depth-first, passing down the transform, alpha, clips
// and raycast blocking. The arguments are saved in a Restart, so RewalkMoved() can begin again at
// a node without walking from the root.
void Canvas::WalkNode(GameObject* go, const Affine2D& parent, Vector2 parentSize, float alpha,
                      std::optional<Rect> clip, std::optional<Rect> outer, bool blocks, Walk& w) {
    std::size_t index = w.NextNode();
    if (w.failed) return;
    w.nodes[index] = Node{go, 0, 0, 0, false};
    auto element0 = static_cast<std::uint32_t>(w.ElementCursor());
    // These ends describe a node without children or elements, which is what an inactive object
    // keeps by returning below.
    w.restarts[index] =
        Restart{parent,   parentSize, alpha, clip, outer, blocks, static_cast<std::uint32_t>(index + 1),
                element0, element0};
    if (!go->ActiveInHierarchy() || go->IsPendingDestroy()) return;
    bool hiddenAbove = alpha <= 0;  // a group above hides everything below
    auto& t = go->GetTransform();
    auto* rt = dynamic_cast<RectTransform*>(&t);
    Rect rect;
    if (rt) {
        rect = rt->RectInParent(parentSize);
        // The parent's rectangle, for the anchors, is centred on its pivot.
        if (auto* prt = dynamic_cast<RectTransform*>(t.Parent())) {
            Vector2 pp = prt->Pivot();
            rt->SyncWithParent(Rect(-pp.x * parentSize.x, -pp.y * parentSize.y, parentSize.x, parentSize.y));
        } else {
            rt->SyncWithParent(Rect());
        }
    }
    // This reference must not be used once children are walked, since their appends can move the
    // vector; restarts is indexed afresh at the end for the same reason.
    Node& node = w.nodes[index];
    node.active = true;
    // Read after SyncWithParent(), so that a change it might make to the version is not taken for
    // a movement in the next comparison.
    node.version = t.Version();
    node.children = static_cast<std::uint32_t>(go->Children().size());
    node.components = static_cast<std::uint32_t>(go->Components().size());

    Vector3 lp = t.LocalPosition(), ls = t.LocalScale();
    Affine2D m = parent * Affine2D::FromTRS(lp.XY(), t.LocalRotation(), ls.XY());
    bool masks = false;
    std::size_t firstElement = w.ElementCursor();
    for (auto& c : go->Components()) {
        if (auto* g = ComponentCast<CanvasGroup>(c.get())) {
            if (!g->Enabled()) continue;
            // With 0.5 above and 0.5 here, alpha becomes 0.25, or 0.5 when the parents are
            // ignored. Blocking, in contrast, can only be switched off on the way down.
            alpha = g->IgnoreParentGroups() ? g->Alpha() : alpha * g->Alpha();
            if (!g->BlocksRaycasts()) blocks = false;
        } else if (auto* gr = ComponentCast<Graphic>(c.get())) {
            if (!gr->Enabled() || !rt) continue;
            Element e;
            e.graphic = gr;
            e.toScreen = m;
            e.rect = rect;
            if (gr->DrawsOutsideMask() && clip) {
                // clip is the area that the masks above leave, and outer is the same without the
                // innermost one. The graphic may thus draw up to outer, except in the whole pixels
                // that clip touches.
                e.clip = outer;
                e.hole = SnapOut(*clip);
            } else {
                e.clip = clip;
            }
            // The square root of the area scale: 2 by 2 gives 2, and 4 by 1 also gives 2.
            e.pixelScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
            w.AddElement(e);
        } else if (auto* mask = ComponentCast<RectMask>(c.get())) {
            if (mask->Enabled() && rt) masks = true;
        }
    }
    // A group that ignores its parents may have raised alpha again; a hidden ancestor still wins.
    if (hiddenAbove) alpha = 0;
    if (w.failed) return;
    // A group anywhere on the object counts for all of its graphics.
    for (std::size_t k = firstElement; k < w.ElementCursor(); ++k) {
        w.elements[k].alpha = alpha;
        w.elements[k].blocksRaycasts = blocks;
    }
    if (masks) {
        // Changed after this object's own elements were added, so a mask clips its descendants,
        // not itself. A rotated mask clips to its upright bounding box.
        outer = clip;
        clip = Intersect(clip, Bounds(m, rect));
    }
    Vector2 size = rt ? rect.Size() : Vector2{};
    for (auto& child : go->Children()) {
        WalkNode(child.get(), m, size, alpha, clip, outer, blocks, w);
        if (w.failed) return;
    }
    w.restarts[index].endNode = static_cast<std::uint32_t>(w.NodeCursor());
    w.restarts[index].endElement = static_cast<std::uint32_t>(w.ElementCursor());
}

// Zero alpha returns before SetCulled(), so the graphic's culled state then stays as it was.
bool Canvas::Drawable(Element& e) {
    if (e.alpha <= 0) return false;  // a group hides it and all below
    bool visible = !e.clip || (e.clip->width > 0 && e.clip->height > 0);
    Rect bounds = Bounds(e.toScreen, e.rect);
    bool culled = !visible || (e.clip && !e.clip->Overlaps(bounds)) || (e.hole && Covers(*e.hole, bounds));
    e.graphic->SetCulled(culled);
    return !culled;
}

// Appends the element's pieces to the given list and notes their range in that list, so a caller
// that emits into scratch_ has to put back the range the element has in list_.
void Canvas::EmitElement(Element& e, DrawList& into) {
    e.firstPiece = static_cast<std::uint32_t>(into.PieceCount());
    UIDrawArgs args{e.toScreen, e.rect, e.alpha, e.pixelScale};
    if (e.hole) {
        // Drawn once into each band of the clip around the hole (the
        // renderer clips to rectangles only). The bands depend on the clip
        // and the hole alone, so a rewrite in place keeps them right.
        constexpr float far = 1 << 20;
        // Without a clip, a square reaching 1048576 pixels each way from the origin serves as the
        // area.
        Rect area = e.clip ? SnapOut(*e.clip) : Rect(-far, -far, 2 * far, 2 * far);
        Rect bands[4];
        int n = BandsAround(area, *e.hole, bands);
        for (int i = 0; i < n; ++i) {
            into.SetClip(bands[i]);
            e.graphic->AddToDrawList(args, into);
        }
    } else {
        into.SetClip(e.clip);
        e.graphic->AddToDrawList(args, into);
    }
    e.pieceCount = static_cast<std::uint32_t>(into.PieceCount()) - e.firstPiece;
    e.graphic->ClearDrawDirty();
}

void Canvas::EmitAll() {
    // Marks made while emitting (a cull handler) are seen next frame.
    graphicsStamp_ = R().graphicsStamp;
    list_.Clear();
    for (auto& e : elements_) {
        e.firstPiece = static_cast<std::uint32_t>(list_.PieceCount());
        e.pieceCount = 0;
        e.drawn = Drawable(e);
        if (!e.drawn) {
            e.graphic->ClearDrawDirty();
            continue;
        }
        EmitElement(e, list_);
    }
    list_.Finish();
}

void Canvas::UpdateDirtyGraphics() {
    // Taken before emitting, so a mark raised meanwhile brings a new check next time.
    graphicsStamp_ = R().graphicsStamp;
    bool rewritten = true;
    for (auto& e : elements_) {
        if (!e.graphic->DrawDirty()) continue;
        if (!e.drawn) {
            e.graphic->ClearDrawDirty();
            continue;
        }
        scratch_.Clear();
        std::uint32_t first = e.firstPiece, count = e.pieceCount;
        EmitElement(e, scratch_);
        bool same = e.pieceCount == count && list_.Rewrite(first, scratch_, 0, count);
        e.firstPiece = first;
        e.pieceCount = count;
        if (!same) {
            rewritten = false;
            // EmitAll() below redoes the entire list, so the remaining dirty graphics need no
            // rewrite of their own.
            break;
        }
    }
    if (rewritten) {
        list_.Finish();
    } else {
        EmitAll();
    }
}

}  // namespace Engine
