#pragma once
// Small builders for the layouts of the scenes: a full-screen canvas of the
// reference size and text labels pinned by anchors.

#include <string>

#include "engine/core/Math.h"

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

namespace Quorvel::Shell::Scenes {

class SceneLayout {
public:
    // A screen canvas (scaled from 1080 x 1920) with a raycaster and a
    // full-screen background of `background`.
    static Engine::GameObject* Canvas(const std::string& name, Engine::Color background);
    // A label filling the anchors' box (fractions of the parent) with a margin.
    // Rich text is off: labels here may show texts from the server.
    static Engine::Text* Label(Engine::GameObject* parent, const std::string& name, Engine::Vector2 anchorMin,
                               Engine::Vector2 anchorMax, float fontSize, const std::string& text = {});
};

}  // namespace Quorvel::Shell::Scenes
