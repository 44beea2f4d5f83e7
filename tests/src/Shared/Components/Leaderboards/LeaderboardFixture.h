/*
 * Runs leaderboard code end to end against a separate server process, with one test driving both
 * time and input. A test may set up the public members and call SeedsWith for altered data, then
 * calls Begin, and after that moves time on with Frames, Seconds or Until. The services share one
 * clock, one event bus and one recording pipeline, so what a widget does can be read back as
 * requests or log lines. Sent, SentWith and Stretched rely on objects that Begin creates. The
 * destructor empties the process-wide state that the next test would otherwise inherit.
 */
#pragma once
// The leaderboards against the local server over real HTTP, headless on the
// virtual clock: the server (with the faults and seeds a test asks for), a
// pipeline that records what it sent, a UTC clock that moves with the
// virtual clock, the shared-value and special events services, the asset
// service, the two stacks under a canvas and the leaderboard templates.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "src/Shared/Components/Leaderboards/LeaderboardTemplates.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BackButtonService.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/EventDispatchService.h"
#include "src/Shared/Services/IPushNoteService.h"
#include "src/Shared/Services/Implementations/PrizeService.h"
#include "src/Shared/Services/Implementations/ResourcesAssetService.h"
#include "src/Shared/Services/Implementations/SharedValueService.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Services/ScopedExecutionService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TimeService.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shared/Views/ViewTemplates.h"
#include "support/LocalServerProcess.h"
#include "support/RecordingHttpApi.h"

namespace LeaderboardTests {

using namespace Quorvel;
using namespace Quorvel::Common;
using namespace Quorvel::Common::Components;
using Networking::LeaderboardType;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::RecordingHttpApi;
using Services::ServiceLocator;

// The real time at the start, moved on by the virtual clock.
class VirtualUtcClock final : public Services::TimeService {
public:
    // Fixed once, when the fixture is built. Ninety virtual seconds later UTCNow gives the anchor
    // plus 90 seconds, however little real time has passed. Unscaled time is used so that a
    // changed time scale does not bend the clock.
    Engine::DateTime anchor = Engine::DateTime::UtcNow();
    Engine::DateTime UTCNow() const override {
        return anchor + Engine::TimeSpan::FromSeconds(Engine::Time::UnscaledTime());
    }
};

// Whether the system's prompt appeared before, and what was asked of it.
struct FakePush final : Services::IPushNoteService {
    // Set by the test; showing the native prompt only raises its counter and does not change this
    // answer.
    bool appeared = false;
    int inits = 0, nativePrompts = 0;
    Engine::Task<bool> HasNativePromptAppeared() override { co_return appeared; }
    Engine::Task<bool> IsAuthorized() override { co_return false; }
    Engine::Task<bool> IsDenied() override { co_return false; }
    void Init() override { ++inits; }
    Engine::Task<bool> TryShowPushPrompt(std::string, std::string) override { co_return false; }
    Engine::Task<void> TryShowNativePrompt() override {
        ++nativePrompts;
        co_return;
    }
    void RetrieveToken() override {}
    Engine::Task<void> UpdateNotificationSettings() override { co_return; }
    Engine::Task<void> RequestNativePrompt() override { co_return; }
};

// The clock, bus and push fake exist from construction, so a test can adjust them before Begin.
// The server, pipeline, remaining services and stacks stay null until Begin has run.
struct LeaderboardFixture : ::testing::Test {
    Engine::TestHost host;
    std::vector<std::string> lines;
    Engine::LogListenerHandle listener;
    std::unique_ptr<LocalServerProcess> server;
    std::shared_ptr<RecordingHttpApi> api;
    std::shared_ptr<VirtualUtcClock> clock = std::make_shared<VirtualUtcClock>();
    std::shared_ptr<Services::EventDispatchService> bus = std::make_shared<Services::EventDispatchService>();
    std::shared_ptr<Services::SharedValueService> shared;
    std::shared_ptr<Services::SpecialEventsService> service;
    std::shared_ptr<Services::ResourcesAssetService> assets;
    std::shared_ptr<FakePush> push = std::make_shared<FakePush>();
    // This and the two stacks below are plain pointers to scene objects. The stacks hang under the
    // canvas and are destroyed with it.
    Engine::GameObject* canvasObject = nullptr;
    Views::ScreenManager* screens = nullptr;
    Views::DialogManager* dialogs = nullptr;
    // Empty unless SeedsWith was called, which is how the destructor knows whether there is a
    // folder to delete.
    std::filesystem::path dataDir;

