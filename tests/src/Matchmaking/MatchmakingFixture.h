#pragma once
// The app headless on the virtual clock against the local server over real
// HTTP, started as from the command line up to the shell, with every game
// registered: a test opens the matchmaking screen (or the shell's play
// entry) and follows the road of one match from there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/ClientHost.h"
#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "src/Games/Shared/EventManager.h"
#include "src/Games/Shared/GameRunner.h"
#include "src/Games/Shared/GameState.h"
#include "src/Matchmaking/GameSummaryScreen.h"
#include "src/Matchmaking/MatchmakingScreen.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/AppSetupContext.h"
#include "support/AppState.h"
#include "support/LocalServerProcess.h"
#include "support/LogCapture.h"

namespace MatchmakingTests {

using namespace Quorvel;
namespace Net = Quorvel::Common::Networking;
using Common::Views::GameSummaryScreen;
using Common::Views::MatchmakingScreen;

struct MatchmakingRun : ::testing::Test {
    Engine::TestHost host;
    ::TestSupport::LogCapture log;
    std::unique_ptr<Quorvel::TestSupport::LocalServerProcess> server;

    ~MatchmakingRun() override {
        Engine::SceneManager::Reset();
        Common::Services::ServiceLocator::Clear();
        Common::Config::ApplicationConfig::ResetForTests();
        Engine::EventSystem::Reset();
        Games::Common::EventManager::ResetForTests();
        Games::Common::GameState::ResetStaticsForTests();
        ::unsetenv("QUORVEL_SERVER_HOST_URL");
        ::TestSupport::ResetAppState();
    }

    void StartClient(const Quorvel::TestSupport::LocalServerOptions& options = {}) {
        server = std::make_unique<Quorvel::TestSupport::LocalServerProcess>(options);
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        ::TestSupport::ResetAppState();
        Games::Common::EventManager::ResetForTests();
        Games::Common::GameState::ResetStaticsForTests();
        Common::Config::ApplicationConfig::SetStackOverride(Common::Config::ServerConfig::LOCAL);
        ::setenv("QUORVEL_SERVER_HOST_URL", server->Host().c_str(), 1);
        App::ClientHost::RegisterScenes();
        App::ClientHost::RegisterGameScene();
        Common::Config::ApplicationConfig::Init();
        Shell::AppSetupContext::RuntimeInitialization();
        Engine::SceneManager::LoadSceneAsync("AppEntry");
        ASSERT_TRUE(host.RunUntil([] { return SceneIs("Shell"); }, 60));
        host.RunFrames(3);
    }

    static bool SceneIs(const char* name) {
        auto* scene = Engine::SceneManager::ActiveScene();
        return scene && scene->Name() == name;
    }
    static std::shared_ptr<Common::Views::ScreenManager> Screens() {
        return Common::Services::ServiceLocator::Get<Common::Views::ScreenManager>();
    }
    template <typename T>
    static T* Active() {
        auto screens = Screens();
        return screens ? dynamic_cast<T*>(screens->ActiveScreen()) : nullptr;
    }
    void Open(MatchmakingScreen::Config config) {
        Screens()->ShowWithState<MatchmakingScreen, MatchmakingScreen::Config>(MatchmakingScreen::TEMPLATE_KEY,
                                                                               std::move(config));
    }
    static MatchmakingScreen::Config Live(int level, std::int64_t amount, const std::string& game) {
        MatchmakingScreen::Config c;
        c.MatchType = Net::UserPlaySessionType::live;
        c.LevelData.Level = level;
        c.LevelData.Amount = amount;
        c.OverrideGameType = game;
        return c;
    }
    int Logged(const std::string& text) const {
        int n = 0;
        for (const auto& l : log.lines) n += l.text.find(text) != std::string::npos;
        return n;
    }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("QUORVEL_TEST_PNG_DIR"))
            Engine::Screenshot::Save(std::string(dir) + "/" + name + ".png");
    }
    // Clicks the centre of a scene object.
    static void ClickOn(Engine::GameObject& go) {
        const Engine::Vector3 at = go.GetTransform().Position();
        Engine::EventSystem::Click({at.x, at.y});
    }
};

}  // namespace MatchmakingTests
