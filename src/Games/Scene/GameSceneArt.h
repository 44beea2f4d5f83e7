#pragma once
// GameSceneArt: the object templates of the pieces every match shows (the
// container, the HUD, the timer, the banners, the waiting dots, the option
// panel, the backgrounds, the cabinet and the reference points), drawn with
// plain shapes and the bundled font on a 1080 x 1920 canvas, and the names
// under which the loader finds their components.

#include <string>

#include "engine/core/Math.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Quorvel::Games::Common {

struct GameSceneArt {
    // Registers the templates and the component type names (once is enough; again is harmless).
    static void Register();

    // ---- small builders shared with the mini-games' own art
    // An object with a rectangle anchored at (anchorMin..anchorMax) of its
    // parent, placed at `position` from the anchors with `size` added.
    static Engine::GameObject* Rect(Engine::GameObject* parent, const std::string& name,
                                    Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
                                    Engine::Vector2 position, Engine::Vector2 size,
                                    Engine::Vector2 pivot = {0.5f, 0.5f});
    static Engine::GameObject* Stretch(Engine::GameObject* parent, const std::string& name);
    static Engine::Image* Fill(Engine::GameObject* go, Engine::Color color, bool raycast = false);
    // A plain (not rich) text filling its object.
    static Engine::Text* Label(Engine::GameObject* go, float fontSize, Engine::Color color,
                               const std::string& text = {});

    // Colours of the match's screen.
    static constexpr Engine::Color BACKGROUND{0.07f, 0.08f, 0.16f};
    static constexpr Engine::Color PLAYER{0.16f, 0.45f, 0.85f};
    static constexpr Engine::Color OPPONENT{0.82f, 0.24f, 0.3f};
    static constexpr Engine::Color GOLD{0.98f, 0.78f, 0.2f};
    static constexpr Engine::Color PANEL{0.14f, 0.16f, 0.28f};
    static constexpr Engine::Color TEXT{1, 1, 1};
};

}  // namespace Quorvel::Games::Common