    LeaderboardFixture() {
        Engine::Log::SetEchoToStderr(false);
        listener =
            Engine::Log::AddListener([this](const Engine::LogEntry& e) { lines.emplace_back(e.text); });
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        Engine::EventSystem::Reset();
        StateData::HasOpenedSurgePushNoteWidget = false;
    }

    // The widgets go first, then the server, and the virtual second that follows lets work still
    // in flight come to its end while the services are bound. A test that never called Begin has
    // neither canvas nor server, hence the checks.
    ~LeaderboardFixture() override {
        if (canvasObject && canvasObject->IsAlive()) Engine::GameObject::DestroyImmediate(canvasObject);
        if (server) server->Stop();
        host.RunFor(1);
        // These drop the fixture's own references only. The locator holds others until its Clear
        // below.
        service.reset();
        shared.reset();
        assets.reset();
        Views::ScreenManager::ClearBottomBarRoutes();
        StateData::Init();
        StateData::HasOpenedSurgePushNoteWidget = false;
        ServiceLocator::Clear();
        Engine::EventSystem::Reset();
        Engine::Templates::Clear();
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
        Engine::Log::SetEchoToStderr(true);
    }

    // A copy of the server's seeds with the special events and boards of
    // appservices.json changed by `edit`.
    std::string SeedsWith(const std::function<void(boost::json::object&)>& edit) {
        // The process id and the test name keep parallel runs out of each other's folders.
        // Anything left under the same name is removed, so each call starts again from the
        // server's own seeds.
        dataDir = std::filesystem::temp_directory_path() /
                  ("quorvel-leaderboards-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::copy(LocalServerProcess::DataDir(), dataDir,
                              std::filesystem::copy_options::recursive);
        std::ifstream in(dataDir / "appservices.json");
        std::stringstream text;
        text << in.rdbuf();
        auto seeds = boost::json::parse(text.str()).as_object();
        edit(seeds);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the path is returned. The server sees the edit only if that path goes into the options
        // given to Begin.
        std::ofstream(dataDir / "appservices.json", std::ios::trunc) << boost::json::serialize(seeds);
        return dataDir.string();
    }

