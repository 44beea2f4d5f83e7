// The reveal of a round, once the first round's has played, takes nothing
// from the heap in any of the five games: a match against the local server's
// bot over real HTTP, its requests through the shipped client's pipeline
// (QuorvelApi) as the seeded player, headless at 1080 x 1920 on the virtual
// clock, each frame of the later reveals counted on its own. The local
// server is a process of its own: nothing it allocates is counted here.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "src/Games/Scene/GameScene.h"
#include "src/Shared/ApplicationConfigData.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/QuorvelApi.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/Implementations/FakeAuthService.h"
#include "src/Shared/Services/StateData.h"
#include "support/AllocationCounter.h"
#include "support/LocalServerProcess.h"
#include "support/RevealMatches.h"

namespace {

using namespace Quorvel;
using TestSupport::RevealMatches::MatchCase;

class WarmRevealTest : public ::testing::TestWithParam<MatchCase> {
protected:
    Engine::TestHost host;
    std::unique_ptr<TestSupport::LocalServerProcess> server;

    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        TestSupport::LocalServerOptions options;
        options.extraArgs = GetParam().serverArgs;
        server = std::make_unique<TestSupport::LocalServerProcess>(options);
        ASSERT_EQ(TestSupport::LocalServerProcess::SeedToken(),
                  Common::Services::FakeAuthService::AUTH_TOKEN);
        Common::ApplicationConfigData config;
        config.ServerHostUrl = server->Host();
        config.ApiVersion = TestSupport::LocalServerProcess::ApiVersion();
        config.MinServerVersion = "0.1.0";
        config.SecondsRequestTimeout = 30;
        Common::QuorvelClientInfo::Reset();
        Common::QuorvelClientInfo::SetDeviceId("warm-reveal-test");
        Common::QuorvelClientInfo::RequestTimeoutInSeconds = config.SecondsRequestTimeout;
        auto api = std::make_shared<Common::Networking::QuorvelApi>(
            config, nullptr, std::make_shared<Common::Services::FakeAuthService>());
        api->SetRandomSource([](int low, int) { return low; });
        Engine::Renderer::Init({.headless = true, .width = 1080, .height = 1920});
        Engine::EventSystem::Reset();
        Common::Services::ServiceLocator::Clear();
        Common::Services::ServiceLocator::Bind<Common::Networking::INetworkApi>(
            std::static_pointer_cast<Common::Networking::INetworkApi>(api));
        Common::StateData::Init();
        Common::Navigator::Reset();
        Common::Navigator::Init();
        Games::Common::GameScene::Register();
        GetParam().registerGame();
        Engine::SceneManager::Register("Shell",
                                       [](Engine::Scene&) { Engine::GameObject::Create("ShellRoot"); });
    }
    void TearDown() override {
        Common::Sequencing::Tasks::KillActiveTasks();
        Engine::SceneManager::Reset();
        Common::Navigator::Reset();
        Common::Services::ServiceLocator::Clear();
        Common::QuorvelClientInfo::Reset();
        Engine::Renderer::Shutdown();
        server.reset();
        Engine::Log::SetEchoToStderr(true);
    }
};

TEST_P(WarmRevealTest, AWarmRevealFrameAllocatesNothing) {
    int counted = 0;
    long made = 0;
    const int reveals = TestSupport::RevealMatches::PlayMatch(
        host, GetParam(),
        [&] {
            if (made > 0) {  // the first allocating frame fails the test; the match runs out uncounted
                Engine::Runtime::RunFrame();
                return;
            }
            AllocationCounter::Start();
            Engine::Runtime::RunFrame();
            made = AllocationCounter::Stop();
            if (made == 0) ++counted;
        },
        120);
    ASSERT_GE(reveals, 0) << "no match was started";
    EXPECT_EQ(made, 0) << "reveal frame " << counted + 1 << " after the first round allocated";
    EXPECT_GT(counted, 10) << "the match had " << reveals << " reveals";
}

INSTANTIATE_TEST_SUITE_P(EachGame, WarmRevealTest, ::testing::ValuesIn(TestSupport::RevealMatches::kCases),
                         [](const auto& info) { return std::string(info.param.gameType); });

}  // namespace
