#pragma once
// The fixture of the tests that run the whole app as the executable starts
// it on the LOCAL stack, headless on the virtual clock, against the local
// server run in this process on a copy of its data, over real HTTP (the
// account and sign-in screens). It keeps the engine's log, catches the URLs
// the app opens, and has the steps those tests take: start the server and
// the app, wait for a scene or a screen, tap a button, close an alert.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ClientHost.h"
#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "src/Games/Shared/GameRunner.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Views/Dialogs/SimpleDialog.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/AppSetupContext.h"
#include "support/AppState.h"
#include "tools/localserver/LocalServer.h"
#include "tools/localserver/ServerOptions.h"
#include "tools/localserver/WorldState.h"
#include "support/UniqueTempDir.h"

namespace TestSupport {

struct LocalStackApp : ::testing::Test {
    AppStateGuard appState;
    Engine::TestHost host;
    std::filesystem::path root;  // this test's own folder, removed at its end
    std::unique_ptr<Quorvel::LocalServer::LocalServer> server;
    std::thread listener;
    int port = 0;
    std::vector<std::string> lines;  // the engine's log
    Engine::LogListenerHandle sub;
    std::vector<std::string> opened;  // the URLs the app opened
    std::string error;
    // How long (virtual seconds) a screen or an alert is waited for.
    double screenWait = 20;
    // What a fixture puts back at the end, after the app's services and the
    // server have gone.
    std::vector<std::function<void()>> atTeardown;

    // `name` names the test's folder under the temporary directory.
    explicit LocalStackApp(const std::string& name) {
        root = ::TestSupport::UniqueTempDir("quorvel-" + name);
        std::filesystem::create_directories(root);
        Engine::Log::SetEchoToStderr(std::getenv("QUORVEL_TEST_ECHO") != nullptr);
        sub = Engine::Log::AddListener([this](const Engine::LogEntry& e) { lines.emplace_back(e.text); });
        Engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~LocalStackApp() override {
        Engine::Application::SetUrlOpener(nullptr);
        Quorvel::Common::Config::ApplicationConfig::ResetForTests();
        Quorvel::Games::Common::GameRunner::ActiveGameRunner().reset();
        Engine::SceneManager::Reset();
        Quorvel::Common::Services::ServiceLocator::Clear();
        Engine::EventSystem::Reset();
        if (server) {
            server->Stop();
            listener.join();
        }
        for (auto& undo : atTeardown) undo();
        ::unsetenv("QUORVEL_SERVER_HOST_URL");
        Engine::Renderer::Shutdown();
        Engine::Log::SetEchoToStderr(true);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    static boost::json::object ReadObject(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return boost::json::parse(text.str()).as_object();
    }
    static void WriteObject(const std::filesystem::path& file, const boost::json::object& o) {
        std::ofstream(file, std::ios::trunc) << boost::json::serialize(o);
    }

    // The local server on a copy of its data (`player` edits the seeded
    // player's record), with the server options `args`; the app is pointed
    // at it.
    void StartServer(std::vector<std::string> args = {},
                     const std::function<void(boost::json::object&)>& player = {}) {
        const std::filesystem::path data = root / "world";
        std::filesystem::copy(Quorvel::LocalServer::ServerOptions::Parse({}, error)->dataDir, data,
                              std::filesystem::copy_options::recursive);
        if (player) {
            boost::json::object record = ReadObject(data / "player.json");
            player(record);
            WriteObject(data / "player.json", record);
        }
        // The server stands for the app's stack, so the developer routes
        // (the balance change of the cash-out tests) answer.
        args.insert(args.end(), {"--data", data.string(), "--stack", "LOCAL"});
        auto options = Quorvel::LocalServer::ServerOptions::Parse(args, error);
        ASSERT_TRUE(options) << error;
        server = std::make_unique<Quorvel::LocalServer::LocalServer>(
            *options, Quorvel::LocalServer::WorldState::Load(options->dataDir));
        port = server->Bind();
        ASSERT_GT(port, 0);
        listener = std::thread([this] { server->Listen(); });
        while (!server->IsListening()) std::this_thread::yield();
        ::setenv("QUORVEL_SERVER_HOST_URL", Origin().c_str(), 1);
    }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port); }

