#pragma once
// The app headless on the virtual clock against the local server (its own
// process, over real HTTP), started as from the command line up to the
// shell's home screen. A test may seed the server from an edited copy of its
// data folder, and counts the requests the server saw in its log.

#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ClientHost.h"
#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "src/Games/Shared/EventManager.h"
#include "src/Games/Shared/GameState.h"
#include "src/Matchmaking/GameSummaryScreen.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TournamentState.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/AppSetupContext.h"
#include "src/Shell/Home/HomeScreen.h"
#include "src/Shell/ShellContext.h"
#include "support/AppState.h"
#include "support/LocalServerProcess.h"
#include "support/LogCapture.h"

namespace HomeTests {

using namespace Quorvel;
namespace Net = Quorvel::Common::Networking;
using Shell::ShellContext;
using Shell::Home::HomeScreen;

// A copy of the server's data folder that a test edits before the server starts.
class ServerData {
public:
    ServerData() {
        dir = std::filesystem::temp_directory_path() /
              ("home-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        std::filesystem::copy(Quorvel::TestSupport::LocalServerProcess::DataDir(), dir,
                              std::filesystem::copy_options::recursive);
    }
    ~ServerData() { std::filesystem::remove_all(dir); }
    void Edit(const std::string& file, const std::function<void(boost::json::value&)>& edit) const {
        std::stringstream text;
        text << std::ifstream(dir / file).rdbuf();
        auto v = boost::json::parse(text.str());
        edit(v);
        std::ofstream(dir / file) << boost::json::serialize(v);
    }
    std::string Path() const { return dir.string(); }

private:
    std::filesystem::path dir;
    static inline int counter = 0;
};

struct HomeRun : ::testing::Test {
    Engine::TestHost host;
    ::TestSupport::LogCapture log;
    std::unique_ptr<Quorvel::TestSupport::LocalServerProcess> server;
    std::string serverLog;

    ~HomeRun() override {
        // A failed test tells what the client logged (QUORVEL_TEST_LOG=all: every line).
        const bool all = std::getenv("QUORVEL_TEST_LOG") != nullptr;
        if (::testing::Test::HasFailure() || all)
            for (const auto& l : log.lines)
                if (all || l.level >= Engine::LogLevel::Warning)
                    std::fprintf(stderr, "log: %s\n", l.text.c_str());
        Engine::SceneManager::Reset();
        Common::Services::ServiceLocator::Clear();
        Common::Config::ApplicationConfig::ResetForTests();
        Engine::EventSystem::Reset();
        Games::Common::EventManager::ResetForTests();
        Games::Common::GameState::ResetStaticsForTests();
        ShellContext::SetWillUnload(false);
        Common::Views::ScreenManager::MarkShellWillUnload = nullptr;
        ::unsetenv("QUORVEL_SERVER_HOST_URL");
        ::TestSupport::ResetAppState();
    }

    // Starts the server (with `args`, from `data` when given) and the client
    // up to the home screen's first featured-event load.
    void StartClient(std::vector<std::string> args = {}, const ServerData* data = nullptr) {
        Quorvel::TestSupport::LocalServerOptions options;
        options.extraArgs = std::move(args);
        if (data) options.dataDir = data->Path();
        serverLog = (std::filesystem::path(host.DataDir()) / "server.log").string();
        options.logFile = serverLog;
        server = std::make_unique<Quorvel::TestSupport::LocalServerProcess>(options);
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        ::TestSupport::ResetAppState();
        Games::Common::EventManager::ResetForTests();
        Games::Common::GameState::ResetStaticsForTests();
        Common::Config::ApplicationConfig::SetStackOverride(Common::Config::ServerConfig::LOCAL);
        ::setenv("QUORVEL_SERVER_HOST_URL", server->Host().c_str(), 1);
        App::ClientHost::RegisterScenes();
        App::ClientHost::RegisterGameScene();
        RegisterMissingScreens();
        Common::Config::ApplicationConfig::Init();
        Shell::AppSetupContext::RuntimeInitialization();
        Engine::SceneManager::LoadSceneAsync("AppEntry");
        ASSERT_TRUE(host.RunUntil([] { return SceneIs("Shell"); }, 60));
    }
    // Waits for the home screen on top and its first featured-event load.
    HomeScreen* AwaitHome(double limit = 20) {
        EXPECT_TRUE(host.RunUntil([] { return TopHome() && TopHome()->Initialized(); }, limit));
        return TopHome();
    }