    // Starts the server and binds the services, the stacks and the templates.
    void Begin(LocalServerOptions options = {}) {
        // The server comes first because the pipeline is built on it, and the pipeline in turn
        // goes into the services below.
        server = std::make_unique<LocalServerProcess>(options);
        api = std::make_shared<RecordingHttpApi>(*server);
        ServiceLocator::Clear();
        ServiceLocator::Bind<Networking::INetworkApi>(std::static_pointer_cast<Networking::INetworkApi>(api));
        ServiceLocator::Bind<Services::ITimeService>(std::static_pointer_cast<Services::ITimeService>(clock));
        ServiceLocator::Bind<Services::IEventDispatchService>(
            std::static_pointer_cast<Services::IEventDispatchService>(bus));
        ServiceLocator::Bind<Services::IScopedExecutionService, Services::ScopedExecutionService>(
            Services::Lifecycle::Singleton);
        ServiceLocator::Bind<Services::CurrencyService>(std::make_shared<Services::CurrencyService>());
        ServiceLocator::Bind<Services::BottomBarService>(std::make_shared<Services::BottomBarService>());
        ServiceLocator::Bind<Services::BackButtonService>(
            std::make_shared<Services::BackButtonService>([] { return false; }));
        ServiceLocator::Bind<Services::IPushNoteService>(
            std::static_pointer_cast<Services::IPushNoteService>(push));
        ServiceLocator::Bind<Services::IPrizeService>(std::make_shared<Services::PrizeService>());
        assets = std::make_shared<Services::ResourcesAssetService>();
        ServiceLocator::Bind<Services::IAssetService>(assets);
        // Given the same clock, pipeline and bus objects that were bound above, so the service and
        // code that asks the locator see the same time and events.
        shared = std::make_shared<Services::SharedValueService>(clock, api, bus);
        ServiceLocator::Bind<Services::SharedValueService>(shared);
        // Init resets the state, so it has to come before the user is stored.
        StateData::Init();
        Networking::NWUser user{};
        user.ResetState();
        user.Username = "localplayer";
        StateData::SetLastUser(user);
        // Asks the locator for the currency service, so that binding must already have been made.
        service = std::make_shared<Services::SpecialEventsService>(
            clock, api, shared, nullptr, ServiceLocator::Get<Services::CurrencyService>(), bus);
        ServiceLocator::Bind<Services::SpecialEventsService>(service);

        // Templates are registered before the stacks are set up, as both stacks fetch one of them
        // through the asset service.
        Views::ViewTemplates::RegisterDefaults();
        LeaderboardTemplates::Register();
        canvasObject = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::CanvasScaler>();
        canvasObject->AddComponent<Engine::GraphicRaycaster>();
        // Lays the canvas out before the stacks are stretched across it.
        Engine::Canvas::ForceUpdateCanvases();
        screens = Stretched("ScreenManager")->AddComponent<Views::ScreenManager>();
        screens->LoadingScreenTemplate =
            assets->GetTemplate<Views::LoadingScreen>(Views::ViewTemplates::LOADING_SCREEN);
        dialogs = Stretched("DialogManager")->AddComponent<Views::DialogManager>();
        dialogs->SimpleDialogTemplate =
            assets->GetTemplate<Views::SimpleDialog>(Views::ViewTemplates::SIMPLE_DIALOG);
        // Built with the aliasing constructor on an empty pointer, so it owns nothing: the scene
        // owns the component, and dropping the binding does not delete it. The same holds for the
        // dialog stack below.
        ServiceLocator::Bind<Views::ScreenManager>(
            std::shared_ptr<Views::ScreenManager>(std::shared_ptr<void>(), screens));
        ServiceLocator::Bind<Views::DialogManager>(
            std::shared_ptr<Views::DialogManager>(std::shared_ptr<void>(), dialogs));
    }

    Engine::GameObject* Stretched(const std::string& name) {
        auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, canvasObject);
        go->GetTransformAs<Engine::RectTransform>()->Stretch();
        return go;
    }

    bool Logged(const std::string& needle) const {
        for (const auto& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
    // GETs of exactly this path (any query) sent so far.
    int Sent(const std::string& path) const {
        int n = 0;
        for (const auto& s : api->sent) {
            // An entry has the request's method, a space and the target. The first word is dropped
            // without being looked at, and the query is cut off next: "GET /a/b?x=1" becomes
            // "/a/b". A target without a query is compared whole.
            const std::string target = s.substr(s.find(' ') + 1);
            n += target.substr(0, target.find('?')) == path;
        }
        return n;
    }
    int SentWith(const std::string& needle) const { return api->Count(needle); }

    void Frames(int n) { host.RunFrames(n); }
    void Seconds(double s) { host.RunFor(s); }
    // Asserts nothing itself, so the caller has to check the result. The limit is handed to the
    // host, which runs on the virtual clock.
    bool Until(const std::function<bool()>& done, double seconds = 20) {
        return host.RunUntil(done, seconds);
    }
};

}  // namespace LeaderboardTests
