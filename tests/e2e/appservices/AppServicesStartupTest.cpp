#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "app/ClientHost.h"
#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/push/LocalMessagingSdk.h"
#include "src/Games/Shared/GameRunner.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Navigation/ShellTransitionData.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Records/ActiveUsersCount.h"
#include "src/Shared/Networking/Records/NWFeedItems.h"
#include "src/Shared/Networking/Records/NWLeaderboard.h"
#include "src/Shared/PresentingServices/AppLovinAdService.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/DeepLinkService.h"
#include "src/Shared/Services/IAdService.h"
#include "src/Shared/Services/IItemService.h"
#include "src/Shared/Services/ILocalNotificationService.h"
#include "src/Shared/Services/IPrizeService.h"
#include "src/Shared/Services/Implementations/MatchupService.h"
#include "src/Shared/Services/Implementations/SharedValueService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Bars/NotificationBadge.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/AppSetupContext.h"
#include "src/Shell/ShellContext.h"
#include "support/LocalServerProcess.h"

using namespace Quorvel;
using Common::NavLocations;
using Common::StateData;
using Common::Services::ServiceLocator;
using Shell::AppSetupContext;

namespace {

struct Counts : Common::Services::INotificationObserver {
    int unclaimedGoals = -1;
    void NotificationsUpdated(const Common::Services::ClientNotificationList& list) override {
        unclaimedGoals = 0;
        for (const auto& n : list) {
            if (n->NotificationType == Common::Networking::ClientNotificationType::UnclaimedGoal)
                unclaimedGoals += n->Count;
        }
    }
};

std::filesystem::path SeedFolder() {
    return std::filesystem::temp_directory_path() / ("quorvel-appservices-" + std::to_string(::getpid()));
}

// The seeded world plus three challenges of the player and four special
// events: a copy of the seed folder whose player record has these sessions
// and whose shared values have these events. Two events are Adhoc ones whose
// prize waits (won, runner-up); the eliminated one and the mini one do not count.
std::string SeedWithChallenges() {
    namespace fs = std::filesystem;
    const fs::path dir = SeedFolder();
    fs::remove_all(dir);
    fs::copy(QUORVEL_LOCALSERVER_DATA_DIR, dir, fs::copy_options::recursive);
    std::ifstream in(dir / "player.json");
    std::stringstream text;
    text << in.rdbuf();
    boost::json::object player = boost::json::parse(text.str()).as_object();
    player["sessions"] = boost::json::parse(R"([
        {"id": "c1", "type": "challenge", "requiresAction": false, "status": "received", "game": "cg1",
         "gameType": "MagnetGame", "opponentUsername": "ada", "statusTs": "2026-01-01T10:00:00Z",
         "expiryTime": "2099-01-01T00:00:00Z", "roundNumber": 1},
        {"id": "c2", "type": "challenge", "requiresAction": false, "status": "playing", "game": "cg2",
         "gameType": "AsteroidGame", "opponentUsername": "bo", "statusTs": "2026-01-01T09:00:00Z",
         "gameUpdatedTs": "2026-01-01T09:00:00Z", "expiryTime": "2099-01-01T00:00:00Z", "roundNumber": 1},
        {"id": "c3", "type": "challenge", "requiresAction": true, "status": "playing", "game": "cg3",
         "gameType": "MagnetGame", "opponentUsername": "ada", "statusTs": "2026-01-01T08:00:00Z",
         "gameUpdatedTs": "2026-01-01T08:00:00Z", "expiryTime": "2099-01-01T00:00:00Z", "roundNumber": 2}])");
    std::ofstream(dir / "player.json") << boost::json::serialize(player);

    std::ifstream servicesIn(dir / "appservices.json");
    std::stringstream servicesText;
    servicesText << servicesIn.rdbuf();
    boost::json::object services = boost::json::parse(servicesText.str()).as_object();
    services["specialEvents"] = boost::json::parse(R"({
        "current": [{"id": "e1", "name": "Won", "type": "Adhoc", "userStatus": "won"}],
        "last": [{"id": "e2", "name": "Second", "type": "Adhoc", "userStatus": "runnerUp"},
                 {"id": "e3", "name": "Out", "type": "Adhoc", "userStatus": "eliminated"}],
        "next": [{"id": "e4", "name": "Mini", "type": "AdhocMini", "userStatus": "won"}]})");
    std::ofstream(dir / "appservices.json") << boost::json::serialize(services);
    return dir.string();
}

