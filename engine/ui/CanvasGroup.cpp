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

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->Parent()) {
        for (auto* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->Enabled()) continue;
            if (!cg->interactable_) return false;
            if (cg->ignoreParentGroups_) return true;
        }
    }
    return true;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->Parent()) {
        for (auto* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->Enabled()) continue;
            if (!cg->blocksRaycasts_) return false;
            if (cg->ignoreParentGroups_) return true;
        }
    }
    return true;
}

}  // namespace Engine
