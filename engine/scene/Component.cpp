/*
 * Turns changes of a component's enabled flag and of its object's active state into Awake,
 * OnEnable and OnDisable calls. SetEnabled and GameObject's activity walk both end in
 * RefreshActiveState, which compares the wanted state with flags for the callbacks already made,
 * so repeating it without a change calls nothing. The remaining functions build the text that
 * names a component in error reports.
 */
#include "engine/scene/Component.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneInternal.h"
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
        // Set before the call, so a refresh started from inside Awake does not run it a second
        // time.
        awoken_ = true;
        scene_detail::CallGuarded(*this, "Awake", [this] { Awake(); });
        if (destroyed_) return;
    }
    // Activity is read again because Awake may have deactivated the object or disabled this
    // component, and OnEnable must then not run.
    bool shouldBeEnabled = active && enabled_ && gameObject_->ActiveInHierarchy();
    if (shouldBeEnabled && !enabledCalled_) {
        enabledCalled_ = true;
        scene_detail::CallGuarded(*this, "OnEnable", [this] { OnEnable(); });
    } else if (!shouldBeEnabled && enabledCalled_) {
        enabledCalled_ = false;
        scene_detail::CallGuarded(*this, "OnDisable", [this] { OnDisable(); });
    }
}

namespace scene_detail {

std::string Describe(const Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    // The demangled name is a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                 std::free);
    const char* type = status == 0 && plain ? plain.get() : mangled;
    // Name() reads through the object pointer, so a component not yet attached is described by its
    // type alone.
    if (!c.gameObject_) return type;
    return fmt::format("{} on object '{}'", type, c.Name());
}

void ReportCallbackFault(const Component& c, const char* callback, std::exception_ptr ex) {
    ReportException(ex, fmt::format("{} of {}", callback, Describe(c)));
}

}  // namespace scene_detail

}  // namespace Engine