TestSupport::LocalServerOptions WithChallenges() {
    TestSupport::LocalServerOptions o;
    o.dataDir = SeedWithChallenges();
    // Room for a push note's link to arrive while the session starts.
    o.delay = {"/users/session_start=400"};
    return o;
}

struct ClientStartup : ::testing::Test {
    TestSupport::LocalServerProcess server;
    Engine::TestHost host;

    explicit ClientStartup(const TestSupport::LocalServerOptions& options) : server(options) {
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        Engine::EventSystem::Reset();
        ServiceLocator::Clear();
        StateData::DidBootstrapApp = false;
        StateData::ActiveGameData.reset();
        Games::Common::GameRunner::ActiveGameRunner().reset();
        Common::Navigator::Reset();
        Common::QuorvelClientInfo::Reset();
        Common::Config::ApplicationConfig::ResetForTests();
        Common::Config::ApplicationConfig::SetStackOverride(Common::Config::ServerConfig::LOCAL);
        ::setenv("QUORVEL_SERVER_HOST_URL", server.Host().c_str(), 1);
        App::ClientHost::RegisterScenes();
    }
    ~ClientStartup() override {
        ::unsetenv("QUORVEL_SERVER_HOST_URL");
        std::error_code ec;
        std::filesystem::remove_all(SeedFolder(), ec);
        Common::Config::ApplicationConfig::ResetForTests();
        Games::Common::GameRunner::ActiveGameRunner().reset();
        ServiceLocator::Clear();
        Engine::EventSystem::Reset();
    }
    // Runs the app's start-up until the shell is the active scene.
    std::string StartToShell() {
        Common::Config::ApplicationConfig::Init();
        AppSetupContext::RuntimeInitialization();
        Engine::SceneManager::LoadSceneAsync("AppEntry");
        host.RunUntil([] { return Engine::SceneManager::ActiveScene()->Name() == "Shell"; }, 60);
        host.RunFrames(3);
        return Engine::SceneManager::ActiveScene()->Name();
    }
};

struct LocalServerStartup : ClientStartup {
    LocalServerStartup() : ClientStartup(WithChallenges()) {}
};

}  // namespace

