/*
 * Runs the app's whole start-up in process against a fake HTTP server and checks which scene,
 * alert or error page it ends on. Each test first sets the server's replies by path, then loads
 * the AppEntry scene and steps the host's frames until a condition holds. The HTTP requests are
 * answered on other threads, so replies and request counts sit behind a mutex, and those counts
 * show how often the app asked. The app keeps much of its state in statics, which the fixture sets
 * before a test and clears after it. A test that starts the app more than once must call Restart
 * between the runs.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <boost/json.hpp>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <typeindex>

#include "app/ClientHost.h"
#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/io/Preferences.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "src/Games/Shared/GameRunner.h"
#include "src/Shared/Analytics/MetaDataService.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Navigation/ShellTransitionData.h"
#include "src/Shared/Networking/IAuthService.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/MockData/ClientOnlyApi.h"
#include "src/Shared/Networking/MockData/MockDataService.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/PresentingServices/AppStoreReviewService.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BackButtonService.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/DeepLinkService.h"
#include "src/Shared/Services/IAdService.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/IEventDispatchService.h"
#include "src/Shared/Services/IItemService.h"
#include "src/Shared/Services/ILocalNotificationService.h"
#include "src/Shared/Services/IMetricService.h"
#include "src/Shared/Services/IPrizeService.h"
#include "src/Shared/Services/IProgressTrackerService.h"
#include "src/Shared/Services/IPushNoteService.h"
#include "src/Shared/Services/IReferralLinkService.h"
#include "src/Shared/Services/IScopedExecutionService.h"
#include "src/Shared/Services/ITimeService.h"
#include "src/Shared/Services/Implementations/MatchupService.h"
#include "src/Shared/Services/Implementations/SharedValueService.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Services/ObjectiveIconsMap.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Dialogs/SimpleDialog.h"
#include "src/Shared/Views/Screens/LoadingScreen.h"
#include "src/Shell/AppSetupContext.h"
#include "src/Shell/ErrorPageContext.h"
#include "support/AppState.h"
#include "tools/localserver/ConnectionDropper.h"

using namespace Quorvel;
using Common::NavLocations;
using Common::StateData;
using Common::Services::ServiceLocator;
using Shell::AppSetupContext;

namespace {

// A stand-in for the game server: each path answers from a table the test sets.
class FakeGameServer {
public:
    using Handler = std::function<std::pair<int, std::string>()>;
    // Routes are registered before the socket is bound, and the constructor returns once the
    // server is running, so a test can send a request straight away. The port is picked by the
    // system, so Host() is meaningful after the bind. Paths given no reply here, such as /v1/users
    // and /v1/users/session_start, answer 404 until the test sets them.
    FakeGameServer() {
        for (const char* p : {"/v1/startup", "/v1/users/session_start", "/v1/users/session_finish",
                              "/v1/games/cancel_request_level", "/v1/users/register"}) {
            // The path is copied into the closure because it is the key under which Answer looks
            // up the reply and counts the request.
            server_.Post(p, [this, path = std::string(p)](const httplib::Request& q, httplib::Response& r) {
                Answer(path, q, r);
            });
        }
        for (const char* p :
             {"/v1/users", "/v1/config/towerdata", "/v1/config/appData", "/v1/config/charitydata"}) {
            server_.Get(p, [this, path = std::string(p)](const httplib::Request& q, httplib::Response& r) {
                Answer(path, q, r);
            });
        }
        // The code at the end of the path is matched but not kept: look-ups of CODE1 and CODE2
        // share one reply and one count, under the path without the code.
        server_.Get(R"(/v1/special_events/invite_only/(\w+))",
                    [this](const httplib::Request& q, httplib::Response& r) {
                        Answer("/v1/special_events/invite_only", q, r);
                    });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until the server is stopped, so it needs a thread of its own.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Set("/v1/startup", 200, R"({"data":{"tosLink":"https://example.org/tos"}})");
        for (const char* p : {"/v1/config/towerdata", "/v1/config/appData", "/v1/config/charitydata",
                              "/v1/users/session_finish"}) {
            Set(p, 200, R"({"data":{}})");
        }
    }
    // Stopping makes listen_after_bind return, and that lets the join finish. The join has to come
    // before the members go, because the thread uses server_.
    ~FakeGameServer() {
        server_.stop();
        thread_.join();
    }
    // Replaces whatever the path answered before, a sequence included, and may be called while the
    // server runs. The count of the path is left alone, so a test that sets replies repeatedly has
    // to compare counts before and after.
    void Set(const std::string& path, int status, std::string body) {
        std::lock_guard lock(mutex_);
        handlers_[path] = [status, body] { return std::make_pair(status, body); };
    }
    // Answers in turn; the last one stays.
    void SetSequence(const std::string& path, std::vector<std::pair<int, std::string>> replies) {
        std::lock_guard lock(mutex_);
        // The position is shared through a pointer because the closure's call operator is const,
        // and copies of the std::function have to advance together. A new SetSequence on the same
        // path starts again from the first reply.
        auto next = std::make_shared<std::size_t>(0);
        handlers_[path] = [replies = std::move(replies), next] {
            // With the replies {waiting, idle}, the first request takes index 0, the second index
            // 1 and the third min(2, 1) = 1, so idle repeats. The list needs at least one reply,
            // since the last one is what stays.
            auto reply = replies[std::min(*next, replies.size() - 1)];
            // No lock is taken here: Answer calls the handler while it holds mutex_.
            ++*next;
            return reply;
        };
    }
    // A path not requested so far gives 0. The subscript inserts that entry, which is why the
    // method is not const.
    int Count(const std::string& path) {
        std::lock_guard lock(mutex_);
        return counts_[path];
    }
    std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    // A reply of status 0 closes the connection without an answer, as a
    // server that went away would.
    void Answer(const std::string& path, const httplib::Request& q, httplib::Response& r) {
        // The reply for a path without a handler. It is a well-formed error record, so the client
        // sees a server that refused and not a broken answer.
        std::pair<int, std::string> reply{404, R"({"error":{"code":22,"msg":"no such path"}})"};
        {
            // The request is counted and its reply picked under one lock, so count and sequence
            // stay in step. The lock is gone before the response is written.
            std::lock_guard lock(mutex_);
            ++counts_[path];
            if (auto it = handlers_.find(path); it != handlers_.end()) reply = it->second();
        }
        if (reply.first == 0) LocalServer::ConnectionDropper::Drop(q);
        // After a drop the response object still gets a valid HTTP status, because 0 is this
        // class's own mark and not a status code.
        r.status = reply.first == 0 ? 500 : reply.first;
        r.set_content(reply.second, "application/json");
    }
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Guards handlers_ and counts_, which the test's thread and the server's threads both use.
    std::mutex mutex_;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, int> counts_;
};

// Builds the user record that /v1/users and the session start answer with. The queue status goes
// into inviteData, while the play status belongs to a single live session s1 of game g1.
// UserJson("playing") gives an empty sessions list, and UserJson("playing", "confirmed") gives one
// session whose status is confirmed. The values are pasted in unescaped, so they must not contain
// quotes or backslashes.
std::string UserJson(const std::string& queueStatus, const std::string& playStatus = {},
                     const std::string& gameType = "MagnetGame") {
    std::string sessions = "[]";
    if (!playStatus.empty()) {
        sessions = R"([{"id":"s1","type":"live","isLive":true,"status":")" + playStatus +
                   R"(","game":"g1","gameType":")" + gameType + R"("}])";
    }
    return R"({"data":{"username":"ann","rank":3,"xp":10,"currentRankXp":0,"nextRankXp":100,"inviteData":{"status":")" +
           queueStatus + R"("},"sessions":)" + sessions + "}}";
}

// Members are destroyed in reverse order, after the destructor's body has run: the log handle goes
// before the lines its listener writes to, the host before the server, and the state guard last.
struct StartupFixture : ::testing::Test {
    TestSupport::AppStateGuard appState;
    // The server outlives the host: the host's shutdown closes the client's
    // kept-alive connections, so the server stops at once instead of
    // waiting out their time-out.
    FakeGameServer server;
    Engine::TestHost host;
    std::vector<std::pair<Engine::LogLevel, std::string>> lines;
    Engine::LogListenerHandle sub;
    std::string previousHost;

    StartupFixture() {
        Engine::Log::SetEchoToStderr(false);
        // The listener collects log lines of every level it is handed, for Logged and for the
        // tests that look through the lines themselves. They pile up over the whole test, as
        // Restart does not clear them.
        sub = Engine::Log::AddListener(
            [this](const Engine::LogEntry& e) { lines.emplace_back(e.level, std::string(e.text)); });
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        TestSupport::ResetAppState();
        // The server member is already listening when this body runs, so its port is known and can
        // be handed to the app through the environment.
        Common::Config::ApplicationConfig::SetStackOverride(Common::Config::ServerConfig::LOCAL);
        ::setenv("QUORVEL_SERVER_HOST_URL", server.Host().c_str(), 1);
        // A fixed seed makes the jitter repeat from run to run. The generator lives in the closure
        // and advances with each call; the upper bound of the distribution is inclusive, so max -
        // 1 keeps the result below max.
        std::mt19937 seeded(7);
        AppSetupContext::RandomJitter = [seeded](int max) mutable {
            return std::uniform_int_distribution<int>(0, max - 1)(seeded);
        };
        App::ClientHost::RegisterScenes();
    }
    ~StartupFixture() override {
        // Both hooks are statics that outlive the test. RetryWait may hold a closure that refers
        // to a local of the test body, which is gone by now, so it must not stay set.
        AppSetupContext::RandomJitter = nullptr;
        AppSetupContext::RetryWait = nullptr;
        ::unsetenv("QUORVEL_SERVER_HOST_URL");
        Common::Config::ApplicationConfig::ResetForTests();
        Games::Common::GameRunner::ActiveGameRunner().reset();
        ServiceLocator::Clear();
        Engine::EventSystem::Reset();
        Engine::Log::SetEchoToStderr(true);
    }

    // Starts the app as the executable does and runs until a first scene is
    // active; with `closeAlerts` a player closes every alert that shows.
    std::string Start(bool closeAlerts = false) {
        // The order is the configuration, then the engine's start-up hooks, then the scene. The
        // result of RunUntil is not checked: if the limit of 60 runs out, the name of whatever
        // scene is active comes back and the caller's comparison fails with it.
        Common::Config::ApplicationConfig::Init();
        AppSetupContext::RuntimeInitialization();
        Engine::SceneManager::LoadSceneAsync("AppEntry");
        host.RunUntil(
            [closeAlerts] {
                if (closeAlerts) {
                    // This runs at each check of the condition, so a second alert that appears
                    // after the first was closed is closed as well.
                    if (auto* alert = Engine::GameObject::FindObjectOfType<Common::Views::SimpleDialog>())
                        alert->DismissWithButton(0);
                }
                // For most screens it is enough that the navigator has a location. None and
                // LandingPage do not count by themselves: there the run goes on until the
                // LandingPage scene is the active one.
                auto loc = Common::Navigator::CurrentNavLocation();
                return loc != NavLocations::None && loc != NavLocations::LandingPage
                           ? true
                           : Engine::SceneManager::ActiveScene()->Name() == "LandingPage";
            },
            60);
        // The condition may have been met by the location alone, so a few more frames pass before
        // the active scene's name is read.
        host.RunFrames(3);
        return Engine::SceneManager::ActiveScene()->Name();
    }
    // Back to a fresh process for the next run of the start-up.
    void Restart() {
        // The engine is shut down before the services are cleared, and everything the constructor
        // registered with it is set up again after Init. The fake server, its replies and counts,
        // the environment variable and the log lines carry over to the next run.
        Engine::Runtime::Shutdown();
        ServiceLocator::Clear();
        Engine::Runtime::Init({.virtualClock = true});
        TestSupport::ResetAppState();
        Common::Config::ApplicationConfig::SetStackOverride(Common::Config::ServerConfig::LOCAL);
        App::ClientHost::RegisterScenes();
    }
    bool Logged(Engine::LogLevel level, const std::string& start) const {
        for (auto& [l, t] : lines) {
            // rfind with position 0 can match at the start only, so this is a prefix test that
            // does not search the rest of the line.
            if (l == level && t.rfind(start, 0) == 0) return true;
        }
        return false;
    }
    // Gives an empty string when there is no error page or it has no text field, so a comparison
    // fails with a readable message instead of reading through a null pointer.
    std::string ErrorText() {
        auto* page = Engine::GameObject::FindObjectOfType<Shell::ErrorPageContext>();
        return page && page->errorPageText ? page->errorPageText->GetText() : std::string();
    }
};

}  // namespace

// Walks through start-up outcomes by the reply to the session start, then to the user checks, then
// to the request to leave the match queue. The cases run in one test on one server, with a Restart
// after each.
TEST_F(StartupFixture, FirstSceneFollowsTheServersAnswers) {
    using Reply = std::pair<int, std::string>;
    // This is the only 401 among the replies, and the session_finish check below is tied to that
    // status.
    const Reply userNotFound{401, R"({"error":{"code":5,"msg":"User not found"}})"};
    const Reply failure{500, R"({"error":{"code":22,"msg":"boom"}})"};
    const Reply notQueued{400, R"({"error":{"code":16,"msg":"not queued"}})"};
    const Reply forbidden{403, R"({"error":{"code":22,"msg":"forbidden"}})"};
    const Reply idle{200, UserJson("playing")};
    const Reply inGame{200, UserJson("playing", "playing")};
    const Reply waiting{200, UserJson("playing", "waiting_opponent")};
    const Reply confirmed{200, UserJson("playing", "confirmed")};
    struct Case {
        const char* what;
        Reply sessionStart;
        std::vector<Reply> userChecks;  // "/users", in turn (the shell's own load fetches it once more)
        Reply cancel;                   // "/games/cancel_request_level"
        std::string scene;
        // Expected numbers for this case alone. userRequests leaves out the fetch the shell makes
        // when it loads: a confirmed match that cannot leave the queue has 2 here, but ends in the
        // Shell, so 3 requests are expected, answered confirmed, idle and idle.
        int userRequests, cancelRequests;
    };
    const Case cases[] = {
        {"no session", userNotFound, {idle}, idle, "LandingPage", 0, 0},
        {"wait-listed", {200, UserJson("waitlisted")}, {idle}, idle, "SignUpOrLogIn", 0, 0},
        {"queued", {200, UserJson("queued")}, {idle}, idle, "SignUpOrLogIn", 0, 0},
        {"temp-queued", {200, UserJson("temp-queued")}, {idle}, idle, "SignUpOrLogIn", 0, 0},
        {"admitted", {200, UserJson("admitted")}, {idle}, idle, "SignUpOrLogIn", 0, 0},
        {"no queue status", {200, UserJson("none")}, {idle}, idle, "LandingPage", 0, 0},
        {"playing, idle", idle, {idle}, idle, "Shell", 1, 0},
        {"playing, in a running game", idle, {inGame}, idle, "Game", 1, 0},
        // Once the queue is left the server reports no play: the home screen
        // has nothing pending to resolve.
        {"waiting for an opponent, the queue is left", idle, {waiting, idle}, idle, "Shell", 1, 1},
        {"confirmed match, the queue is left", idle, {confirmed, idle}, idle, "Shell", 1, 1},
        {"confirmed match, the queue cannot be left: retried until idle",
         idle,
         {confirmed, idle},
         notQueued,
         "Shell",
         2,
         1},
        {"waiting, the queue cannot be left: retried until the game runs",
         idle,
         {waiting, waiting, inGame},
         notQueued,
         "Game",
         3,
         1},
        {"session start fails: an alert, then the retries", failure, {idle}, idle, "Shell", 1, 0},
        {"session start forbidden: an alert, then the retries", forbidden, {idle}, idle, "Shell", 1, 0},
    };
    // The wait ends at once, so the cases with retries do not sit through the back-off. The hook
    // stays set across Restart, which leaves it alone.
    AppSetupContext::RetryWait = [](int) -> Engine::Task<void> { co_return; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeGameServer& s = server;
        s.Set("/v1/users/session_start", c.sessionStart.first, c.sessionStart.second);
        s.SetSequence("/v1/users", c.userChecks);
        s.Set("/v1/games/cancel_request_level", c.cancel.first, c.cancel.second);
        // Counts run on from case to case, so the starting values are taken after the replies are
        // set and before the app starts.
        const int users = s.Count("/v1/users"), cancels = s.Count("/v1/games/cancel_request_level");
        EXPECT_EQ(Start(/*closeAlerts=*/true), c.scene);
        // The shell's own fetch is added for cases that end there. Waiting for an opponent gives 1
        // + 1 = 2 requests, while the case that ends in the Game after three checks stays at 3.
        EXPECT_EQ(s.Count("/v1/users") - users, c.userRequests + (c.scene == "Shell" ? 1 : 0));
        EXPECT_EQ(s.Count("/v1/games/cancel_request_level") - cancels, c.cancelRequests);
        if (c.scene == "Game") {
            ASSERT_TRUE(StateData::ActiveGameData);
            EXPECT_EQ(StateData::ActiveGameData->SessionId, std::optional<std::string>("s1"));
            EXPECT_TRUE(Games::Common::GameRunner::ActiveGameRunner());
        }
        if (c.sessionStart.first == 401) {
            // This is a total and not a difference. It holds because the one case with a 401 is
            // the first row, so no earlier case can have added to it.
            EXPECT_EQ(s.Count("/v1/users/session_finish"), 1);
        }
        Restart();
    }
}

