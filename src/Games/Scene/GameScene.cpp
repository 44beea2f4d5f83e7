/*
 * Registers the art templates and the options dialog, then the "Game" scene itself, whose callback
 * creates the loader object, so the pieces are known before the scene can be opened.
 */
#include "src/Games/Scene/GameScene.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "src/Games/Scene/GameLoader.h"
#include "src/Games/Scene/GameSceneArt.h"
#include "src/Games/Scene/InGameOptionsDialog.h"

namespace Quorvel::Games::Common {

void GameScene::Register() {
    GameSceneArt::Register();
    InGameOptionsDialog::Register();
    Engine::SceneManager::Register(
        NAME, [](Engine::Scene&) { Engine::GameObject::Create("GameLoader")->AddComponent<GameLoader>(); });
}

}  // namespace Quorvel::Games::Common
