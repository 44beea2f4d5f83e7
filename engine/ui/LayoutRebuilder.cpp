#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {
namespace {

std::uint64_t g_rebuilds = 0;

std::vector<Ref<RectTransform>>& Queue() {
    static std::vector<Ref<RectTransform>> q;
    return q;
}

bool HasActiveGroup(const GameObject& go) {
    for (auto* g : go.GetComponents<LayoutGroup>()) {
        if (g->IsActiveAndEnabled()) return true;
    }
    return false;
}

void Fit(GameObject& go, bool horizontal) {
    for (auto& c : go.Components()) {
        auto* ctl = ComponentCast<ILayoutController>(c.get());
        if (!ctl || !c->Enabled() || !ctl->IsSelfController()) continue;
        if (horizontal) {
            ctl->SetLayoutHorizontal();
        } else {
            ctl->SetLayoutVertical();
        }
    }
}

void Calculate(GameObject& go, bool horizontal) {
    if (!go.ActiveInHierarchy()) return;
    for (auto& child : go.Children()) Calculate(*child, horizontal);
    for (auto& c : go.Components()) {
        auto* e = ComponentCast<ILayoutElement>(c.get());
        if (!e || !c->Enabled()) continue;
        if (horizontal) {
            e->CalculateLayoutInputHorizontal();
        } else {
            e->CalculateLayoutInputVertical();
        }
    }
    // An object that sizes itself to its own layout sizes takes that size
    // now, before its parent calculates: a group that only places its
    // children (not controlling their size on this axis) reads their own
    // sizes, and would otherwise read the sizes of the pass before (a list
    // that just got its rows stacked over its neighbours, a scroll content
    // too short to scroll). The controller pass fits it again in its place.
    Fit(go, horizontal);
}

void Control(GameObject& go, bool horizontal) {
    if (!go.ActiveInHierarchy()) return;
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& c : go.Components()) {
            auto* ctl = ComponentCast<ILayoutController>(c.get());
            if (!ctl || !c->Enabled() || ctl->IsSelfController() != (pass == 0)) continue;
            if (horizontal) {
                ctl->SetLayoutHorizontal();
            } else {
                ctl->SetLayoutVertical();
            }
        }
    }
    for (auto& child : go.Children()) Control(*child, horizontal);
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    RectTransform* root = &rect;
    for (GameObject* p = rect.GetGameObject().Parent(); p; p = p->Parent()) {
        auto* prt = p->GetTransformAs<RectTransform>();
        if (!prt || !HasActiveGroup(*p)) break;
        root = prt;
    }
    for (auto& r : Queue()) {
        if (r.Get() == root) return;
    }
    Queue().push_back(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    ++g_rebuilds;
    auto& go = rect.GetGameObject();
    rect.SyncChain();
    Calculate(go, true);
    Control(go, true);
    Calculate(go, false);
    Control(go, false);
}

void LayoutRebuilder::RebuildPending() {
    // A rebuild may queue more (a text that re-wraps); a few rounds settle it.
    // The two buffers trade places and keep their capacity, so marking and
    // rebuilding every frame allocates nothing once warm.
    static std::vector<Ref<RectTransform>> working;
    static bool running = false;
    if (running) return;  // a rebuild that asks for the pending ones: the running pass takes them
    running = true;
    struct Done {
        ~Done() { running = false; }
    } done;
    for (int round = 0; round < 4 && !Queue().empty(); ++round) {
        working.swap(Queue());
        Queue().clear();
        for (auto& r : working) {
            if (r && r->GetGameObject().ActiveInHierarchy()) ForceRebuildLayoutImmediate(*r);
        }
        working.clear();
    }
}

std::uint64_t LayoutRebuilder::RebuildCount() {
    return g_rebuilds;
}

bool LayoutRebuilder::HasPending() {
    return !Queue().empty();
}

}  // namespace Engine