// Binds the services twice, with FakeServer off and on, and compares the concrete type behind each
// binding. A new binding has to be added to the list below, and the expected count of 25 raised
// with it.
TEST_F(StartupFixture, FakeServerSwapsOnlyTheThreeFakeBindings) {
    using namespace Common::Services;
    using Common::Networking::INetworkApi;
    using Common::Networking::MockData::ClientOnlyApi;
    using Common::Networking::MockData::MockDataService;
    Common::Config::ApplicationConfig::Init();
    Common::Config::ApplicationConfig::Instance()->LoadCurrentData();
    // Every binding of the table, by the type it is bound under.
    auto resolved = [](bool fake) {
        ServiceLocator::Clear();
        AppSetupContext setup;
        // The configuration is copied, so turning FakeServer on does not reach the shared
        // instance.
        Common::ApplicationConfigData config = *Common::Config::ApplicationConfig::Instance()->Data();
        config.FakeServer = fake;
        setup.BindServices(config);
        std::vector<std::pair<std::string, std::type_index>> types;
        auto add = [&types](const char* name, auto service) {
            // In a lambda an ASSERT returns from the lambda only. A missing service therefore
            // leaves its entry out, and the size checks further down stop the test.
            ASSERT_TRUE(service) << name;
            // typeid of the dereferenced service gives the type of the actual object when the
            // interface is polymorphic, so two implementations of one interface compare as
            // different. The type_index stays valid after the service is destroyed.
            types.emplace_back(name, std::type_index(typeid(*service)));
        };
        add("IAuthService", ServiceLocator::Get<IAuthService>());
        add("IAdService", ServiceLocator::Get<IAdService>());
        add("IMetricService", ServiceLocator::Get<IMetricService>());
        add("MetaDataService", ServiceLocator::Get<Common::Analytics::MetaDataService>());
        add("MockDataService", ServiceLocator::Get<MockDataService>());
        add("INetworkApi", ServiceLocator::Get<INetworkApi>());
        add("IScopedExecutionService", ServiceLocator::Get<IScopedExecutionService>());
        add("ClientOnlyApi", ServiceLocator::Get<ClientOnlyApi>());
        add("IAssetService", ServiceLocator::Get<IAssetService>());
        add("ILocalNotificationService", ServiceLocator::Get<ILocalNotificationService>());
        add("DeepLinkService", ServiceLocator::Get<DeepLinkService>());
        add("IEventDispatchService", ServiceLocator::Get<IEventDispatchService>());
        add("IPushNoteService", ServiceLocator::Get<IPushNoteService>());
        add("BackButtonService", ServiceLocator::Get<BackButtonService>());
        add("ITimeService", ServiceLocator::Get<ITimeService>());
        add("MatchupService", ServiceLocator::Get<MatchupService>());
        add("IReferralLinkService", ServiceLocator::Get<IReferralLinkService>());
        add("AppStoreReviewService", ServiceLocator::Get<AppStoreReviewService>());
        add("BottomBarService", ServiceLocator::Get<BottomBarService>());
        add("CurrencyService", ServiceLocator::Get<CurrencyService>());
        add("IPrizeService", ServiceLocator::Get<IPrizeService>());
        add("SharedValueService", ServiceLocator::Get<SharedValueService>());
        add("SpecialEventsService", ServiceLocator::Get<SpecialEventsService>());
        add("IProgressTrackerService", ServiceLocator::Get<IProgressTrackerService>());
        add("IItemService", ServiceLocator::Get<IItemService>());
        ServiceLocator::Clear();
        return types;
    };
    auto normal = resolved(false);
    auto fake = resolved(true);
    // Both lists are filled in the same order, so index i is the same binding in each. The sizes
    // must be right before the loop indexes both lists by one counter.
    ASSERT_EQ(normal.size(), 25u);
    ASSERT_EQ(fake.size(), 25u);
    const std::set<std::string> swapped = {"IAuthService", "IAdService", "IMetricService"};
    for (std::size_t i = 0; i < normal.size(); ++i) {
        if (swapped.count(normal[i].first)) {
            EXPECT_NE(normal[i].second, fake[i].second) << normal[i].first;
        } else {
            EXPECT_EQ(normal[i].second, fake[i].second) << normal[i].first;
        }
    }
    // Index 0 is IAuthService, the first one added. The text of a type name depends on the
    // compiler, so the class name is searched for inside it rather than compared whole.
    EXPECT_NE(std::string(fake[0].second.name()).find("FakeAuthService"), std::string::npos);
    EXPECT_NE(std::string(normal[0].second.name()).find("CognitoAPI"), std::string::npos);
}

