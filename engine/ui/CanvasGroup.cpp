#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

void CanvasGroup::SetAlpha(float a) {
    a = a < 0 ? 0 : (a > 1 ? 1 : a);
    if (a == alpha_) return;
    alpha_ = a;
    if (Enabled()) Canvas::MarkTreeChanged();
}

void CanvasGroup::SetBlocksRaycasts(bool v) {
    if (v == blocksRaycasts_) return;
    blocksRaycasts_ = v;
    if (Enabled()) Canvas::MarkTreeChanged();
}

void CanvasGroup::SetIgnoreParentGroups(bool v) {
    if (v == ignoreParentGroups_) return;
    ignoreParentGroups_ = v;
    if (Enabled()) Canvas::MarkTreeChanged();
}

void CanvasGroup::OnEnable() {
    Canvas::MarkTreeChanged();
}

void CanvasGroup::OnDisable() {
    Canvas::MarkTreeChanged();
}

namespace {

// Walks the enabled groups from `go` up to the root (or the first group that
// ignores its parents): false as soon as one has `flag` off. Reads the
// components in place, since every selectable asks this every frame.
bool AllowedByGroups(const GameObject& go, bool (CanvasGroup::*flag)() const) {
    for (const GameObject* g = &go; g; g = g->Parent()) {
        int verdict = -1;  // -1: go on up, 0: refused, 1: allowed here
        g->ForEachComponent<CanvasGroup>([&](const CanvasGroup& cg) {
            if (!cg.Enabled()) return false;
            if (!(cg.*flag)()) {
                verdict = 0;
                return true;
            }
            if (cg.IgnoreParentGroups()) {
                verdict = 1;
                return true;
            }
            return false;
        });
        if (verdict >= 0) return verdict == 1;
    }
    return true;
}

}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    return AllowedByGroups(go, &CanvasGroup::Interactable);
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
    return AllowedByGroups(go, &CanvasGroup::BlocksRaycasts);
}

}  // namespace Engine
