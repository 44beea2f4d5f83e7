/*
 * Holds one program-wide map from a component type and property name to the accessor that reads
 * and writes that property. Register and Find both reach it through R(), whose first call also
 * adds the Transform and GameObject entries, so lookups need no separate set-up call.
 */
#include "engine/anim/PropertyBindings.h"

#include <map>

#include "engine/scene/Transform.h"

namespace Engine {
namespace {

using Key = std::pair<std::string, std::string>;

struct Registry {
    std::map<Key, PropertyAccessor, std::less<>> accessors;
};

// Exposes one component of a vector as a float. The setter reads the current vector, replaces that
// component and writes the whole back, so curves on separate axes can be combined: axis 1 set to 5
// turns (1, 2, 3) into (1, 5, 3).
void RegisterTransformAxis(const char* property, int axis, bool scale) {
    PropertyBindings::Register<Transform, float>(
        "Transform", property,
        [axis, scale](const Transform& t) {
            Vector3 v = scale ? t.LocalScale() : t.LocalPosition();
            return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
        },
        [axis, scale](Transform& t, float value) {
            Vector3 v = scale ? t.LocalScale() : t.LocalPosition();
            (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
            if (scale) {
                t.SetLocalScale(v);
            } else {
                t.SetLocalPosition(v);
            }
        });
}

void RegisterBuiltins() {
    PropertyBindings::Register<Transform, Vector3>(
        "Transform", "localPosition", [](const Transform& t) { return t.LocalPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); });
    PropertyBindings::Register<Transform, Vector3>(
        "Transform", "localScale", [](const Transform& t) { return t.LocalScale(); },
        [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
    PropertyBindings::Register<Transform, float>(
        "Transform", "localRotation", [](const Transform& t) { return t.LocalRotation(); },
        [](Transform& t, float v) { t.SetLocalRotation(v); });
    const char* axes[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        // The temporary string outlives the call, and Register copies the name into its key, so no
        // pointer to it is kept.
        RegisterTransformAxis((std::string("localPosition.") + axes[i]).c_str(), i, false);
        RegisterTransformAxis((std::string("localScale.") + axes[i]).c_str(), i, true);
    }
    PropertyBindings::Register<GameObject, bool>(
        "GameObject", "active", [](const GameObject& g) { return g.ActiveSelf(); },
        [](GameObject& g, bool v) { g.SetActive(v); });
}

Registry& R() {
    static Registry r;
    // Set before the built-ins register (they come back through Register),
    // so a later registration of the same pair replaces a built-in.
    static bool builtins = false;
    // Were the flag still false during registration, each nested call would start RegisterBuiltins
    // again without end.
    if (!builtins) {
        builtins = true;
        RegisterBuiltins();
    }
    return r;
}

}  // namespace

const char* PropertyKindName(PropertyKind kind) {
    switch (kind) {
        case PropertyKind::Float:
            return "float";
        case PropertyKind::Vector2:
            return "vector2";
        case PropertyKind::Vector3:
            return "vector3";
        case PropertyKind::Color:
            return "color";
        case PropertyKind::Bool:
            return "bool";
        case PropertyKind::Sprite:
            return "sprite";
    }
    // Reached just for a value outside the enum, as the switch covers each named kind.
    return "?";
}

void PropertyBindings::Register(std::string_view componentType, std::string_view property,
                                PropertyAccessor accessor) {
    // Assignment replaces the whole accessor, kind included, inside the existing map entry.
    R().accessors[Key{std::string(componentType), std::string(property)}] = std::move(accessor);
}

// Map entries do not move, so the pointer stays valid as other pairs are added; after the same
// pair is registered again, it shows the new accessor.
const PropertyAccessor* PropertyBindings::Find(std::string_view componentType, std::string_view property) {
    auto& m = R().accessors;
    auto it = m.find(Key{std::string(componentType), std::string(property)});
    return it == m.end() ? nullptr : &it->second;
}

}  // namespace Engine