// Both cases send the same error body, so the status alone decides: 403 leads to the geo-fencing
// page and 500 to the network error text. The page's text is compared by its start.
TEST_F(StartupFixture, StartupFailuresMapToTheirErrors) {
    struct Case {
        int status;
        Common::ApplicationError error;
        std::string textStart;
    };
    const Case cases[] = {
        {403, Common::ApplicationError::GeoFencingViolation, Shell::ErrorPageContext::GEO_FENCING_TEXT},
        {500, Common::ApplicationError::TransientClient,
         "A network error has occured!\nHTTP code 500 InternalServerError"},
    };
    for (const auto& c : cases) {
        server.Set("/v1/startup", c.status, R"({"error":{"code":22,"msg":"boom"}})");
        EXPECT_EQ(Start(), "ErrorPage");
        EXPECT_EQ(StateData::ApplicationError, c.error);
        EXPECT_EQ(ErrorText().rfind(c.textStart, 0), 0u) << "[" << ErrorText() << "]";
        Restart();
    }
}

TEST_F(StartupFixture, NoAnswerFromTheServerShowsTheNetworkPage) {
    ::setenv("QUORVEL_SERVER_HOST_URL", "http://127.0.0.1:9", 1);
    EXPECT_EQ(Start(), "ErrorPage");
    EXPECT_EQ(StateData::ApplicationError, Common::ApplicationError::NetworkConnectionUnavailable);
    EXPECT_EQ(ErrorText(), Shell::ErrorPageContext::NETWORK_UNAVAILABLE_TEXT);
    EXPECT_TRUE(Logged(Engine::LogLevel::Error,
                       "[Quorvel.Common.AppSetupContext] Had a problem pinging the server on app startup: "));
    // The fast road to the error page leaves nothing behind to warn about
    // (no tween on a loading screen destroyed mid-fade); the warnings left are
    // the pipeline's note of its retry and the link handler's start-up note,
    // which is written at warning level on purpose.
    for (const auto& [level, text] : lines) {
        // The two expected lines are skipped by their text before the level is looked at. Any
        // other warning fails the test and is printed.
        if (text.rfind("[Quorvel.Common.Networking.QuorvelApi] Retrying request", 0) == 0) continue;
        if (text == "[Quorvel.Common.Services.SingularLinkHandlerService] DEBUG -- OnSingular Init") continue;
        EXPECT_NE(level, Engine::LogLevel::Warning) << text;
    }
}

