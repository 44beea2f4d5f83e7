#pragma once
// The app, headless on the virtual clock, signed in against the local
// server over real HTTP and sitting in the shell: the screens, dialogs and
// services of a player, with helpers that answer dialogs and read what the
// server logged.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/ClientHost.h"
#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Dialogs/DialogButton.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Dialogs/SimpleDialog.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/AppSetupContext.h"
#include "support/AppState.h"
#include "support/LocalServerProcess.h"
#include "support/LogCapture.h"

namespace TournamentTests {

using namespace Quorvel;
using namespace Quorvel::Common;
using namespace Quorvel::Common::Views;
namespace Net = Quorvel::Common::Networking;
using Common::Services::ServiceLocator;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline int Occurrences(const std::string& text, const std::string& needle) {
    int n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

struct TournamentRun : ::testing::Test {
    ::TestSupport::AppStateGuard state;
    Engine::TestHost host;
    ::TestSupport::LogCapture log;
    std::unique_ptr<LocalServerProcess> server;
    std::string serverLog = ::testing::TempDir() + "tournament-server-" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";

    ~TournamentRun() override {
        Engine::SceneManager::Reset();
        ServiceLocator::Clear();
        Common::Config::ApplicationConfig::ResetForTests();
        Engine::EventSystem::Reset();
        ::unsetenv("QUORVEL_SERVER_HOST_URL");
        Engine::Renderer::Shutdown();
    }

    void StartClient(LocalServerOptions options = {}) {
        options.logFile = serverLog;
        server = std::make_unique<LocalServerProcess>(options);
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        Common::StateData::DidBootstrapApp = false;
        Common::Config::ApplicationConfig::SetStackOverride(Common::Config::ServerConfig::LOCAL);
        ::setenv("QUORVEL_SERVER_HOST_URL", server->Host().c_str(), 1);
        App::ClientHost::RegisterScenes();
        App::ClientHost::RegisterGameScene();
        Common::Config::ApplicationConfig::Init();
        Shell::AppSetupContext::RuntimeInitialization();
        Engine::SceneManager::LoadSceneAsync("AppEntry");
        ASSERT_TRUE(host.RunUntil(
            [] {
                auto* scene = Engine::SceneManager::ActiveScene();
                return scene && scene->Name() == "Shell";
            },
            60));
        host.RunFrames(3);
    }

    static std::shared_ptr<ScreenManager> Screens() { return ServiceLocator::Get<ScreenManager>(); }
    static std::shared_ptr<Common::Services::SpecialEventsService> Events() {
        return ServiceLocator::Get<Common::Services::SpecialEventsService>();
    }
    template <typename T>
    static T* Top() {
        auto screens = Screens();
        return screens ? dynamic_cast<T*>(screens->ActiveScreen()) : nullptr;
    }
    static SimpleDialog* TopDialog() {
        auto dialogs = ServiceLocator::Get<DialogManager>();
        return dialogs ? dynamic_cast<SimpleDialog*>(dialogs->Top()) : nullptr;
    }
    static std::string Title(SimpleDialog* d) { return d && d->titleField ? d->titleField->GetText() : ""; }
    static std::string Body(SimpleDialog* d) { return d && d->bodyField ? d->bodyField->GetText() : ""; }
    static std::vector<std::string> Labels(SimpleDialog* d) {
        std::vector<std::string> labels;
        if (!d) return labels;
        for (const auto& b : d->Buttons()) labels.push_back(b && b->label ? b->label->GetText() : "");
        return labels;
    }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("QUORVEL_TEST_PNG_DIR"))
            Engine::Screenshot::Save(std::string(dir) + "/" + name + ".png");
    }
    std::string ServerLog() const { return ReadFile(serverLog); }

    // Waits for a dialog with that title and returns it (null when none came).
    SimpleDialog* AwaitDialog(const std::string& title) {
        SimpleDialog* dialog = nullptr;
        std::string seen;
        const bool came = host.RunUntil([&] { return (seen = Title(dialog = TopDialog())) == title; }, 10);
        EXPECT_TRUE(came) << "waited for \"" << title << "\", seen: \"" << seen << "\"";
        if (!came) return nullptr;
        host.RunFor(0.6);
        return dialog;
    }
    // Waits for a dialog with that title and presses its button `index`.
    void Answer(const std::string& title, int index, const std::string& shot = "") {
        auto* dialog = AwaitDialog(title);
        if (!dialog) return;
        if (!shot.empty()) Shot(shot);
        dialog->DismissWithButton(index);
        host.RunFor(0.6);
    }
    template <typename T>
    T Run(Engine::Task<T> task) {
        return host.Run(std::move(task), 60);
    }
    Net::NWSpecialEvent Event(const std::string& id) { return Run(Events()->GetSpecialEvent(id, true)); }
    Net::NWUser FreshUser() {
        auto api = ServiceLocator::Get<Net::INetworkApi>();
        auto user = Run(api->ExecuteRequest(std::make_shared<Net::Requests::GetUserRequest>(Net::NWUserProjection::standard)));
        StateData::SetLastUser(user);
        return user;
    }
};

}  // namespace TournamentTests