TEST_F(LocalServerStartup, TheAppServicesAreFedByTheLocalServer) {
    using namespace Common::Services;
    ASSERT_EQ(StartToShell(), "Shell");

    // Items: the seeded holdings joined with the app data's definitions; 7
    // loyalty points on top of 30 hundredths.
    auto items = ServiceLocator::Get<IItemService>();
    ASSERT_TRUE(items);
    ASSERT_TRUE(items->GetItem("BasicSpin"));
    EXPECT_EQ(items->GetItem("BasicSpin")->Quantity(), 3);
    EXPECT_EQ(items->GetItem("BasicSpin")->DisplayName(), "Basic Spin");
    ASSERT_TRUE(items->GetItem("LoyaltyPointParts"));
    EXPECT_EQ(items->GetItem("LoyaltyPointParts")->Quantity(), 730);
    EXPECT_EQ(items->GetItem("LoyaltyPointParts")->WholeQuantity(), 7);

    // Prizes: the app data's catalogue.
    auto prizes = ServiceLocator::Get<IPrizeService>();
    ASSERT_TRUE(prizes);
    EXPECT_EQ(prizes->GetPrizeTypeFor(Common::Networking::NWPrize(1, "MegaSpin")),
              Common::Networking::PrizeType::Item);
    EXPECT_EQ(prizes->GetInlineSpriteStringFor(Common::Networking::NWPrize(150, "XP")), "150");
    // The one prize with an icon: fetched from the server's media route and
    // painted into the first glyph of the atlas (its gold centre, its rim).
    EXPECT_EQ(prizes->GetInlineSpriteStringFor(Common::Networking::NWPrize(2, "MegaSpin")),
              "<sprite=\"DynamicIcons\" index=0>2");
    ASSERT_TRUE(prizes->GetSpriteFor("MegaSpin", false));
    const auto atlas = prizes->DynamicIcons();
    ASSERT_TRUE(atlas);
    const auto glyph = prizes->GetSpriteFor("MegaSpin", false)->TextureRect();
    const int gx = static_cast<int>(glyph.x), gy = static_cast<int>(glyph.y);
    EXPECT_EQ(atlas->GetTexture()->GetPixel(gx + 32, gy + 32), (Engine::Color32{255, 230, 90, 255}));
    EXPECT_EQ(atlas->GetTexture()->GetPixel(gx + 32, gy + 8), (Engine::Color32{255, 64, 200, 255}));
    EXPECT_EQ(atlas->GetTexture()->GetPixel(gx + 1, gy + 1).a, 0);

    // Client notifications: the player's record.
    Counts counts;
    ServiceLocator::Get<ILocalNotificationService>()->RegisterObserver(&counts);
    EXPECT_EQ(counts.unclaimedGoals, 2);
    ServiceLocator::Get<ILocalNotificationService>()->UnregisterObserver(&counts);

    // Shared values: the seeded leaderboard, feed and count.
    auto shared = ServiceLocator::Get<SharedValueService>();
    ASSERT_TRUE(shared);
    auto board = host.Run(shared->Get<Common::Networking::NWLeaderboard>(
        SharedValueKeys::LEADERBOARD_HIGHEST_BALANCE(), false));
    ASSERT_EQ(board.Top.Count(), 2u);
    EXPECT_EQ(board.Top[0].Username, "ada");
    EXPECT_EQ(board.UserRank, 1);  // the player is second (0-based)
    auto feed =
        host.Run(shared->Get<Common::Networking::NWFeedItems>(SharedValueKeys::FEED_WINNINGS(), false));
    EXPECT_EQ(feed.Items.Count(), 2u);
    auto active =
        host.Run(shared->Get<Common::Networking::ActiveUsersCount>(SharedValueKeys::ACTIVE_USERS(), false));
    EXPECT_EQ(active.Count, 1287);

    // Match-ups: the seeded challenges by row and opponent, older move first.
    auto matchups = ServiceLocator::Get<MatchupService>();
    ASSERT_TRUE(matchups);
    auto [yourMove, theirMove] = matchups->GetSessions(StateData::LastUser());
    ASSERT_EQ(yourMove.count("ada"), 1u);
    std::vector<std::string> ids;
    for (const auto& session : yourMove.at("ada")) ids.push_back(session.Id.value_or(""));
    EXPECT_EQ(ids, (std::vector<std::string>{"c3", "c1"}));
    ASSERT_EQ(theirMove.count("bo"), 1u);
    EXPECT_EQ(matchups->GetLocalizedStatus(*theirMove.at("bo").begin()).first.rfind("Sent ", 0), 0u);
}

TEST_F(LocalServerStartup, AMatchupLinkDuringStartUpOpensTheShellOnItsSession) {
    using namespace Common::Services;
    Common::Config::ApplicationConfig::Init();
    AppSetupContext::RuntimeInitialization();
    Engine::SceneManager::LoadSceneAsync("AppEntry");
    ASSERT_TRUE(host.RunUntil([] { return StateData::DidBootstrapApp; }, 10));
    auto links = ServiceLocator::Get<DeepLinkService>();
    ASSERT_TRUE(links);
    links->SendDeeplink(MatchupDeepLink{"c1", NotificationType::ChallengeReceived});
    host.RunUntil([] { return Engine::SceneManager::ActiveScene()->Name() == "Shell"; }, 60);
    ASSERT_EQ(Engine::SceneManager::ActiveScene()->Name(), "Shell");
    // The shell takes the record when it starts.
    auto shell = [] { return Engine::GameObject::FindObjectOfType<Shell::ShellContext>(); };
    ASSERT_TRUE(host.RunUntil([&] { return shell() && shell()->WatchdogRunning(); }, 5));
    auto data = shell()->TransitionData();
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->SessionToLoad);
    EXPECT_EQ(data->SessionToLoad->Id, "c1");
    EXPECT_EQ(data->SessionToLoad->OpponentUsername, "ada");
}