TEST_F(StartupFixture, StartupAnswerWithoutTosLinkFallsBackToTheStoredCopy) {
    // Replaces the default reply, which has a tosLink, with one that succeeds but is empty. This
    // is the path of an incomplete answer, not of a failed request.
    server.Set("/v1/startup", 200, R"({"data":{}})");
    server.Set("/v1/users/session_start", 200, UserJson("playing"));
    server.Set("/v1/users", 200, UserJson("playing"));
    EXPECT_EQ(Start(), "Shell");
    // The start-up went on with the built-in copy and did not store the
    // server's record as the backup.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(host.DataDir()) / "AppStartupBackup.json"));
}

// The user stays in waiting_opponent and the queue cannot be left, so no check ever settles the
// state and the retries run out.
TEST_F(StartupFixture, UserStateRetriesWaitWithBackOffAndJitterAtMostTenTimes) {
    server.Set("/v1/users/session_start", 200, UserJson("playing"));
    server.Set("/v1/users", 200, UserJson("playing", "waiting_opponent"));
    server.Set("/v1/games/cancel_request_level", 500, R"({"error":{"code":22,"msg":"boom"}})");
    std::vector<int> waits;
    // Notes the length of each wait and finishes at once, so the whole back-off can be checked
    // without waiting through it. The vector is a local of the test; the fixture's destructor
    // drops this hook.
    AppSetupContext::RetryWait = [&waits](int ms) -> Engine::Task<void> {
        waits.push_back(ms);
        co_return;
    };
    EXPECT_EQ(Start(), "ErrorPage");
    ASSERT_EQ(waits.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        // The base grows by 400 ms a try and the jitter adds 0 to 99: the first wait lies in 0 to
        // 99, the second in 400 to 499 and the tenth in 3600 to 3699. The ceiling of 10000 is not
        // reached within ten tries.
        int base = std::min(i * 400, 10000);
        EXPECT_GE(waits[i], base) << i;
        EXPECT_LT(waits[i], base + 100) << i;
    }
    // One check inside the server-state check, then the ten retries.
    EXPECT_EQ(server.Count("/v1/users"), 11);
    EXPECT_EQ(StateData::ApplicationError, Common::ApplicationError::TransientClient);
}

