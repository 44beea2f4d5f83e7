#pragma once
// Engine::PropertyBindings: the registry through which animation clips reach
// the properties they key.
//
// A clip curve names its target as (relative object path, component type
// name, property name), for example ("Icon", "Transform", "localScale"). The
// registry maps (component type name, property name) to an accessor: the kind
// of value, how to find the target on an object and how to read and write it.
// Curves are bound lazily, at an animator's first evaluation of the state
// that plays them, so a layer may register its properties at any time before
// that (for example from its own set-up function).
//
// Registered here (the scene layer's own):
//   "Transform"  "localPosition" (Vector3), "localPosition.x" / ".y" / ".z",
//                "localScale" (Vector3), "localScale.x" / ".y" / ".z",
//                "localRotation" (float, degrees about z)
//   "GameObject" "active" (bool: SetActive on the object)
//
// Other layers register theirs the same way. The UI layer, for instance:
//
//     PropertyBindings::Register<RectTransform, Vector2>(
//         "RectTransform", "anchoredPosition",
//         [](const RectTransform& r) { return r.AnchoredPosition(); },
//         [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); });
//     ... "sizeDelta" (Vector2), "Image" "color" (Color), "CanvasGroup"
//     "alpha" (float), "Image" "sprite" (PropertyKind::Sprite: std::string key)
//
// A component type is found with GetComponent<T>() on the target object, so
// a subclass answers for its base ("Transform" keys a RectTransform too).
// Registering the same pair again replaces the accessor.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"

namespace Engine {

// The order of the kinds is the order of the alternatives of PropertyValue.
enum class PropertyKind { Float, Vector2, Vector3, Color, Bool, Sprite };
using PropertyValue = std::variant<float, Vector2, Vector3, Color, bool, std::string>;

inline PropertyKind KindOf(const PropertyValue& v) {
    return static_cast<PropertyKind>(v.index());
}
const char* PropertyKindName(PropertyKind kind);

struct PropertyAccessor {
    PropertyKind kind = PropertyKind::Float;
    // The object that holds the property (a component of `go`, or `go`
    // itself), or null when `go` has none.
    std::function<Object*(GameObject& go)> resolve;
    std::function<PropertyValue(Object& target)> get;
    std::function<void(Object& target, const PropertyValue& value)> set;
};

class PropertyBindings {
public:
    static void Register(std::string_view componentType, std::string_view property,
                         PropertyAccessor accessor);

    // Typed form: TTarget is a Component subclass (found with GetComponent)
    // or GameObject itself; TValue one of PropertyValue's alternatives.
    template <typename TTarget, typename TValue>
    static void Register(std::string_view componentType, std::string_view property,
                         std::function<TValue(const TTarget&)> get,
                         std::function<void(TTarget&, TValue)> set);

    // Null when nothing is registered under the pair.
    static const PropertyAccessor* Find(std::string_view componentType, std::string_view property);
};

template <typename TTarget, typename TValue>
void PropertyBindings::Register(std::string_view componentType, std::string_view property,
                                std::function<TValue(const TTarget&)> get,
                                std::function<void(TTarget&, TValue)> set) {
    PropertyAccessor a;
    a.kind = static_cast<PropertyKind>(PropertyValue(TValue{}).index());
    a.resolve = [](GameObject& go) -> Object* {
        if constexpr (std::is_same_v<TTarget, GameObject>) {
            return &go;
        } else {
            return go.GetComponent<TTarget>();
        }
    };
    a.get = [get](Object& o) -> PropertyValue { return get(static_cast<const TTarget&>(o)); };
    a.set = [set](Object& o, const PropertyValue& v) {
        if (auto* typed = std::get_if<TValue>(&v)) set(static_cast<TTarget&>(o), *typed);
    };
    Register(componentType, property, std::move(a));
}

}  // namespace Engine
