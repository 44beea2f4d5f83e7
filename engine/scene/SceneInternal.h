#pragma once
// Shared state of the scene layer's translation units (not a public header).

#include <cstddef>
#include <memory>
#include <vector>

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

}  // namespace scene_detail
}  // namespace Engine
