#pragma once
// Engine::CanvasGroup: settings for an object and everything under it.
// Alpha multiplies the drawn colour; Interactable false makes the
// selectables below non-interactable; BlocksRaycasts false lets touches pass
// through its graphics (how a view locks its input). IgnoreParentGroups
// starts a fresh chain here.

#include "engine/scene/Component.h"

namespace Engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    // Changes the vertex colours below; lays nothing out.
    void SetAlpha(float a);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v);
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v);

    // The combined flags of the enabled groups on `go` and its ancestors.
    static bool AllowsInteraction(const GameObject& go);
    static bool AllowsRaycasts(const GameObject& go);

protected:
    bool WantsUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace Engine
