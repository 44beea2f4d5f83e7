#pragma once
// The app started as the executable does on the LOCAL stack (fake sign-in, so
// the seeded player reaches the shell), against the local server run in this
// process on a copy of its data, over real HTTP. Helpers open screens by key,
// tap their buttons, close alerts and read what the server holds.
// With QUORVEL_ACCOUNT_SHOTS set to a folder, Shot saves the screen there.

#include <gtest/gtest.h>
#include <httplib.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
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
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/Application.h"
#include "engine/ui/EventSystem.h"
#include "src/Games/Shared/GameRunner.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Dialogs/SimpleDialog.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/AppSetupContext.h"
#include "support/AppState.h"
#include "tools/localserver/LocalServer.h"
#include "tools/localserver/ServerOptions.h"
#include "tools/localserver/WorldState.h"

namespace AccountTests {

namespace fs = std::filesystem;
namespace json = boost::json;
using Quorvel::Common::StateData;
using Quorvel::Common::Services::ServiceLocator;

struct AccountFixture : ::testing::Test {
    TestSupport::AppStateGuard appState;
    Engine::TestHost host;
    fs::path root;
    std::unique_ptr<Quorvel::LocalServer::LocalServer> server;
    std::thread listener;
    int port = 0;
    std::vector<std::string> lines;
    Engine::LogListenerHandle sub;
    std::vector<std::string> opened;
    std::string previousAssets, error;

    AccountFixture() {
        root = fs::temp_directory_path() /
               ("quorvel-account-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
        fs::create_directories(root);
        Engine::Log::SetEchoToStderr(std::getenv("QUORVEL_TEST_ECHO") != nullptr);
        sub = Engine::Log::AddListener([this](const Engine::LogEntry& e) { lines.emplace_back(e.text); });
        Engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~AccountFixture() override {
        Engine::Application::SetUrlOpener(nullptr);
        Quorvel::Common::Config::ApplicationConfig::ResetForTests();
        Quorvel::Games::Common::GameRunner::ActiveGameRunner().reset();
        Engine::SceneManager::Reset();
        ServiceLocator::Clear();
        Engine::EventSystem::Reset();
        if (server) {
            server->Stop();
            listener.join();
        }
        ::unsetenv("QUORVEL_SERVER_HOST_URL");
        Engine::Renderer::Shutdown();
        Engine::Log::SetEchoToStderr(true);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // The local server on a copy of its data (`player` edits the seeded
    // player's record), with the server options `args`.
    void StartServer(std::vector<std::string> args = {},
                     const std::function<void(json::object&)>& player = {}) {
        const fs::path data = root / "world";
        fs::copy(Quorvel::LocalServer::ServerOptions::Parse({}, error)->dataDir, data,
                 fs::copy_options::recursive);
        if (player) {
            json::object record = ReadObject(data / "player.json");
            player(record);
            std::ofstream(data / "player.json", std::ios::trunc) << json::serialize(record);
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

    static json::object ReadObject(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return json::parse(text.str()).as_object();
    }

    // Starts the app and runs until the shell (the seeded player is signed in).
    bool StartApp() {
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        TestSupport::ResetAppState();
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
        const bool shell = WaitForScene("Shell");
        host.RunFrames(30);
        return shell;
    }

    static std::string Scene() {
        auto* s = Engine::SceneManager::ActiveScene();
        return s ? s->Name() : std::string();
    }
    bool WaitForScene(const std::string& name, double limit = 60) {
        return host.RunUntil([&] { return Scene() == name; }, limit);
    }
    static std::shared_ptr<Quorvel::Common::Views::ScreenManager> Screens() {
        return ServiceLocator::Get<Quorvel::Common::Views::ScreenManager>();
    }
    static Quorvel::Common::Views::ScreenView<>* Top() {
        auto screens = Screens();
        return screens ? screens->ActiveScreen() : nullptr;
    }
    // Runs until the screen on top is a TScreen that takes input.
    template <typename TScreen>
    TScreen* WaitFor(double limit = 20) {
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
    template <typename TScreen>
    TScreen* Open(const std::string& key) {
        Screens()->Show(key);
        return WaitFor<TScreen>();
    }
    // A tap on a button the player can see and press (the click guard aside).
    static bool Tap(Quorvel::Common::Components::ColorButtonBase* button) {
        if (!button || !button->GetGameObject().ActiveInHierarchy() || !button->Interactive()) return false;
        button->OnClick().Invoke();
        return true;
    }
    // A real press and release at the centre of the object on screen.
    void Press(Engine::GameObject& target) {
        Engine::Canvas::ForceUpdateCanvases();
        auto* rect = target.GetTransformAs<Engine::RectTransform>();
        Engine::EventSystem::Click(rect->WorldRect().Center());
    }
    static Quorvel::Common::Views::SimpleDialog* Dialog() {
        return Engine::GameObject::FindObjectOfType<Quorvel::Common::Views::SimpleDialog>();
    }
    // Closes the alert on top with its button `index`; its title and body.
    std::pair<std::string, std::string> CloseAlert(int index) {
        if (!host.RunUntil([&] { return Dialog() != nullptr; }, 20)) return {"(no alert)", ""};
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
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("QUORVEL_ACCOUNT_SHOTS")) {
            host.RunFrames(20);
            Engine::Screenshot::Save((fs::path(dir) / (name + ".png")).string());
        }
    }

    // ---- the server's side, over HTTP with the seeded player's token
    httplib::Client Client() const {
        httplib::Client c("127.0.0.1", port);
        c.set_default_headers({{"Authorization", "Bearer " + SeedToken()}});
        return c;
    }
    std::string SeedToken() const {
        const auto world = ReadObject(root / "world" / "world.json");
        return std::string(world.at("accessToken").as_string());
    }
    json::value Get(const std::string& path) {
        auto reply = Client().Get("/v1" + path);
        if (!reply || reply->status != 200) return nullptr;
        return json::parse(reply->body).as_object().at("data");
    }
    int Post(const std::string& path, const json::object& body) {
        auto reply = Client().Post("/v1" + path, json::serialize(body), "application/json");
        return reply ? reply->status : 0;
    }
    json::array Cashouts() {
        auto v = Get("/users/cashouts");
        return v.is_array() ? v.as_array() : json::array();
    }
};

}  // namespace AccountTests
