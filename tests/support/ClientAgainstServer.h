#pragma once
// The fixture of the tests that run the app headless on the virtual clock
// against the local server in a process of its own over real HTTP, started
// as from the command line up to the shell (the match, matchmaking,
// challenge, tournament and home tests). The engine's log is kept, the
// server logs each request it answered to `serverLog`, and a failed test
// prints the client's warnings and the server's lines. The process-wide
// state is put back at the end.
//
// It also holds what these tests ask of the running app: the screen on
// top, the dialog on top and its answer, a screenshot when
// QUORVEL_TEST_PNG_DIR names a folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ClientHost.h"
#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "src/Games/Shared/EventManager.h"
#include "src/Games/Shared/GameState.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Views/Dialogs/DialogButton.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Dialogs/SimpleDialog.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/AppSetupContext.h"
#include "support/AppState.h"
#include "support/LocalServerProcess.h"
#include "support/LogCapture.h"

namespace TestSupport {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// How many times `needle` stands in `text`.
inline int Occurrences(const std::string& text, const std::string& needle) {
    int n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

struct ClientAgainstServer : ::testing::Test {
    using SimpleDialog = Quorvel::Common::Views::SimpleDialog;

    // First: the state is reset before the host starts and after it has gone.
    AppStateGuard appState;
    Engine::TestHost host;
    LogCapture log;
    std::unique_ptr<Quorvel::TestSupport::LocalServerProcess> server;
    // The server's log, one line a request it answered (in the host's data folder).
    std::string serverLog = host.DataDir() + "/server.log";

    ~ClientAgainstServer() override {
        using namespace Quorvel;
        // A failed test tells what the client logged at warning level and
        // above, and what the server answered (QUORVEL_TEST_LOG=all: every
        // client line, also when the test passed).
        const bool all = std::getenv("QUORVEL_TEST_LOG") != nullptr;
        if (::testing::Test::HasFailure() || all) {
            for (const auto& l : log.lines)
                if (all || l.level >= Engine::LogLevel::Warning)
                    std::fprintf(stderr, "log: %s\n", l.text.c_str());
            std::istringstream served(ServerLog());
            for (std::string line; std::getline(served, line);)
                std::fprintf(stderr, "server: %s\n", line.c_str());
        }
        Engine::SceneManager::Reset();
        Common::Services::ServiceLocator::Clear();
        Common::Config::ApplicationConfig::ResetForTests();
        Engine::EventSystem::Reset();
        Games::Common::EventManager::ResetForTests();
        Games::Common::GameState::ResetStaticsForTests();
        ::unsetenv("QUORVEL_SERVER_HOST_URL");
        ResetAppState();
        Engine::Renderer::Shutdown();
    }

    // Starts the server with `options` (its log to `serverLog` unless they
    // name another file), then the app up to the shell.
    void StartClient(Quorvel::TestSupport::LocalServerOptions options = {}) {
        LaunchClient(std::move(options));
        ASSERT_TRUE(host.RunUntil([] { return SceneIs("Shell"); }, 60));
        host.RunFrames(3);
    }
    // The same start, without running a frame: the entry scene is asked for.
    void LaunchClient(Quorvel::TestSupport::LocalServerOptions options = {}) {
        using namespace Quorvel;
        if (options.logFile.empty())
            options.logFile = serverLog;
        else
            serverLog = options.logFile;
        server = std::make_unique<Quorvel::TestSupport::LocalServerProcess>(options);
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        ResetAppState();
        Games::Common::EventManager::ResetForTests();
        Games::Common::GameState::ResetStaticsForTests();
        Common::Config::ApplicationConfig::SetStackOverride(Common::Config::ServerConfig::LOCAL);
        ::setenv("QUORVEL_SERVER_HOST_URL", ClientHostUrl().c_str(), 1);
        App::ClientHost::RegisterScenes();
        BeforeAppStart();
        Common::Config::ApplicationConfig::Init();
        Shell::AppSetupContext::RuntimeInitialization();
        Engine::SceneManager::LoadSceneAsync("AppEntry");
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
    // What the server has logged so far.
    std::string ServerLog() const { return ReadFile(serverLog); }

    static std::shared_ptr<Quorvel::Common::Views::ScreenManager> Screens() {
        return Quorvel::Common::Services::ServiceLocator::Get<Quorvel::Common::Views::ScreenManager>();
    }
    // The screen on top when it is a T.
    template <typename T>
    static T* Top() {
        auto screens = Screens();
        return screens ? dynamic_cast<T*>(screens->ActiveScreen()) : nullptr;
    }
    static SimpleDialog* TopDialog() {
        auto dialogs =
            Quorvel::Common::Services::ServiceLocator::Get<Quorvel::Common::Views::DialogManager>();
        return dialogs ? dynamic_cast<SimpleDialog*>(dialogs->Top()) : nullptr;
    }
    static std::string Title(SimpleDialog* d) { return d && d->titleField ? d->titleField->GetText() : ""; }

    // Saves the frame as NAME.png in QUORVEL_TEST_PNG_DIR, when it is set.
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("QUORVEL_TEST_PNG_DIR"))
            Engine::Screenshot::Save(std::string(dir) + "/" + name + ".png");
    }

    // Waits for a dialog with that title and returns it once it has shown
    // (null, and a failure, when none came).
    SimpleDialog* AwaitDialog(const std::string& title) {
        SimpleDialog* dialog = nullptr;
        std::string seen;
        const bool came = host.RunUntil([&] { return (seen = Title(dialog = TopDialog())) == title; }, 10);
        EXPECT_TRUE(came) << "waited for \"" << title << "\", seen: \"" << seen << "\"";
        if (!came) return nullptr;
        host.RunFor(0.6);
        return dialog;
    }
    // Waits for a dialog with that title and presses its button `index`
    // (after a screenshot named `shot`, when one is given).
    void Answer(const std::string& title, int index, const std::string& shot = "") {
        auto* dialog = AwaitDialog(title);
        if (!dialog) return;
        if (!shot.empty()) Shot(shot);
        dialog->DismissWithButton(index);
        host.RunFor(0.6);
    }

protected:
    // What a fixture adds to the app once its scenes are registered, before
    // it starts (a game scene, a test setting).
    virtual void BeforeAppStart() {}
    // The host the client is pointed at once the server runs: the server's
    // own, or a proxy in front of it.
    virtual std::string ClientHostUrl() { return server->Host(); }
};

}  // namespace TestSupport
