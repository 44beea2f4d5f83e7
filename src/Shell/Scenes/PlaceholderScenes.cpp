#include "src/Shell/Scenes/PlaceholderScenes.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "src/Shell/Scenes/SceneLayout.h"
#include "src/Shell/ShellContext.h"

namespace Quorvel::Shell::Scenes {

void PlaceholderScenes::Register() {
    // The shell: its controller routes the entry onto the screen stack,
    // which draws over this backdrop.
    Engine::SceneManager::Register(SHELL_SCENE, [](Engine::Scene&) {
        auto* canvas = SceneLayout::Canvas("ShellCanvas", Engine::Color::FromRgba32(24, 28, 48));
        canvas->AddComponent<ShellContext>();
    });
    for (const char* name : {"Game"}) {
        Engine::SceneManager::Register(name, [scene = std::string(name)](Engine::Scene&) {
            auto* canvas = SceneLayout::Canvas(scene + "Canvas", Engine::Color::FromRgba32(24, 28, 48));
            SceneLayout::Label(canvas, "SceneName", {0, 0.45f}, {1, 0.55f}, 96, scene);
        });
    }
}

}  // namespace Quorvel::Shell::Scenes
