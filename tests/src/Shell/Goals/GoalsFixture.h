#pragma once
// The goals screens against the local server (its own process, over real
// HTTP): the views fixture with the shell's bars, the app services the
// screens use (items, prizes, goals, currency, time, notifications,
// attribution into a file of the test), the goal templates, and the player
// and app data read from the server. A test may seed the server from a
// patched copy of its data folder.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/Preferences.h"
#include "engine/render/Renderer.h"
#include "platform/attribution/DeepLinkAttributionSdk.h"
#include "src/Shared/Networking/Requests/GetAppDataRequest.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/Implementations/ItemService.h"
#include "src/Shared/Services/Implementations/LocalNotificationService.h"
#include "src/Shared/Services/Implementations/PrizeService.h"
#include "src/Shared/Services/Implementations/ProgressTrackerService.h"
#include "src/Shared/Services/ObjectiveIconsMap.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TimeService.h"
#include "src/Shared/Views/Bars/ShellBars.h"
#include "src/Shared/Views/Dialogs/PrizeHelpPresenter.h"
#include "src/Shared/Views/Goals/GoalDataProvider.h"
#include "src/Shell/Goals/ArcadeScreen.h"
#include "src/Shell/Goals/GoalTemplates.h"
#include "support/LocalServerApi.h"
#include "support/LocalServerProcess.h"
#include "support/ServerDataCopy.h"
#include "tests/src/Shared/Views/ViewsFixture.h"

namespace GoalsTest {

using namespace Quorvel::Common;
using namespace Quorvel::Common::Views;
using namespace Quorvel::Shell::Goals;
using Quorvel::TestSupport::LocalServerApi;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;

// A copy of the server's data folder that a test may edit before the server starts.
class DataCopy : public ::TestSupport::ServerDataCopy {
public:
    // Edits the seeded goal of that id.
    void EditGoal(std::int64_t id, const std::function<void(boost::json::object&)>& edit) const {
        Edit("goals.json", [&](boost::json::value& v) {
            for (auto& g : v.as_object()["goals"].as_array())
                if (g.as_object()["id"].as_int64() == id) edit(g.as_object());
        });
    }
};

class GoalsFixture : public ViewsTest::ViewsFixture {
protected:
    std::unique_ptr<LocalServerProcess> server;
    std::shared_ptr<LocalServerApi> api;
    std::shared_ptr<Services::LocalNotificationService> notifications =
        std::make_shared<Services::LocalNotificationService>();
    std::shared_ptr<Services::ProgressTrackerService> trackers;
    std::shared_ptr<Services::ItemService> items = std::make_shared<Services::ItemService>();
    std::shared_ptr<Services::PrizeService> prizes = std::make_shared<Services::PrizeService>();
    Bars::ShellBarsSet bars;
    std::filesystem::path eventsFile;

    GoalsFixture() {
        using Services::ServiceLocator;
        Engine::Preferences::DeleteAll();
        ServiceLocator::Bind<Services::ITimeService>(std::make_shared<Services::TimeService>());
        ServiceLocator::Bind<Services::CurrencyService>(std::make_shared<Services::CurrencyService>());
        ServiceLocator::Bind<Services::ILocalNotificationService>(
            std::static_pointer_cast<Services::ILocalNotificationService>(notifications));
        ServiceLocator::Bind<ScreenManager>(std::shared_ptr<ScreenManager>(std::shared_ptr<void>(), screens));
        ServiceLocator::Bind<DialogManager>(std::shared_ptr<DialogManager>(std::shared_ptr<void>(), dialogs));
        ServiceLocator::Bind<Services::IPrizeHelpPresenter>(std::make_shared<PrizeHelpPresenter>());
        eventsFile = std::filesystem::path(host.DataDir()) / "analytics.jsonl";
        ServiceLocator::Bind<Platform::IAttributionSdk>(std::static_pointer_cast<Platform::IAttributionSdk>(
            std::make_shared<Platform::DeepLinkAttributionSdk>(eventsFile)));
        StateData::Init();
        bars = Bars::ShellBars::Attach(*screens, canvasObject, Bars::ShellBars::DefaultItems());
        trackers = std::make_shared<Services::ProgressTrackerService>(
            [this]() -> Services::IBarButtonBadges* { return bars.bottomBar; });
        ServiceLocator::Bind<Services::IProgressTrackerService>(
            std::static_pointer_cast<Services::IProgressTrackerService>(trackers));
        ServiceLocator::Bind<Services::IItemService>(std::static_pointer_cast<Services::IItemService>(items));
        ServiceLocator::Bind<Services::IPrizeService>(std::static_pointer_cast<Services::IPrizeService>(prizes));
        GoalDataProvider::Init();
        Services::ObjectiveIconsMap::Init();
        GoalTemplates::RegisterAll();
    }

