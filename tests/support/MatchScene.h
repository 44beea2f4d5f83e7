#pragma once
// The client's side of a mini-game's match in a test or a benchmark: a
// headless screen, the request pipeline bound as the network api, fresh
// state data and navigation, the game scene with one game registered, and
// a stand-in shell scene for the match to come back to.

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "src/Games/Scene/GameScene.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"

namespace Quorvel::TestSupport {

// Sets up a `width` x `height` headless screen and the scenes of a match of
// the game `registerGame` registers, its requests through `api`.
inline void SetUpMatchScene(const std::shared_ptr<Quorvel::Common::Networking::INetworkApi>& api, int width,
                            int height, void (*registerGame)()) {
    Engine::Renderer::Init({.headless = true, .width = width, .height = height});
    Engine::EventSystem::Reset();
    Quorvel::Common::Services::ServiceLocator::Clear();
    Quorvel::Common::Services::ServiceLocator::Bind<Quorvel::Common::Networking::INetworkApi>(api);
    Quorvel::Common::StateData::Init();
    Quorvel::Common::Navigator::Reset();
    Quorvel::Common::Navigator::Init();
    Quorvel::Games::Common::GameScene::Register();
    registerGame();
    Engine::SceneManager::Register("Shell", [](Engine::Scene&) { Engine::GameObject::Create("ShellRoot"); });
}

// Undoes SetUpMatchScene: the tasks still running are ended, the scenes,
// the navigation and the services dropped and the screen shut.
inline void TearDownMatchScene() {
    Quorvel::Common::Sequencing::Tasks::KillActiveTasks();
    Engine::SceneManager::Reset();
    Engine::EventSystem::Reset();
    Quorvel::Common::Navigator::Reset();
    Quorvel::Common::Services::ServiceLocator::Clear();
    Engine::Renderer::Shutdown();
}

}  // namespace Quorvel::TestSupport