TEST_F(LocalServerStartup, TheEventsBadgeCountsThePrizesWaitingInTheServersEvents) {
    using namespace Common::Services;
    ASSERT_EQ(StartToShell(), "Shell");
    // A screen with the bottom bar, shown through the app's screen manager:
    // the bar counts its badges when such a screen shows.
    Engine::Templates::Register("BadgeProbeScreen", [](Engine::GameObject* parent) {
        auto* root = Engine::GameObject::Create<Engine::RectTransform>("BadgeProbeScreen", parent);
        root->GetTransformAs<Engine::RectTransform>()->Stretch();
        root->AddComponent<Common::Views::ScreenView<>>()->ShowBottomBar = true;
        return root;
    });
    auto screens = ServiceLocator::Get<Common::Views::ScreenManager>();
    ASSERT_TRUE(screens);
    screens->Show(std::string("BadgeProbeScreen"));
    auto bar = ServiceLocator::Get<IBarButtonBadges>();
    ASSERT_TRUE(bar);
    auto* events =
        dynamic_cast<Common::Views::Bars::NotificationBadge*>(bar->GetBarButtonBadge("EventsScreen"));
    ASSERT_NE(events, nullptr);
    host.RunUntil([events] { return events->IsShown(); }, 10);
    EXPECT_TRUE(events->IsShown());
    EXPECT_EQ(events->Text(), "2");
}

// A shipped stack other than LOCAL (STAGING, pointed at the local server)
// runs the real services: its configuration carries the ad network's key, so
// an ad load through the bound ad service reaches "loaded", and a
// ReceivedMetric push writes its line to analytics.jsonl in the data folder.
TEST_F(LocalServerStartup, AShippedStackRunsTheRealAdServiceAndTheAnalyticsFile) {
    using namespace Common::Services;
    namespace fs = std::filesystem;
    const fs::path data = SeedFolder().string() + "-data";
    fs::remove_all(data);
    fs::create_directories(data);
    ::setenv("QUORVEL_DATA_DIR", data.c_str(), 1);
    // Put back however the test ends.
    struct DataFolder {
        fs::path path;
        ~DataFolder() {
            ::unsetenv("QUORVEL_DATA_DIR");
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } folder{data};
    Common::Config::ApplicationConfig::SetStackOverride(Common::Config::ServerConfig::STAGING);
    std::vector<std::string> errors;
    auto listener = Engine::Log::AddListener([&](const Engine::LogEntry& e) {
        if (e.level >= Engine::LogLevel::Error) errors.emplace_back(e.text);
    });
    Common::Config::ApplicationConfig::Init();
    ASSERT_FALSE(Common::Config::ApplicationConfig::Instance()->Data()->FakeServer);
    AppSetupContext::RuntimeInitialization();
    Engine::SceneManager::LoadSceneAsync("AppEntry");
    std::shared_ptr<AppLovinAdService> ad;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            auto bound = ServiceLocator::Get<IAdService>();
            ad = std::dynamic_pointer_cast<AppLovinAdService>(bound);
            return bound && ad && ad->SdkInitialized();
        },
        30))
        << "the real ad service is bound and its network started";
    EXPECT_TRUE(host.Run(ad->LoadInterstitialInBackground(AdSlots::PostGame), 5));
    EXPECT_TRUE(host.RunUntil([&] { return ad->IsAdLoaded(); }, 5));

    Platform::PushMessage note;
    note.data = {{"class", "ReceivedMetric"}, {"type", "DailyGoals"}, {"id", "n1"}};
    Platform::LocalMessagingSdk::Shared()->Inject(note);
    const fs::path analytics = data / Platform::JsonLinesAnalytics::FileName;
    std::string lines;
    EXPECT_TRUE(host.RunUntil(
        [&] {
            std::ifstream in(analytics);
            std::stringstream text;
            text << in.rdbuf();
            lines = text.str();
            return lines.find("push_note_total") != std::string::npos;
        },
        10));
    EXPECT_NE(lines.find("\"eventId\":\"DailyGoals\""), std::string::npos) << lines;
    for (const auto& e : errors) EXPECT_EQ(e.find("AdSdkKey"), std::string::npos) << e;
    listener.Reset();
}

