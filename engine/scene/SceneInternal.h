#pragma once
// Shared state of the scene layer's translation units (not a public header).

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fault.h"
#include "engine/core/Object.h"

namespace Engine {

class Component;
class GameObject;
class Scene;

namespace scene_detail {

// Every live component, in creation order, for the per-frame walk. Slots of
// torn-down components are nulled and compacted at the end of the frame.
void RegisterComponent(Component* c);
void UnregisterComponent(Component* c);
// Where a new root object goes: the scene being built, else the active one.
Scene* SceneForNewRoots();
void QueueDestroy(Object* target);

// "TypeName on object 'Name'", for error lines about a component.
std::string Describe(const Component& c);
// Runs one lifecycle callback of `c`; an exception out of it is logged with
// the callback, the component and its object, and the frame goes on.
void ReportCallbackFault(const Component& c, const char* callback, std::exception_ptr ex);
template <typename F>
void CallGuarded(const Component& c, const char* callback, F&& f) noexcept {
    try {
        f();
    } catch (...) {
        ReportCallbackFault(c, callback, std::current_exception());
    }
}

}  // namespace scene_detail
}  // namespace Engine