// Registers AppEntry again with a setup that names a manager which does not exist, so the start-up
// fails while it bootstraps, before it sends a request. RuntimeInitialization is left out here.
TEST_F(StartupFixture, BootstrapFailureShowsItsAlertAndTheErrorPage) {
    Engine::SceneManager::Register("AppEntry", [](Engine::Scene&) {
        auto* go = Engine::GameObject::Create("AppEntryRoot");
        auto* setup = go->AddComponent<AppSetupContext>();
        setup->PersistentManagers.push_back("NoSuchManager");
    });
    Common::Config::ApplicationConfig::Init();
    Engine::SceneManager::LoadSceneAsync("AppEntry");
    // The alert shows at once; the error page clears it when it starts.
    ASSERT_TRUE(
        host.RunUntil([] { return Engine::GameObject::FindObjectOfType<Common::Views::SimpleDialog>(); }, 5));
    // The title is read before more frames run, since the dialog may be gone once the error page
    // is up.
    auto* dialog = Engine::GameObject::FindObjectOfType<Common::Views::SimpleDialog>();
    ASSERT_TRUE(dialog->titleField);
    EXPECT_EQ(dialog->titleField->GetText(), "Problem bootstrapping the app!");
    ASSERT_TRUE(host.RunUntil([] { return Engine::SceneManager::ActiveScene()->Name() == "ErrorPage"; }, 10));
    int errorLines = 0;
    for (auto& [l, t] : lines) {
        errorLines +=
            l == Engine::LogLevel::Error &&
            t.rfind("[Quorvel.Common.AppSetupContext] There was a problem bootstraping the application: ",
                    0) == 0;
    }
    // Exactly one line: the failure must be reported, but not again by a later stage.
    EXPECT_EQ(errorLines, 1);
    EXPECT_FALSE(StateData::DidBootstrapApp);
    EXPECT_EQ(StateData::ApplicationError, Common::ApplicationError::Unknown);
    // No startup request went out, so the failure came before the server was asked at all.
    EXPECT_EQ(server.Count("/v1/startup"), 0);
}

