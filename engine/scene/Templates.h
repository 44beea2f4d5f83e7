#pragma once
// Engine::Templates: object templates (what the editor calls prefabs) are
// builder functions registered under a key; instantiating one builds a fresh
// object tree under the given parent.

#include <functional>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

class Templates {
public:
    using Builder = std::function<GameObject*(GameObject* parent)>;

    // Registering a key again replaces its builder.
    static void Register(const std::string& key, Builder builder);
    static void Unregister(const std::string& key);
    static bool Has(const std::string& key);
    static std::vector<std::string> Keys();
    // Null (and an error in the log) when the key is unknown or the builder
    // fails.
    static GameObject* Instantiate(const std::string& key, GameObject* parent = nullptr);
    static void Clear();
};

}  // namespace Engine