    // Screens of other parts of the client that may not be in this build
    // yet: plain screens under their keys, so the routing to them shows.
    static void RegisterMissingScreens() {
        using Transition = std::shared_ptr<Shell::ShellTransitionData>;
        Stub<Common::Views::ScreenView<Transition>>("TowerScreen");
        Stub<Common::Views::ScreenView<>>("EventsScreen");
        Stub<Common::Views::ScreenView<Common::Services::TournamentState>>("TournamentScreen");
    }
    template <typename TView>
    static void Stub(const char* key) {
        if (Engine::Templates::Has(key)) return;
        Engine::Templates::Register(key, [name = std::string(key)](Engine::GameObject* parent) {
            auto* root = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
            root->GetTransformAs<Engine::RectTransform>()->Stretch();
            auto* view = root->AddComponent<TView>();
            view->ShowTopBar = true;
            view->ShowBottomBar = true;
            view->TransitionDuration = 0.1f;
            return root;
        });
    }

    static bool SceneIs(const char* name) {
        auto* scene = Engine::SceneManager::ActiveScene();
        return scene && scene->Name() == name;
    }
    static std::shared_ptr<Common::Views::ScreenManager> Screens() {
        return Common::Services::ServiceLocator::Get<Common::Views::ScreenManager>();
    }
    static std::shared_ptr<Common::Services::BottomBarService> Bar() {
        return Common::Services::ServiceLocator::Get<Common::Services::BottomBarService>();
    }
    static std::string TopName() {
        auto screens = Screens();
        auto* top = screens ? screens->ActiveScreen() : nullptr;
        return top ? top->GetGameObject().Name() : std::string();
    }
    static HomeScreen* TopHome() {
        auto screens = Screens();
        return screens ? dynamic_cast<HomeScreen*>(screens->ActiveScreen()) : nullptr;
    }
    static HomeScreen* AnyHome() { return Engine::GameObject::FindObjectOfType<HomeScreen>(); }
    static ShellContext* Shell() { return Engine::GameObject::FindObjectOfType<ShellContext>(); }

    int Logged(const std::string& text) const {
        int n = 0;
        for (const auto& l : log.lines) n += l.text.find(text) != std::string::npos;
        return n;
    }
    // Requests the server answered whose log line starts with `request`
    // ("GET /v1/special_events/home").
    int ServerSaw(const std::string& request) const {
        std::ifstream in(serverLog);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) n += line.rfind(request + " ", 0) == 0;
        return n;
    }
    // Waits (on the real clock, up to a second) until the server has logged
    // `count` requests of `request`, and returns how many it logged.
    int ServerSawAtLeast(const std::string& request, int count) const {
        for (int i = 0; i < 100 && ServerSaw(request) < count; ++i) ::usleep(10000);
        return ServerSaw(request);
    }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("QUORVEL_TEST_PNG_DIR")) {
            Engine::Canvas::ForceUpdateCanvases();
            host.RunFrames(2);
            Engine::Screenshot::Save(std::string(dir) + "/" + name + ".png");
        }
    }
    // Taps the game summary's main button until the summary has gone.
    bool CloseSummary() {
        return host.RunUntil(
            [] {
                auto* summary = dynamic_cast<Common::Views::GameSummaryScreen*>(Screens()->ActiveScreen());
                if (!summary) return true;
                if (summary->button) ClickOn(summary->button->GetGameObject());
                return false;
            },
            20);
    }
    static void ClickOn(Engine::GameObject& go) {
        Engine::Canvas::ForceUpdateCanvases();
        if (auto* rect = go.GetTransformAs<Engine::RectTransform>()) {
            Engine::EventSystem::Click(rect->WorldRect().Center());
            return;
        }
        const Engine::Vector3 at = go.GetTransform().Position();
        Engine::EventSystem::Click({at.x, at.y});
    }
};

}  // namespace HomeTests