// No game is played here: UnloadGame is called straight from the shell, which is enough to go
// through the way back.
TEST_F(StartupFixture, LeavingAGameFetchesTheUserAndGoesBackToTheShell) {
    server.Set("/v1/users/session_start", 200, UserJson("playing"));
    server.Set("/v1/users", 200, UserJson("playing"));
    ASSERT_EQ(Start(), "Shell");
    int usersBefore = server.Count("/v1/users");
    auto shellData = std::make_shared<Shell::ShellTransitionData>();
    Common::Navigator::UnloadGame(shellData);
    // The shell's own load accounts for one of the two fetches. The wait is on the count because
    // the Shell scene is active from the beginning and would not show that anything happened.
    ASSERT_TRUE(host.RunUntil([&] { return server.Count("/v1/users") >= usersBefore + 2; }, 20));
    host.RunFrames(30);
    EXPECT_EQ(Engine::SceneManager::ActiveScene()->Name(), "Shell");
    EXPECT_FALSE(StateData::ActiveGameData);
}

// The code waits in the preferences under accessCode until a look-up succeeds. The first half
// checks that a found event uses it up, the second that an answer without an event does not.
TEST_F(StartupFixture, AJoinLinkInTheShellOpensItsEventOnceAndForgetsTheCode) {
    server.Set("/v1/users/session_start", 200, UserJson("playing"));
    server.Set("/v1/users", 200, UserJson("playing"));
    server.Set("/v1/special_events/invite_only", 200,
               R"({"data":{"id":"ev1","inviteCode":"CODE1","type":"tournament"}})");
    ASSERT_EQ(Start(), "Shell");
    Engine::Preferences::SetString("accessCode", "CODE1");
    // Run drives the frames until the task is done, so the count and the preference can be checked
    // right after it.
    host.Run(Common::Navigator::HandleEventJoinLink(), 20);
    EXPECT_EQ(server.Count("/v1/special_events/invite_only"), 1);
    EXPECT_FALSE(Engine::Preferences::HasKey("accessCode"));
    // An event id that comes back empty keeps the code for a later try.
    server.Set("/v1/special_events/invite_only", 200, R"({"data":{}})");
    Engine::Preferences::SetString("accessCode", "CODE2");
    host.Run(Common::Navigator::HandleEventJoinLink(), 20);
    EXPECT_TRUE(Engine::Preferences::HasKey("accessCode"));
}

// A burst of join links: the look-ups of one code are joined, one runs at
// a time, and the shell stays; the failures are not one per link.
TEST_F(StartupFixture, ABurstOfJoinLinksSendsOneLookUpAtATime) {
    // The user can enter the shell as normal, but the event look-up always fails. A failure keeps
    // the code, so later links have a reason to try again, and that is what could turn a burst
    // into a flood.
    server.Set("/v1/users/session_start", 200, UserJson("playing"));
    server.Set("/v1/users", 200, UserJson("playing"));
    server.Set("/v1/special_events/invite_only", 500, R"({"error":{"code":1,"msg":"down"}})");
    ASSERT_EQ(Start(), "Shell");
    // The counter belongs to the navigator and not to this test, so the checks use differences
    // from here on.
    const int before = Common::Navigator::JoinLinkLookUps();
    // 20,000 links of one code, a hundred a frame.
    const std::string link = "quorvel://join?passthrough=%7B%22accessCode%22%3A%22CODE1%22%7D";
    for (int frame = 0; frame < 200; ++frame) {
        for (int i = 0; i < 100; ++i) Engine::Application::SimulateDeepLink(link);
        host.RunFrames(1);
    }
    // Gives a look-up still under way, with its retries, time to finish before the counting.
    host.RunFor(5);
    // A failed look-up ends its run and a later link of the code starts the
    // next one: one after another, never together.
    const int sameCode = Common::Navigator::JoinLinkLookUps() - before;
    EXPECT_LE(sameCode, 5);
    // One look-up may send up to four requests as the client retries: with 5 look-ups at most 20
    // requests may arrive.
    EXPECT_LE(server.Count("/v1/special_events/invite_only"), sameCode * 4)
        << "each tries a few times at most";
    std::printf("20,000 links of one code: %d look-ups, %d requests\n", sameCode,
                server.Count("/v1/special_events/invite_only"));
    EXPECT_EQ(Engine::SceneManager::ActiveScene()->Name(), "Shell");
    EXPECT_TRUE(Engine::Preferences::HasKey("accessCode")) << "a failed look-up keeps the code";

    // Links of changing codes: one look-up at a time, each after the last.
    const int runningBefore = Common::Navigator::JoinLinkLookUps();
    for (int frame = 0; frame < 100; ++frame) {
        const std::string code = "CODE" + std::to_string(frame);
        Engine::Application::SimulateDeepLink("quorvel://join?passthrough=%7B%22accessCode%22%3A%22" + code +
                                              "%22%7D");
        host.RunFrames(1);
    }
    host.RunFor(5);
    const int lookUps = Common::Navigator::JoinLinkLookUps() - runningBefore;
    std::printf("100 links of changing codes: %d look-ups\n", lookUps);
    EXPECT_GE(lookUps, 1);
    // A code that arrives during a look-up may be replaced by a newer one before its turn comes,
    // so fewer look-ups than links is the expected result.
    EXPECT_LT(lookUps, 100) << "codes that came while a look-up ran are not all looked up";
}

