#pragma once
// Small helpers for view code.

#include "engine/scene/GameObject.h"

namespace Quorvel::Common::Views {

struct UIExtensions {
    // The object's component of type T when it has one, else a new T added
    // to it. Null only when the object is being torn down (it takes no new
    // components then).
    template <typename T>
    static T* GetOrAddComponent(Engine::GameObject& object) {
        if (T* existing = object.GetComponent<T>()) return existing;
        return object.AddComponent<T>();
    }
};

}  // namespace Quorvel::Common::Views
