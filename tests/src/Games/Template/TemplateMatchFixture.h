#pragma once
// A template-game match against the local server's bot over real HTTP: the
// local server, a request pipeline that sends each call to it with the
// seeded player's token, a headless 540 x 960 screen and the game scene.
// With QUORVEL_TEST_PNG_DIR set, Shot saves the screen there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "src/Games/Scene/GameScene.h"
#include "src/Games/Template/Game/TemplateGameManager.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "support/LocalServerApi.h"
#include "support/LocalServerProcess.h"
#include "support/MatchScene.h"

namespace TemplateMatchTests {

using namespace Quorvel;
using Games::TemplateGame::TemplateGameManager;

// The pipeline to the local server (tests/support/LocalServerApi.h).
using HttpApi = TestSupport::LocalServerApi;

struct TemplateMatchFixture : ::testing::Test {
    Engine::TestHost host;
    TestSupport::LocalServerProcess server;
    std::shared_ptr<HttpApi> api = std::make_shared<HttpApi>(server);
    std::vector<std::string> lines;
    std::function<void(const std::string&)> onLine;  // sees each log line as it is written
    Engine::LogListenerHandle listener;

    // A fixture that derives from this one may start the server with faults.
    explicit TemplateMatchFixture(const TestSupport::LocalServerOptions& serverOptions = {})
        : server(serverOptions) {
        TestSupport::SetUpMatchScene(api, 540, 960, &TemplateGameManager::Register);
        Engine::Log::SetEchoToStderr(std::getenv("QUORVEL_TEST_ECHO") != nullptr);
        listener = Engine::Log::AddListener([this](const Engine::LogEntry& e) {
            lines.emplace_back(e.text);
            if (onLine) onLine(std::string(e.text));
        });
    }
    ~TemplateMatchFixture() override {
        onLine = nullptr;
        Engine::Log::SetEchoToStderr(true);
        TestSupport::TearDownMatchScene();
    }
    bool Logged(std::string_view needle) const {
        for (auto& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("QUORVEL_TEST_PNG_DIR"))
            Engine::Screenshot::Save(std::string(dir) + "/" + name + ".png");
    }
    // Plays a live match to its end, tapping the first button left each round.
    void PlayWholeMatch(const std::function<void(Engine::Vector2)>& tap, const std::string& shots);
    int Count(std::string_view request) const {
        int n = 0;
        for (auto& s : api->sent) n += s.find(request) != std::string::npos;
        return n;
    }
};

}  // namespace TemplateMatchTests
