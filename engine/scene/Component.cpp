#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

Transform& Component::GetTransform() const {
    return gameObject_->GetTransform();
}

const std::string& Component::Name() const {
    return gameObject_->Name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshActiveState();
}

bool Component::IsActiveAndEnabled() const {
    return !destroyed_ && enabled_ && gameObject_ && gameObject_->ActiveInHierarchy();
}

void Component::RefreshActiveState() {
    if (destroyed_ || !gameObject_) return;
    bool active = gameObject_->ActiveInHierarchy();
    if (active && !awoken_) {
        awoken_ = true;
        Awake();
        if (destroyed_) return;
    }
    bool shouldBeEnabled = active && enabled_ && gameObject_->ActiveInHierarchy();
    if (shouldBeEnabled && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
    } else if (!shouldBeEnabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

}  // namespace Engine
