#pragma once
// Engine::ComponentCast<T>(component): dynamic_cast<T*> for the passes that
// ask every component of a tree whether it is a layout element, a layout
// controller or a graphic. A cross-cast to an interface searches the class
// hierarchy and compares type names each time; here the answer is kept per
// dynamic type: "not a T", or where the T lies in such an object. A
// complete object of one type has one layout, so the distance from its
// Component to its T is the same for every object of that type (virtual
// bases included), and asking again costs one typeid and a short scan.

#include <climits>
#include <cstddef>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

template <typename T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    constexpr std::ptrdiff_t kNotT = PTRDIFF_MIN;
    thread_local std::vector<std::pair<const std::type_info*, std::ptrdiff_t>> known;
    const std::type_info* type = &typeid(*c);
    for (auto& [t, offset] : known) {
        if (t != type) continue;
        if (offset == kNotT) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
    T* out = dynamic_cast<T*>(c);
    known.emplace_back(type, out ? reinterpret_cast<char*>(out) - reinterpret_cast<char*>(c) : kNotT);
    return out;
}

}  // namespace Engine
