#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace Engine {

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
