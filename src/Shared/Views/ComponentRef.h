#pragma once
// A handle to a component seen through one of its interfaces: null once the
// component is destroyed or when it does not implement the interface.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Quorvel::Common::Views {

template <typename I>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(Engine::Component* component) : ref(component) {}  // NOLINT: implicit on purpose
    I* Get() const { return dynamic_cast<I*>(ref.Get()); }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    Engine::Component* Component() const { return ref.Get(); }
    void Reset() { ref.Reset(); }

private:
    Engine::Ref<Engine::Component> ref;
};

}  // namespace Quorvel::Common::Views
