#pragma once
// The app headless on the virtual clock against the local server (its own
// process, over real HTTP), started as from the command line up to the
// shell (the shared fixture), with the home screen's helpers. A test may
// seed the server from an edited copy of its data folder, and counts the
// requests the server saw in its log.

#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "src/Matchmaking/GameSummaryScreen.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TournamentState.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/Home/HomeScreen.h"
#include "src/Shell/ShellContext.h"
#include "support/ClientAgainstServer.h"
#include "support/LocalServerProcess.h"
#include "support/ServerDataCopy.h"

namespace HomeTests {

using namespace Quorvel;
namespace Net = Quorvel::Common::Networking;
using Shell::ShellContext;
using Shell::Home::HomeScreen;

// A copy of the server's data folder that a test edits before the server starts.
using ServerData = ::TestSupport::ServerDataCopy;

struct HomeRun : ::TestSupport::ClientAgainstServer {
    ~HomeRun() override {
        ShellContext::SetWillUnload(false);
        Common::Views::ScreenManager::MarkShellWillUnload = nullptr;
    }

    // Starts the server (with `args`, from `data` when given) and the client
    // up to the shell.
    void StartClient(std::vector<std::string> args = {}, const ServerData* data = nullptr) {
        Quorvel::TestSupport::LocalServerOptions options;
        options.extraArgs = std::move(args);
        if (data) options.dataDir = data->Path();
        ClientAgainstServer::StartClient(options);
    }
    // Every game can be played, and the screens the routing opens exist.
    void BeforeAppStart() override {
        App::ClientHost::RegisterGameScene();
        RegisterMissingScreens();
    }
    // Waits for the home screen on top, slid in (it takes taps only then),
    // and its first featured-event load.
    HomeScreen* AwaitHome(double limit = 20) {
        EXPECT_TRUE(host.RunUntil([] { return TopHome() && TopHome()->Initialized() && TopHome()->Activated(); }, limit));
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

    static std::shared_ptr<Common::Services::BottomBarService> Bar() {
        return Common::Services::ServiceLocator::Get<Common::Services::BottomBarService>();
    }
    static std::string TopName() {
        auto screens = Screens();
        auto* top = screens ? screens->ActiveScreen() : nullptr;
        return top ? top->GetGameObject().Name() : std::string();
    }
    static HomeScreen* TopHome() { return Top<HomeScreen>(); }
    static HomeScreen* AnyHome() { return Engine::GameObject::FindObjectOfType<HomeScreen>(); }
    static ShellContext* Shell() { return Engine::GameObject::FindObjectOfType<ShellContext>(); }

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
    // A screenshot of the frame after the layout has settled.
    void Shot(const std::string& name) {
        if (!std::getenv("QUORVEL_TEST_PNG_DIR")) return;
        Engine::Canvas::ForceUpdateCanvases();
        host.RunFrames(2);
        ClientAgainstServer::Shot(name);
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