    ~GoalsFixture() override {
        if (::testing::Test::HasFailure())
            for (const auto& [level, text] : lines)
                if (level >= Engine::LogLevel::Warning) std::fprintf(stderr, "log: %s\n", text.c_str());
        ArcadeScreen::OpenMatchmaking = nullptr;
        if (canvasObject && canvasObject->IsAlive()) Engine::GameObject::DestroyImmediate(canvasObject);
        canvasObject = nullptr;
        GoalDataProvider::Reset();
        Engine::DateTime::SetNowOverride(std::nullopt);
        StateData::Init();
        StateData::AppData = {};
        Engine::Preferences::DeleteAll();
        server.reset();
    }

    // Starts the server (from `data` when given) and reads the app data and
    // the player from it, as the start-up does.
    void StartServer(std::vector<std::string> args = {}, const DataCopy* data = nullptr) {
        LocalServerOptions options;
        options.extraArgs = std::move(args);
        if (data) options.dataDir = data->Path();
        options.logFile = (std::filesystem::path(host.DataDir()) / "server.log").string();
        server = std::make_unique<LocalServerProcess>(options);
        api = std::make_shared<LocalServerApi>(*server);
        Services::ServiceLocator::Bind<Networking::INetworkApi>(std::static_pointer_cast<Networking::INetworkApi>(api));
        StateData::AppData = host.Run(api->ExecuteRequest(std::make_shared<Networking::Requests::GetAppDataRequest>()));
        host.Run(items->Init());
        host.Run(prizes->Init());
        StateData::SetLastUser(host.Run(api->ExecuteRequest(
            std::make_shared<Networking::Requests::GetUserRequest>(Networking::NWUserProjection::all))));
        bars.topBar->SetUserInfo(StateData::LastUser());
    }

    // Opens the goals screen as the bottom bar does and waits for its first load.
    ArcadeScreen* OpenGoals() {
        screens->Show(std::string(ArcadeScreen::TEMPLATE_KEY));
        EXPECT_TRUE(host.RunUntil([&] { return Arcade() && Arcade()->Initialized() && !Arcade()->IsUpdatingGoals(); }, 20));
        Seconds(0.2);
        return Arcade();
    }
    ArcadeScreen* Arcade() const { return dynamic_cast<ArcadeScreen*>(screens->ActiveScreen()); }

    int Sent(const std::string& what) const {
        return static_cast<int>(std::count(api->sent.begin(), api->sent.end(), what));
    }
    SimpleDialog* TopAlert() const { return dynamic_cast<SimpleDialog*>(dialogs->Top()); }
    std::string TopAlertTitle() const {
        auto* alert = TopAlert();
        return alert && alert->titleField ? alert->titleField->GetText() : std::string();
    }
    // Taps the alert's button with that label.
    bool TapAlertButton(const std::string& label) {
        Seconds(0.6);  // the alert's show transition
        auto* alert = TopAlert();
        if (!alert) return false;
        for (const auto& b : alert->Buttons())
            if (b && b->Label() == label) {
                Tap(b->GetGameObject());
                return true;
            }
        return false;
    }
    std::string EventsWritten() const {
        std::ifstream in(eventsFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool LoggedText(const std::string& needle) const { return CountLines(needle) > 0; }
    // With QUORVEL_GOALS_SHOTS set to a folder, saves the frame there (for a look, not a check).
    void Shot(const std::string& name) {
        const char* dir = std::getenv("QUORVEL_GOALS_SHOTS");
        if (!dir) return;
        Engine::Canvas::ForceUpdateCanvases();
        Frames(1);
        Engine::Renderer::SavePng((std::filesystem::path(dir) / (name + ".png")).string());
    }
};

}  // namespace GoalsTest