    // The app's assets copied into this test's folder with the real sign-in
    // service, pointed at the started server's identity double (the
    // previous assets are given back at the end).
    void UseTheIdentityDouble() {
        const char* assets = std::getenv("QUORVEL_ASSETS");
        const std::string previous = assets ? assets : "";
        atTeardown.push_back([previous] { ::setenv("QUORVEL_ASSETS", previous.c_str(), 1); });
        std::filesystem::copy(previous, root / "assets", std::filesystem::copy_options::recursive);
        const std::filesystem::path config = root / "assets" / "AppConfig" / "local" / "ConfigData-local.json";
        boost::json::object c = ReadObject(config);
        c["FakeServer"] = false;
        c["IdentityProviderUrl"] = Origin() + "/idp/{region}/";
        WriteObject(config, c);
        ::setenv("QUORVEL_ASSETS", (root / "assets").c_str(), 1);
    }

    // Starts the app as the executable does on the LOCAL stack (its start-up
    // jitter seeded), loading its entry scene.
    void LaunchApp() {
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        ResetAppState();
        Quorvel::Common::Config::ApplicationConfig::SetStackOverride(
            Quorvel::Common::Config::ServerConfig::LOCAL);
        std::mt19937 seeded(7);
        Quorvel::Shell::AppSetupContext::RandomJitter = [seeded](int max) mutable {
            return std::uniform_int_distribution<int>(0, max - 1)(seeded);
        };
        Quorvel::App::ClientHost::RegisterScenes();
        Quorvel::Common::Config::ApplicationConfig::Init();
        Quorvel::Shell::AppSetupContext::RuntimeInitialization();
        Engine::SceneManager::LoadSceneAsync("AppEntry");
    }

    static std::string Scene() {
        auto* s = Engine::SceneManager::ActiveScene();
        return s ? s->Name() : std::string();
    }
    // Runs until the active scene is one of `names`.
    bool WaitForScene(std::initializer_list<const char*> names, double limit = 60) {
        return host.RunUntil(
            [&] {
                for (const char* n : names)
                    if (Scene() == n) return true;
                return false;
            },
            limit);
    }
    bool WaitForScene(const std::string& name, double limit = 60) {
        return host.RunUntil([&] { return Scene() == name; }, limit);
    }
    static std::shared_ptr<Quorvel::Common::Views::ScreenManager> Screens() {
        return Quorvel::Common::Services::ServiceLocator::Get<Quorvel::Common::Views::ScreenManager>();
    }
    static Quorvel::Common::Views::ScreenView<>* Top() {
        auto screens = Screens();
        return screens ? screens->ActiveScreen() : nullptr;
    }
    // Runs until the screen on top is a TScreen that takes input.
    template <typename TScreen>
    TScreen* WaitFor() {
        return WaitFor<TScreen>(screenWait);
    }
    template <typename TScreen>
    TScreen* WaitFor(double limit) {
        TScreen* found = nullptr;
        host.RunUntil(
            [&] {
                found = dynamic_cast<TScreen*>(Top());
                return found && found->InputEnabled();
            },
            limit);
        host.RunFrames(2);
        return found;
    }
    // A tap on a button the player can see and press (the click guard aside).
    static bool Tap(Engine::Button* button) {
        if (!button || !button->GetGameObject().ActiveInHierarchy() || !button->IsInteractable())
            return false;
        button->OnClick().Invoke();
        return true;
    }
    static bool Tap(Quorvel::Common::Components::ColorButtonBase* button) {
        if (!button || !button->GetGameObject().ActiveInHierarchy() || !button->Interactive()) return false;
        button->OnClick().Invoke();
        return true;
    }
    static Quorvel::Common::Views::SimpleDialog* Dialog() {
        return Engine::GameObject::FindObjectOfType<Quorvel::Common::Views::SimpleDialog>();
    }
    // Closes the alert on top with its button `index`; its title and body.
    std::pair<std::string, std::string> CloseAlert(int index) {
        if (!host.RunUntil([&] { return Dialog() != nullptr; }, screenWait)) return {"(no alert)", ""};
        host.RunFrames(30);
        auto texts = std::make_pair(Dialog()->titleField->GetText(), Dialog()->bodyField->GetText());
        Dialog()->DismissWithButton(index);
        host.RunFrames(60);
        return texts;
    }
    bool Logged(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace TestSupport