namespace {

// The moment of the start-up at which a push note for the player's turn in a
// seeded challenge reaches the messaging layer.
struct PushMoment {
    const char* name;
    // Checked once a frame from the start; the note is injected on the first
    // frame it holds. Null: before the entry scene loads at all.
    std::function<bool()> reached;
    // The session start's record holds no sessions (the server drops them),
    // so only a later read of the player's record names the note's session.
    bool sessionUnknownAtStart = false;
};

std::ostream& operator<<(std::ostream& out, const PushMoment& m) {
    return out << m.name;
}

struct StartUpPush : ClientStartup, ::testing::WithParamInterface<PushMoment> {
    StartUpPush() : ClientStartup(ServerFor(GetParam())) { App::ClientHost::RegisterGameScene(); }
    static TestSupport::LocalServerOptions ServerFor(const PushMoment& moment) {
        TestSupport::LocalServerOptions o;
        if (moment.sessionUnknownAtStart)
            o.extraArgs = {"--garble", "/users/session_start=missing:sessions", "--garble",
                           "/users=missing:sessions,3"};
        return o;
    }
};

bool ShellRuns() {
    auto* shell = Engine::GameObject::FindObjectOfType<Shell::ShellContext>();
    return shell && shell->WatchdogRunning();
}

}  // namespace

// Whenever the note comes, it opens its match, once: kept by the start-up,
// or by the hand-over while a scene loads, or routed by the running shell.
TEST_P(StartUpPush, ANoteForThePlayersTurnOpensItsMatchOnce) {
    const std::string session = "challenge-marlow-2";
    auto inject = [&] {
        Platform::PushMessage note;
        note.data = {{"class", "AsyncGame"}, {"type", "YourTurn"}, {"sessionId", session}};
        note.notificationOpened = true;
        Platform::LocalMessagingSdk::Shared()->Inject(note);
    };
    const auto& moment = GetParam();
    Common::Config::ApplicationConfig::Init();
    AppSetupContext::RuntimeInitialization();
    if (!moment.reached) inject();
    Engine::SceneManager::LoadSceneAsync("AppEntry");
    bool injected = !moment.reached;
    std::set<std::uint64_t> matchesEntered;
    auto inMatch = [&] {
        if (!injected && moment.reached()) {
            inject();
            injected = true;
        }
        if (Common::Navigator::IsNavLocationGame(Common::Navigator::CurrentNavLocation()))
            matchesEntered.insert(Common::Navigator::SceneChanges());
        return !matchesEntered.empty();
    };
    // Frame by frame, so the moment is met on the frame it first holds.
    for (int i = 0; i < 20 * 60 && !inMatch(); ++i) host.RunFrames(1);
    ASSERT_TRUE(injected) << "the start-up never reached the moment";
    ASSERT_FALSE(matchesEntered.empty()) << "the note's match never opened";
    ASSERT_TRUE(StateData::ActiveGameData);
    EXPECT_EQ(StateData::ActiveGameData->SessionId, session);
    // Settled: no second entry of the same note.
    for (int i = 0; i < 5 * 60; ++i) {
        host.RunFrames(1);
        inMatch();
    }
    EXPECT_EQ(matchesEntered.size(), 1u);
    EXPECT_EQ(Engine::SceneManager::ActiveScene()->Name(), "Game");
}

INSTANTIATE_TEST_SUITE_P(
    EveryMomentOfTheStartUp, StartUpPush,
    ::testing::Values(PushMoment{"BeforeTheEntryScene", nullptr},
                      PushMoment{"OnceBootstrapped", [] { return StateData::DidBootstrapApp; }},
                      PushMoment{"WhileTheStartUpHandsOver",
                                 [] {
                                     auto links = ServiceLocator::Get<Common::Services::DeepLinkService>();
                                     return links && links->HandingOver();
                                 }},
                      PushMoment{"WhenTheShellSceneIsActive",
                                 [] { return Engine::SceneManager::ActiveScene()->Name() == "Shell"; }},
                      PushMoment{"OnceTheShellRuns", ShellRuns},
                      PushMoment{"BeforeTheEntrySceneForASessionTheStartDoesNotKnow", nullptr, true},
                      PushMoment{"OnceBootstrappedForASessionTheStartDoesNotKnow",
                                 [] { return StateData::DidBootstrapApp; }, true}),
    [](const ::testing::TestParamInfo<PushMoment>& info) { return std::string(info.param.name); });