// Start is not used, because the alert has to be inspected while it is open. The message carries
// markup of the kind the text component understands, to show that it comes out as plain
// characters.
TEST_F(StartupFixture, ServerTextInAStartupAlertShowsAsWritten) {
    const std::string message =
        R"(<color=#ff0000><size=150>Huge red text</size></color> and a <link="evil">tappable link</link>)";
    // Building the JSON from objects escapes the quotes inside the message, which would break a
    // pasted string.
    boost::json::object error{{"code", 22}, {"msg", message}};
    server.Set("/v1/users/session_start", 400, boost::json::serialize(boost::json::object{{"error", error}}));
    server.Set("/v1/users", 200, UserJson("playing"));
    Common::Config::ApplicationConfig::Init();
    AppSetupContext::RuntimeInitialization();
    Engine::SceneManager::LoadSceneAsync("AppEntry");
    ASSERT_TRUE(host.RunUntil(
        [] { return Engine::GameObject::FindObjectOfType<Common::Views::SimpleDialog>(); }, 20));
    auto* alert = Engine::GameObject::FindObjectOfType<Common::Views::SimpleDialog>();
    ASSERT_TRUE(alert->titleField && alert->bodyField);
    EXPECT_EQ(alert->titleField->GetText(), "NW error occured while retrieving user data.");
    // The body reads as the server wrote it, in the body's own style: no
    // colour, size or link of the server's.
    const std::string shown = Engine::RichText::StripTags(alert->bodyField->GetText());
    EXPECT_EQ(shown.rfind("HTTP Status: 400, Error Code: InternalError, Message: ", 0), 0u) << shown;
    // Checked first because the next line subtracts the sizes: with a shorter text the unsigned
    // result would wrap around.
    ASSERT_GE(shown.size(), message.size());
    EXPECT_EQ(shown.substr(shown.size() - message.size()), message) << shown;
    // The runs are the pieces the body was parsed into. A tag that had been obeyed would show up
    // here as a link, a size of its own or another colour, even though the stripped text looks
    // right.
    for (const auto& run : alert->bodyField->Runs()) {
        EXPECT_TRUE(run.link.empty()) << run.text;
        EXPECT_EQ(run.size, 0.0f) << run.text;
        EXPECT_EQ(run.color, alert->bodyField->GetColor()) << run.text;
    }
    // Closed, the start-up goes on with the user-state retries.
    EXPECT_EQ(server.Count("/v1/users"), 0);
    alert->DismissWithButton(0);
    EXPECT_TRUE(host.RunUntil([this] { return server.Count("/v1/users") >= 1; }, 20));
    EXPECT_TRUE(host.RunUntil([] { return Engine::SceneManager::ActiveScene()->Name() == "Shell"; }, 20));
}

// The session start's alert by how the request failed: a server that
// answered tells its status and code; one that could not be reached (the
// connection closed without an answer) has neither to tell.
struct StartupAlertCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // The status the fake server replies with; 0 makes it close the connection without an answer.
    int status;
    const char* title;
    // The body is compared by its start only, because the server's message may follow.
    const char* bodyStart;
};

// Adds the parameter to the fixture, so each row runs as a separate test with a fresh server and
// needs no Restart.
struct StartupAlert : StartupFixture, ::testing::WithParamInterface<StartupAlertCase> {};

TEST_P(StartupAlert, TellsWhatTheFailureHasToTell) {
    const auto& c = GetParam();
    server.Set("/v1/users/session_start", c.status, R"({"error":{"code":22,"msg":"refused"}})");
    server.Set("/v1/users", 200, UserJson("playing"));
    Common::Config::ApplicationConfig::Init();
    AppSetupContext::RuntimeInitialization();
    Engine::SceneManager::LoadSceneAsync("AppEntry");
    ASSERT_TRUE(host.RunUntil(
        [] { return Engine::GameObject::FindObjectOfType<Common::Views::SimpleDialog>(); }, 60));
    auto* alert = Engine::GameObject::FindObjectOfType<Common::Views::SimpleDialog>();
    ASSERT_TRUE(alert->titleField && alert->bodyField);
    EXPECT_EQ(alert->titleField->GetText(), c.title);
    const std::string shown = Engine::RichText::StripTags(alert->bodyField->GetText());
    EXPECT_EQ(shown.rfind(c.bodyStart, 0), 0u) << shown;
    // A dropped connection has no status, and the 0 that stands for it in the table must not turn
    // up in the text a player reads.
    EXPECT_EQ(shown.find("Status: 0"), std::string::npos) << shown;
    EXPECT_FALSE(shown.empty());
    // At least one, not exactly one, because the client may repeat a request that failed.
    EXPECT_GE(server.Count("/v1/users/session_start"), 1);
    alert->DismissWithButton(0);
    EXPECT_TRUE(host.RunUntil([this] { return server.Count("/v1/users") >= 1; }, 30))
        << "closed, the start-up goes on with the user-state retries";
}

// The names from the table give tests such as
// Table/StartupAlert.TellsWhatTheFailureHasToTell/Unreachable, so a single row can be picked with
// a filter.
INSTANTIATE_TEST_SUITE_P(
    Table, StartupAlert,
    ::testing::Values(StartupAlertCase{"Unreachable", 0, "Network Error", "Network unavailable."},
                      StartupAlertCase{"Refused", 400, "NW error occured while retrieving user data.",
                                       "HTTP Status: 400, Error Code: InternalError, Message: "}),
    [](const auto& info) { return std::string(info.param.name); });

