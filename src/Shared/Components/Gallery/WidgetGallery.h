#pragma once
// WidgetGallery: a developer page that shows the shared widgets side by
// side in their states (buttons at rest, pressed and disabled, a waiting
// gradient button, toggles, tabs with their selection line, pills, the
// navigation bar, an avatar, a countdown, score texts, the invite banner,
// a gradient grid and a radial ring). The app shows it with --gallery; a
// test renders it headless.

#include <string>

namespace Engine {
class GameObject;
}

namespace Quorvel::Common::Components {

class WidgetGallery {
public:
    static constexpr const char* SCENE_NAME = "WidgetGallery";
    // Builds the gallery on a new canvas and returns the canvas.
    static Engine::GameObject* Build();
    // Registers the scene SCENE_NAME that builds the gallery.
    static void RegisterScene();
};

}  // namespace Quorvel::Common::Components
