#pragma once
// Small builders the goal widgets and screens lay themselves out with: a
// child rectangle at a position and size, a label, a plain panel.

#include <exception>
#include <string>

#include "src/Shared/Utils/Logger.h"

#include "engine/core/Math.h"

namespace Engine {
class Component;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Quorvel::Shell::Goals::Layout {

// A child of `parent` centred at `position` (anchors and pivot in the middle).
Engine::RectTransform* Child(Engine::GameObject* parent, const std::string& name, Engine::Vector2 position,
                             Engine::Vector2 size);
// A child stretched over its parent, inset by `inset` on every side.
Engine::RectTransform* Fill(Engine::GameObject* parent, const std::string& name, float inset = 0);
Engine::Text* Label(Engine::GameObject* parent, const std::string& name, Engine::Vector2 position,
                    Engine::Vector2 size, float fontSize, Engine::Color color = Engine::Color::FromRgba32(240, 242, 250));
Engine::Image* Panel(Engine::GameObject* parent, const std::string& name, Engine::Vector2 position,
                     Engine::Vector2 size, Engine::Color color);

// A navigation bar along the top of a screen's root, with only the way back.
Engine::Component* BackBar(Engine::GameObject* root, Engine::GameObject* parent);

// Writes `message` and the exception's text at `level` (an std::exception is
// also uploaded, as Logger does).
void LogException(const Common::Utils::Logger& logger, Common::Utils::Logger::Level level,
                  const std::string& message, std::exception_ptr exception);

}  // namespace Quorvel::Shell::Goals::Layout
