#pragma once
// TestWidgets: the plain widgets of the developer pages (the test scene and
// the test overlays' templates), built from the engine's own controls on a
// dark page: boxes pinned by their centre, labels, text fields, buttons,
// switches and drop-downs. Labels never parse tags: they may show the
// server's and the player's texts.

#include <string>

#include "engine/core/Math.h"

namespace Engine {
class Button;
class Dropdown;
class GameObject;
class InputField;
class Text;
class Toggle;
}  // namespace Engine

namespace Quorvel::Testing {

class TestWidgets {
public:
    static const Engine::Color PAGE;
    static const Engine::Color FIELD;
    static const Engine::Color PRIMARY;
    static const Engine::Color SECONDARY;

    // A box of `size` whose centre is `at` from the parent's centre.
    static Engine::GameObject* Box(const std::string& name, Engine::GameObject* parent, Engine::Vector2 at,
                                   Engine::Vector2 size);
    static Engine::Text* Label(Engine::GameObject* parent, const std::string& name, Engine::Vector2 at,
                               Engine::Vector2 size, float fontSize, const std::string& text = {});
    static Engine::InputField* Field(Engine::GameObject* parent, const std::string& name, Engine::Vector2 at,
                                     Engine::Vector2 size, const std::string& placeholder);
    // A button with a label; its label is the button's child "Label".
    static Engine::Button* Button(Engine::GameObject* parent, const std::string& name, Engine::Vector2 at,
                                  Engine::Vector2 size, const std::string& text, bool primary = true);
    // A switch: a box that shows a check while on, with a label to its right.
    static Engine::Toggle* Switch(Engine::GameObject* parent, const std::string& name, Engine::Vector2 at,
                                  const std::string& text);
    static Engine::Dropdown* Dropdown(Engine::GameObject* parent, const std::string& name, Engine::Vector2 at,
                                      Engine::Vector2 size);
};

}  // namespace Quorvel::Testing
