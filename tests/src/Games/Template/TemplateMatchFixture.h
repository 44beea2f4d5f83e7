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
#include "support/LocalServerProcess.h"

namespace TemplateMatchTests {

using namespace Quorvel;
using Games::TemplateGame::TemplateGameManager;

// Sends each call to the local server over HTTP, with the seeded player's
// token, through the pipeline's own failure path: a failed attempt is
// classified and repeated by the request's rules (a call that must go at
// most once goes on a fresh connection and is repeated only when it was
// certainly not sent), and the last failure reaches the caller as a
// NetworkException with the reply's status and error code.
class HttpApi final : public Common::Networking::NetworkApi {
public:
    explicit HttpApi(const TestSupport::LocalServerProcess& server)
        : NetworkApi(nullptr),
          base(server.Host() + TestSupport::LocalServerProcess::ApiVersion()),
          token(TestSupport::LocalServerProcess::SeedToken()) {}
    // Every attempt that was sent, as "METHOD /path".
    std::vector<std::string> sent;
    // Where an attempt goes instead of the server (a closed port refuses it);
    // asked for each attempt with its "METHOD /path". Empty: the server.
    std::function<std::string(const std::string&)> redirectAttempt;

protected:
    Engine::Task<void> HandleIneligibleUserAsync() override { co_return; }

    Engine::Task<void> PerformRequest(std::shared_ptr<Common::Networking::IPipelineCall> call) override {
        using namespace Common::Networking;
        auto& request = call->Request();
        while (true) {
            auto www = request.CreateWebRequest(base);
            const std::string what = www->Method() + " " + www->Url().substr(base.size());
            if (redirectAttempt) {
                if (std::string other = redirectAttempt(what); !other.empty()) {
                    auto moved = request.CreateWebRequest(other + ApiVersion());
                    www = moved;
                }
            }
            request.SetAdditionalRequestData(*www);
            www->SetRequestHeader("Authorization", "Bearer " + token);
            www->SetMaxRedirects(0);
            if (request.GetRetrySafety() == Requests::RetrySafety::NotAfterPossibleDelivery)
                www->SetFreshConnection(true);
            www->SetTimeoutSeconds(request.TimeoutInSeconds() > 0 ? request.TimeoutInSeconds() : 5);
            sent.push_back(what);
            if (std::getenv("QUORVEL_TEST_ECHO")) std::fprintf(stderr, "sending %s\n", what.c_str());
            Engine::WebResponse reply = co_await www->SendAsync(request.CancelToken());
            if (reply.IsSuccess()) {
                co_await call->CompleteWithReply(reply);
                co_return;
            }
            auto [error, verdict] = HandleError(request, *www, reply);
            if (verdict != Common::ApplicationError::None)
                throw NetworkException(error, request, Common::ApplicationError::None, false);
            request.OnRetry();
        }
    }

private:
    static std::string ApiVersion() { return TestSupport::LocalServerProcess::ApiVersion(); }
    std::string base, token;
};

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
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        Engine::EventSystem::Reset();
        Common::Services::ServiceLocator::Clear();
        Common::Services::ServiceLocator::Bind<Common::Networking::INetworkApi>(
            std::static_pointer_cast<Common::Networking::INetworkApi>(api));
        Common::StateData::Init();
        Common::Navigator::Reset();
        Common::Navigator::Init();
        Games::Common::GameScene::Register();
        TemplateGameManager::Register();
        Engine::SceneManager::Register("Shell",
                                       [](Engine::Scene&) { Engine::GameObject::Create("ShellRoot"); });
        Engine::Log::SetEchoToStderr(std::getenv("QUORVEL_TEST_ECHO") != nullptr);
        listener = Engine::Log::AddListener([this](const Engine::LogEntry& e) {
            lines.emplace_back(e.text);
            if (onLine) onLine(std::string(e.text));
        });
    }
    ~TemplateMatchFixture() override {
        onLine = nullptr;
        Engine::Log::SetEchoToStderr(true);
        Common::Sequencing::Tasks::KillActiveTasks();
        Engine::SceneManager::Reset();
        Engine::EventSystem::Reset();
        Common::Navigator::Reset();
        Common::Services::ServiceLocator::Clear();
        Engine::Renderer::Shutdown();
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
