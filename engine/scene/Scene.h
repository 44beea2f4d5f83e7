#pragma once
// Engine::Scene: a named set of root objects. The scene manager keeps the
// active scene and a persistent scene that holds objects kept across loads.

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    bool IsLoaded() const { return loaded_; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class SceneCore;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    bool loaded_ = true;
};

}  // namespace Engine
