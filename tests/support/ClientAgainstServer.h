#pragma once
// The fixture of the tests that run the app headless on the virtual clock
// against the local server in a process of its own over real HTTP, started
// as from the command line up to the shell (the match and matchmaking
// tests). The engine's log is kept; the process-wide state is put back at
// the end.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/ClientHost.h"
#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "src/Games/Shared/EventManager.h"
#include "src/Games/Shared/GameState.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shell/AppSetupContext.h"
#include "support/AppState.h"
#include "support/LocalServerProcess.h"
#include "support/LogCapture.h"

namespace TestSupport {

struct ClientAgainstServer : ::testing::Test {
    Engine::TestHost host;
    LogCapture log;
    std::unique_ptr<Quorvel::TestSupport::LocalServerProcess> server;

    ~ClientAgainstServer() override {
        using namespace Quorvel;
        Engine::SceneManager::Reset();
        Common::Services::ServiceLocator::Clear();
        Common::Config::ApplicationConfig::ResetForTests();
        Engine::EventSystem::Reset();
        Games::Common::EventManager::ResetForTests();
        Games::Common::GameState::ResetStaticsForTests();
        ::unsetenv("QUORVEL_SERVER_HOST_URL");
        ResetAppState();
    }

    // Starts the server with `options`, then the app up to the shell.
    void StartClient(const Quorvel::TestSupport::LocalServerOptions& options = {}) {
        using namespace Quorvel;
        server = std::make_unique<Quorvel::TestSupport::LocalServerProcess>(options);
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        ResetAppState();
        Games::Common::EventManager::ResetForTests();
        Games::Common::GameState::ResetStaticsForTests();
        Common::Config::ApplicationConfig::SetStackOverride(Common::Config::ServerConfig::LOCAL);
        ::setenv("QUORVEL_SERVER_HOST_URL", server->Host().c_str(), 1);
        App::ClientHost::RegisterScenes();
        BeforeAppStart();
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
    // How many log lines contain the text.
    int Logged(const std::string& text) const {
        int n = 0;
        for (const auto& l : log.lines) n += l.text.find(text) != std::string::npos;
        return n;
    }

protected:
    // What a fixture adds to the app once its scenes are registered, before
    // it starts (a game scene, a test setting).
    virtual void BeforeAppStart() {}
};

}  // namespace TestSupport