// A server message of any length reaches the alert cut to a message's
// length before anything lays it out: the frames from the request to the
// shown alert measure a bounded amount of text (counted in bytes, not in
// time: the frame's time is the benchmark's to show).
TEST_F(StartupFixture, ATenMegabyteServerMessageIsCutBeforeTheAlertLaysItOut) {
    // 10 shifted left by 20 is 10,485,760 bytes.
    const std::string message(10u << 20, 'W');  // one word: nowhere to wrap
    boost::json::object error{{"code", 22}, {"msg", message}};
    server.Set("/v1/users/session_start", 400, boost::json::serialize(boost::json::object{{"error", error}}));
    server.Set("/v1/users", 200, UserJson("playing"));
    Common::Config::ApplicationConfig::Init();
    AppSetupContext::RuntimeInitialization();
    Engine::SceneManager::LoadSceneAsync("AppEntry");
    // MeasuredBytes is a running total, so its value before the first frame is the starting point.
    // The text measured between two checks is the difference, and worst keeps the largest one.
    std::uint64_t last = Engine::Font::MeasuredBytes(), worst = 0;
    auto frame = [&] {
        const auto now = Engine::Font::MeasuredBytes();
        worst = std::max(worst, now - last);
        last = now;
    };
    ASSERT_TRUE(host.RunUntil(
        [&] {
            // Called inside the condition so that the steps before the alert appears are measured
            // too, with the one that brings it up.
            frame();
            return Engine::GameObject::FindObjectOfType<Common::Views::SimpleDialog>() != nullptr;
        },
        20));
    // Layout may still go on after the alert is first found, so ten more frames are measured one
    // by one.
    for (int i = 0; i < 10; ++i) {
        host.RunFrames(1);
        frame();
    }
    auto* alert = Engine::GameObject::FindObjectOfType<Common::Views::SimpleDialog>();
    ASSERT_TRUE(alert && alert->bodyField);
    const std::string shown = Engine::RichText::StripTags(alert->bodyField->GetText());
    EXPECT_EQ(shown.rfind("HTTP Status: 400, Error Code: InternalError, Message: ", 0), 0u)
        << shown.substr(0, 80);
    EXPECT_NE(shown.find("WWWWWWWW"), std::string::npos);
    // The ellipsis takes three bytes in UTF-8, so the last four bytes are one W and the ellipsis:
    // the cut falls inside the message and is marked.
    EXPECT_EQ(shown.substr(shown.size() - 4), "W\u2026");
    EXPECT_LE(shown.size(), 1000u);
    // The limit is 262,144 bytes, a fortieth of the message. One pass over the uncut text would go
    // far beyond it.
    EXPECT_LT(worst, 256u * 1024) << "bytes measured in the busiest frame";
    std::printf("the busiest frame measured %llu bytes of text\n", static_cast<unsigned long long>(worst));
    // Closed, the start-up goes on.
    alert->DismissWithButton(0);
    EXPECT_TRUE(host.RunUntil([] { return Engine::SceneManager::ActiveScene()->Name() == "Shell"; }, 20));
}

TEST_F(StartupFixture, AStackWithoutItsServerEndsOnTheNetworkPage) {
    // The shipped settings of a stack whose host is a placeholder.
    Common::Config::ApplicationConfig::SetStackOverride(Common::Config::ServerConfig::PRODUCTION);
    ::unsetenv("QUORVEL_SERVER_HOST_URL");
    EXPECT_EQ(Start(), "ErrorPage");
    // Sets this apart from a failed bootstrap, which also ends on the error page but leaves the
    // flag false.
    EXPECT_TRUE(StateData::DidBootstrapApp) << "the stack's configuration was found";
    EXPECT_EQ(StateData::ApplicationError, Common::ApplicationError::NetworkConnectionUnavailable);
    EXPECT_EQ(ErrorText(), Shell::ErrorPageContext::NETWORK_UNAVAILABLE_TEXT);
}

// RuntimeInitialization installs the IsMatchRunning hook, so it is checked for being set before it
// is called. The answer has to follow the runner's life: false before Create, true after it, false
// again after Leave.
TEST_F(StartupFixture, TheLoadingScreenKnowsWhenAMatchRuns) {
    AppSetupContext::RuntimeInitialization();
    ASSERT_TRUE(Common::Views::LoadingScreen::IsMatchRunning);
    EXPECT_FALSE(Common::Views::LoadingScreen::IsMatchRunning());
    // The game data is put in place before the runner is created, as a running match has both.
    StateData::ActiveGameData = std::make_shared<Common::Networking::ActiveGameData>();
    auto runner = Games::Common::GameRunner::Create();
    EXPECT_TRUE(Common::Views::LoadingScreen::IsMatchRunning()) << "from the match's start";
    runner->Leave();
    EXPECT_FALSE(Common::Views::LoadingScreen::IsMatchRunning()) << "until it is left";
}

// The instance is cleared first, so a non-null one afterwards can only come from
// RuntimeInitialization. It is cleared again at the end, because it is a static that would carry
// over to the next test.
TEST_F(StartupFixture, TheEngineStartLoadsTheObjectiveIcons) {
    Common::Services::ObjectiveIconsMap::SetInstance(nullptr);
    AppSetupContext::RuntimeInitialization();
    ASSERT_NE(Common::Services::ObjectiveIconsMap::Instance(), nullptr);
    EXPECT_NE(Common::Services::ObjectiveIconsMap::Instance()->DefaultCurrencySprite, nullptr);
    Common::Services::ObjectiveIconsMap::SetInstance(nullptr);
}
