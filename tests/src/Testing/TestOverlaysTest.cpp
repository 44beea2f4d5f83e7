// The test overlays: the feature overlays' developer requests against the
// local server over real HTTP (the goal progress arithmetic, one request at a
// time), the template asset's duplicate keys, the registry, the gated loader
// and the menu builder; and a developer request refused before it is sent on
// the production stack.

#include <gtest/gtest.h>
#include <httplib.h>

#include <boost/json.hpp>
#include <filesystem>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Components/Buttons/LabelButton.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Networking/NWTestNoData.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Records/NWBasicRequestLevel.h"
#include "src/Shared/Networking/Records/NWSetBotDisabledState.h"
#include "src/Shared/Networking/Records/NWSetProgressTrackerProgress.h"
#include "src/Shared/Networking/Records/NWSetUserBalance.h"
#include "src/Shared/Networking/Records/NWSetUserXp.h"
#include "src/Shared/Networking/Requests/DeveloperEndpointException.h"
#include "src/Shared/Networking/Requests/GameDisableBotRequest.h"
#include "src/Shared/Networking/Requests/MatchRequestLevelsRequest.h"
#include "src/Shared/Networking/Requests/RequestEnvironment.h"
#include "src/Shared/Networking/Requests/RollbackProgressTrackerTimestampsRequest.h"
#include "src/Shared/Networking/Requests/SetBalanceRequest.h"
#include "src/Shared/Networking/Requests/SetProgressTrackerProgressRequest.h"
#include "src/Shared/Networking/Requests/SetXpRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Screens/TestOptionsScreen.h"
#include "src/Testing/Goals/ArcadeScreenTestOverlay.h"
#include "src/Testing/Goals/GoalInfoCardTestOverlay.h"
#include "src/Testing/Matches/GameTestOverlay.h"
#include "src/Testing/TestOverlayTemplates.h"
#include "src/Testing/TestValues.h"
#include "src/Testing/TestingContainerProvider.h"
#include "support/AppState.h"
#include "support/LocalServerApi.h"
#include "support/LocalServerProcess.h"
#include "support/LogCapture.h"

namespace TestOverlayTests {
namespace {

using namespace Quorvel::Testing;
namespace Net = Quorvel::Common::Networking;
namespace json = boost::json;
using Quorvel::Common::StateData;
using Quorvel::Common::Services::ServiceLocator;
using Quorvel::TestSupport::LocalServerApi;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;

// Shared by the user that StartServer stores and by the requests built by hand in the production
// test.
constexpr const char* PHONE = "+15555550100";

// ---- developer values of the tests

using Kind = Quorvel::Testing::FieldType;

// A developer value kept in memory. The field type is passed in apart from T, so a test can also
// build a value whose declared type does not match what it holds.
template <typename T>
struct Setting : ITestingValueOf<T> {
    Setting(std::string key, Kind type, T v) : key(std::move(key)), type(type), value(std::move(v)) {}
    std::string Key() const override { return key; }
    std::string Label() const override { return key + " label"; }
    Kind FieldType() const override { return type; }
    T Value() const override { return value; }
    void SetValue(T v) override { value = std::move(v); }
    std::string key;
    Kind type;
    T value;
};

// Both a nested value and an action, so that one entry has to give a widget with children and a
// button. The children are handed out as shared pointers, which lets a test see on its own objects
// what the widgets changed.
struct Group : INestedTestingValue, ITestingAction {
    std::string Key() const override { return "group"; }
    std::string Label() const override { return "Group"; }
    Kind FieldType() const override { return Kind::Nested; }
    std::vector<std::shared_ptr<ITestingValue>> Children() const override { return children; }
    std::string ButtonLabel() const override { return "RUN"; }
    void OnClicked() override { ++clicks; }
    std::vector<std::shared_ptr<ITestingValue>> children;
    int clicks = 0;
};

// Members are destroyed in reverse order: the api goes before the server it talks to, and the host
// and the saved application state outlast both.
struct OverlayFixture : ::testing::Test {
    TestSupport::AppStateGuard appState;
    Engine::TestHost host;
    TestSupport::LogCapture log;
    std::unique_ptr<LocalServerProcess> server;
    std::shared_ptr<LocalServerApi> api;
    Engine::GameObject* parent = nullptr;

    // The templates have to be registered before Overlay can instantiate one by its key.
    OverlayFixture() {
        TestOverlayTemplates::Register();
        parent = Engine::GameObject::Create<Engine::RectTransform>("Parent");
    }
    // The overlays are destroyed and a frame is run while the host still exists. The values, the
    // provider's instance and the endpoint override are static and would otherwise carry over into
    // the next test.
    ~OverlayFixture() override {
        Engine::GameObject::Destroy(parent);
        host.RunFrames(1);
        TestValues::Clear();
        TestingContainerProvider::SetInstanceForTests(std::nullopt);
        Net::Requests::RequestEnvironment::SetDeveloperEndpointsAllowedOverride(std::nullopt);
    }

    // Called by the tests that send requests; the others work without a server. It binds the api
    // as the application's INetworkApi, so the overlays send through an object whose sent list the
    // test can read.
    void StartServer(std::vector<std::string> args = {}) {
        args.insert(args.end(), {"--stack", "LOCAL"});
        LocalServerOptions options;
        options.extraArgs = std::move(args);
        options.logFile = (std::filesystem::path(host.DataDir()) / "server.log").string();
        server = std::make_unique<LocalServerProcess>(options);
        api = std::make_shared<LocalServerApi>(*server);
        // Bound under the interface, the type by which the overlays look it up, while the fixture
        // keeps the concrete type to read what was sent.
        ServiceLocator::Bind<Net::INetworkApi>(std::static_pointer_cast<Net::INetworkApi>(api));
        // No stack settings are loaded here: developer endpoints are allowed as off production.
        Net::Requests::RequestEnvironment::SetDeveloperEndpointsAllowedOverride(true);
        Net::NWUser user;
        user.Phone = PHONE;
        StateData::SetLastUser(user);
    }
    // A second way to the server that goes around the api. Reading the server's state through it
    // adds nothing to the requests that Sent counts.
    httplib::Client Client() const {
        httplib::Client c(server->Host());
        c.set_default_headers({{"Authorization", "Bearer " + LocalServerProcess::SeedToken()}});
        return c;
    }
    // Reads the goal as the server has it, not as the overlay shows it. A failed request or an
    // unknown id gives an empty object, on which at() then throws, so a missing goal fails the
    // test instead of passing as zero.
    json::object Goal(std::int64_t id) {
        auto r = Client().Get("/v1/users/progress_trackers");
        if (!r || r->status != 200) return {};
        // Copied on purpose: the parsed document is a temporary, and a reference into it would be
        // dangling in the loop below.
        const auto data = json::parse(r->body).as_object().at("data").as_object();
        for (const auto& g : data.at("goals").as_array())
            if (g.as_object().at("id").as_int64() == id) return g.as_object();
        return {};
    }
    // Matches method and path exactly, in the form "POST /games/disable_bot_play".
    int Sent(const std::string& what) const {
        return static_cast<int>(std::count(api->sent.begin(), api->sent.end(), what));
    }
    // Null when nothing was instantiated for the key or when the instance has no T, so callers
    // have to check it before use.
    template <typename T>
    T* Overlay(const char* key) {
        auto* go = Engine::Templates::Instantiate(key, parent);
        host.RunFrames(2);  // started: its buttons are bound
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Raises the click event directly, without a pointer or a hit test; whether a press counts is
    // left to the overlay's own handler.
    static void Press(Quorvel::Common::Components::ColorButtonBase* button, int times = 1) {
        for (int i = 0; i < times; ++i) button->OnClick().Invoke();
    }
};

// The presses only change a local offset; nothing is sent until the send button. The cases cover
// both ends of the clamp: 3 + 6 = 9 is cut to the target 5, and 1 - 3 = -2 is raised to 0. The
// other two stay in range, 3 + 2 - 1 = 4 and 8 with no press at all.
TEST_F(OverlayFixture, GoalProgressIsTheCardsPlusTheOffsetClampedToTheTarget) {
    StartServer();
    auto* card = Overlay<GoalInfoCardTestOverlay>(TestOverlayTemplates::GOAL_INFO_CARD);
    ASSERT_TRUE(card);
    std::vector<std::int32_t> raised;
    // The subscription is kept in a local, together with the list the handler writes to, for the
    // whole test.
    auto sub = card->OnGoalUpdated.Add([&](const Net::NWUserGoal& g) { raised.push_back(g.Progress); });
    struct Case {
        std::int32_t current, target;
        int plus, minus;
        std::int64_t sent;
    } cases[] = {{3, 5, 6, 0, 5}, {1, 5, 0, 3, 0}, {3, 12, 2, 1, 4}, {8, 12, 0, 0, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.target));
        Net::NWUserGoal goal;
        goal.Id = 12;
        goal.ObjectiveId = 77;
        goal.Progress = c.current;
        goal.TargetValue = c.target;
        card->SetData(goal);
        // Id and ObjectiveId are given different values, 12 and 77, because the label shows the
        // objective while the request goes by the goal's id.
        EXPECT_EQ(card->_idLabel->GetText(), "77");
        Press(card->_increaseProgress, c.plus);
        Press(card->_decreaseProgress, c.minus);
        Press(card->_sendProgress);
        ASSERT_TRUE(host.RunUntil([&] { return !card->isUpdating; }, 20));
        EXPECT_EQ(Goal(12).at("progress").as_int64(), c.sent);
        // The offset goes back to zero after a send. Left standing, it would be added a second
        // time to the progress that now includes it.
        EXPECT_EQ(card->progressOffset, 0);
        // Fatal, since back() on an empty vector is undefined.
        ASSERT_FALSE(raised.empty());
        EXPECT_EQ(raised.back(), c.sent);
    }
    // A goal the server refuses: the offset is reset, no event, and the card
    // takes presses again.
    Net::NWUserGoal unknown;
    unknown.Id = 999;
    unknown.TargetValue = 5;
    card->SetData(unknown);
    // The list still holds the events of the cases above, so a missing event shows as an unchanged
    // size.
    const auto before = raised.size();
    Press(card->_increaseProgress, 2);
    Press(card->_sendProgress);
    ASSERT_TRUE(host.RunUntil([&] { return !card->isUpdating; }, 20));
    EXPECT_EQ(card->progressOffset, 0);
    EXPECT_EQ(raised.size(), before);
    bool loggedFailure = false;
    // Only the fixed start of the message is matched, as the reason behind it comes from the
    // failure itself.
    for (const auto& l : log.Texts(Engine::LogLevel::Error))
        loggedFailure = loggedFailure || l.find("Exception updating Goal 999: ") != std::string::npos;
    EXPECT_TRUE(loggedFailure);
}

// The server holds each of the three answers back, which leaves time to press again while the
// first request is open. Without the delay the request could be finished before the extra presses
// and the test would prove nothing.
TEST_F(OverlayFixture, APressWhileARequestRunsSendsNothing) {
    StartServer({"--delay", "/users/progress_trackers/set_progress=300", "--delay",
                 "/users/progress_trackers/rollback_timestamps=300", "--delay", "/games/disable_bot_play=300"});
    // A match for the bot switch.
    auto level = Client().Post("/v1/games/request_levels",
                               R"({"game_type":"MagnetGame","game_level":[1],"only_bots":true})", "application/json");
    ASSERT_TRUE(level && level->status == 200);
    auto sessions = json::parse(level->body).as_object().at("data").as_object().at("sessions").as_array();
    auto active = std::make_shared<Net::ActiveGameData>();
    // The switch acts on the match named by the active game data, so a real one has to be created
    // on the server first.
    active->LoadedGameId = std::string(sessions.at(0).as_object().at("game").as_string());
    StateData::ActiveGameData = active;

    auto* card = Overlay<GoalInfoCardTestOverlay>(TestOverlayTemplates::GOAL_INFO_CARD);
    auto* arcade = Overlay<ArcadeScreenTestOverlay>(TestOverlayTemplates::ARCADE_SCREEN);
    auto* game = Overlay<GameTestOverlay>(TestOverlayTemplates::GAME);
    ASSERT_TRUE(card && arcade && game);
    Net::NWUserGoal goal;
    goal.Id = 12;
    goal.Progress = 2;
    goal.TargetValue = 12;
    card->SetData(goal);
    int rolledBack = 0;
    auto sub = arcade->OnGoalUpdated.Add([&](const Net::NWUserObjectives&) { ++rolledBack; });
    // The buttons are held by their common base and the flags read through functions, so that one
    // loop can test three overlays that share no type.
    struct Case {
        Quorvel::Common::Components::ColorButtonBase* button;
        std::function<bool()> updating;
        std::string sent;
    } cases[] = {
        {card->_sendProgress, [&] { return card->isUpdating; }, "POST /users/progress_trackers/set_progress"},
        {arcade->_rollbackTimestamp, [&] { return arcade->isUpdating; },
         "POST /users/progress_trackers/rollback_timestamps"},
        {game->_disableBotButton, [&] { return game->isUpdating; }, "POST /games/disable_bot_play"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        Press(c.button);
        host.RunFrames(2);
        // Confirms that the request is really open before the extra presses are made.
        ASSERT_TRUE(c.updating());
        Press(c.button, 2);  // while the first is held
        ASSERT_TRUE(host.RunUntil([&] { return !c.updating(); }, 20));
        // Still one after the request has finished: the two presses were dropped, not queued to be
        // sent later.
        EXPECT_EQ(Sent(c.sent), 1);
        // Free again: the next press sends.
        Press(c.button);
        ASSERT_TRUE(host.RunUntil([&] { return !c.updating(); }, 20));
        EXPECT_EQ(Sent(c.sent), 2);
    }
    // One event for each of the two requests that were sent, none for the dropped presses.
    EXPECT_EQ(rolledBack, 2);
    // Two presses of the switch: bot play off, then on again.
    EXPECT_FALSE(game->botPlayDisabled);
    // The server's record is read as well, because the overlay's own flag would not show a request
    // with the wrong value.
    auto record = Client().Get("/v1/games/" + *active->LoadedGameId);
    ASSERT_TRUE(record && record->status == 200);
    EXPECT_FALSE(json::parse(record->body).as_object().at("data").as_object().at("botPlayDisabled").as_bool());
}

// The flag is flipped when the button is pressed and stays flipped when the request fails; the
// icon changes only after a success. Flag and icon can therefore differ after a failure, and this
// test holds that behaviour in place.
TEST_F(OverlayFixture, TheBotSwitchKeepsItsFlipAfterAFailure) {
    StartServer();
    auto active = std::make_shared<Net::ActiveGameData>();
    // The server knows no match by this name, so the request is sent and refused.
    active->LoadedGameId = std::string("no-such-match");
    StateData::ActiveGameData = active;
    auto* game = Overlay<GameTestOverlay>(TestOverlayTemplates::GAME);
    ASSERT_TRUE(game);
    // Two separate sprites, since the check below compares the pointers and not the pictures.
    auto off = std::make_shared<Engine::Sprite>(nullptr, "off");
    auto on = std::make_shared<Engine::Sprite>(nullptr, "on");
    game->_disableBotIcon = off;
    game->_enableBotIcon = on;
    Press(game->_disableBotButton);
    ASSERT_TRUE(host.RunUntil([&] { return !game->isUpdating; }, 20));
    EXPECT_TRUE(game->botPlayDisabled);
    EXPECT_NE(game->_disableBotButton->Target->GetSprite(), on);  // the icon is not changed
    StateData::ActiveGameData.reset();
}

// ---- the framework

TEST_F(OverlayFixture, ADuplicateTemplateKeyIsWarnedAndTheLaterEntryWins) {
    // Integer is given once by name and once by its number, 1, so both spellings have to end in
    // the same map entry. The null between them must be skipped without ending the load.
    TestingContainerProvider::SetInstanceForTests(R"({"testingContainers": [
        {"Key": "Integer", "Component": "first"}, null, {"Key": "Label", "Component": "label"},
        {"Key": 1, "Component": "second"}]})");
    auto* provider = TestingContainerProvider::Instance();
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->testContainerDataMap.at(TestContainerKey::Integer).Component, "second");
    // Four entries leave two: the second Integer replaces the first, and the null adds nothing.
    EXPECT_EQ(provider->testContainerDataMap.size(), 2u);
    const auto warnings = log.Texts(Engine::LogLevel::Warning);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("TestContainer previously added: Integer") != std::string::npos; }),
              1);
    // Counted again without the key, so that a warning about any other entry would raise the
    // number above 1.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("TestContainer previously added") != std::string::npos; }),
              1);
}

// The same load is tried with the switch off and then on. What differs is only the game overlay;
// the option widgets come from the gated loader in both states, because the menu that holds the
// switch is itself made of them.
TEST_F(OverlayFixture, LoadersAndTheOverlaySwitch) {
    // The shipped asset names every template.
    TestingContainerProvider::SetInstanceForTests(std::nullopt);
    // With no instance set for the test, Init has to load the shipped asset.
    TestingContainerProvider::Init();
    ASSERT_TRUE(TestingContainerProvider::Instance());
    EXPECT_EQ(TestingContainerProvider::Instance()->testContainerDataMap.size(), 10u);
    EXPECT_FALSE(TestValues::GetTestValue<bool>("TestOverlays", false));
    // The public loader hands out nothing; the gated one option widgets always.
    EXPECT_EQ(TestingContainerProvider::LoadTestContainer<TestIntegerOverlay>(TestContainerKey::Integer, parent), nullptr);
    EXPECT_NE(TestingContainerProvider::LoadTestContainerInternal<TestIntegerOverlay>(TestContainerKey::Integer, parent),
              nullptr);
    EXPECT_NE(TestingContainerProvider::LoadTestContainerInternal<TestActionOverlay>(TestContainerKey::Action, parent),
              nullptr);
    // Null here because the switch is off, not because the template is missing: the same call
    // succeeds further down.
    EXPECT_EQ(TestingContainerProvider::LoadTestContainerInternal<GameTestOverlay>(TestContainerKey::Game, parent), nullptr);
    // "TestOverlays" on: the other overlays load too.
    TestValues::AddType([] { return std::make_shared<Setting<bool>>("TestOverlays", Kind::Boolean, true); });
    // AddType only stores the factory; the value can be looked up after Init has built it.
    TestValues::Init();
    EXPECT_TRUE(TestValues::GetTestValue<bool>("TestOverlays", false));
    // The key exists but holds a bool, so asking for an int gives the caller's default instead of
    // a converted value.
    EXPECT_EQ(TestValues::GetTestValue<int>("TestOverlays", 7), 7);  // another kind of value
    EXPECT_NE(TestingContainerProvider::LoadTestContainerInternal<GameTestOverlay>(TestContainerKey::Game, parent), nullptr);
    // A template of the wrong kind for the key is none.
    EXPECT_EQ(TestingContainerProvider::LoadTestContainerInternal<TestBooleanOverlay>(TestContainerKey::Integer, parent),
              nullptr);
}

// Four values are registered and three widgets come out. The one that fails must cost only its own
// entry, not those registered after it.
TEST_F(OverlayFixture, TheMenuBuildsEachValueAndSkipsOneThatFails) {
    TestingContainerProvider::SetInstanceForTests(std::nullopt);
    TestingContainerProvider::Init();
    auto group = std::make_shared<Group>();
    auto count = std::make_shared<Setting<int>>("count", Kind::Integer, 3);
    // The order matters: the child widgets are looked up by index below, the integer at 0 and the
    // boolean at 1.
    group->children = {count, std::make_shared<Setting<bool>>("flag", Kind::Boolean, true)};
    // The factory hands out the test's own object, so clicks and child values can be read from it
    // afterwards.
    TestValues::AddType([group] { return group; });
    // Its field type says integer, but it holds a boolean: a cast error.
    TestValues::AddType([] { return std::make_shared<Setting<bool>>("bad", Kind::Integer, true); });
    TestValues::AddType([] { return std::make_shared<Setting<std::string>>("name", Kind::String, "x"); });
    // A value with the kind None has no editor; the menu shows its label only.
    TestValues::AddType([] { return std::make_shared<Setting<float>>("plain", Kind::None, 1.5f); });
    TestValues::Init();
    auto menu = TestValues::GenerateMenu(parent);
    EXPECT_EQ(menu.size(), 3u);
    EXPECT_FALSE(menu.count("bad"));
    bool warned = false;
    for (const auto& w : log.Texts(Engine::LogLevel::Warning))
        warned = warned || w.find("Could not load TestValue: bad due to - ") != std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_TRUE(dynamic_cast<TestLabelOverlay*>(menu.at("plain").Get()));
    EXPECT_EQ(dynamic_cast<TestLabelOverlay*>(menu.at("plain").Get())->_label->GetText(), "plain label");

    auto* nested = dynamic_cast<TestNestedOverlay*>(menu.at("group").Get());
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->_label->GetText(), "Group");
    // The button sits in a container of its own, so it does not count among the children below.
    ASSERT_EQ(nested->ActionContainer->GetTransform().ChildCount(), 1);
    auto* action = nested->ActionContainer->GetTransform().GetChild(0)->GetGameObject().GetComponent<TestActionOverlay>();
    ASSERT_TRUE(action);
    EXPECT_EQ(nested->Action, Engine::Ref<TestActionOverlay>(action));
    EXPECT_EQ(action->_button->Label(), "RUN");
    // The click has to travel from the widget's button to OnClicked of the value behind it.
    action->_button->OnClick().Invoke();
    EXPECT_EQ(group->clicks, 1);
    ASSERT_EQ(nested->ChildContainer->GetTransform().ChildCount(), 2);
    auto* countWidget =
        nested->ChildContainer->GetTransform().GetChild(0)->GetGameObject().GetComponent<TestIntegerOverlay>();
    ASSERT_TRUE(countWidget);
    EXPECT_TRUE(nested->ChildContainer->GetTransform().GetChild(1)->GetGameObject().GetComponent<TestBooleanOverlay>());
    // The number field: its text shows the value; text that does not parse
    // leaves the value as it was.
    EXPECT_EQ(countWidget->_value->GetText(), "3");
    // The text has to parse as a whole. Reading only the leading digits would turn "12a" into 12
    // and change the value.
    countWidget->_value->SetText("12a");
    EXPECT_EQ(count->Value(), 3);
    countWidget->_value->SetText("42");
    EXPECT_EQ(count->Value(), 42);
}

// The screen's template is registered here because the fixture registers only those of the
// overlays.
TEST_F(OverlayFixture, TheOptionsScreenHasItsContentParentAndAnEmptyMap) {
    Quorvel::Common::Views::TestOptionsScreen::RegisterTemplate();
    auto* go = Engine::Templates::Instantiate(Quorvel::Common::Views::TestOptionsScreen::TEMPLATE_KEY, parent);
    ASSERT_TRUE(go);
    auto* screen = go->GetComponent<Quorvel::Common::Views::TestOptionsScreen>();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->_content);
    EXPECT_TRUE(screen->testOptions.empty());
}

// ---- the production stack

TEST(DeveloperRequests, AreRefusedOnProductionBeforeTheyAreSent) {
    // Not built on OverlayFixture: its StartServer allows developer endpoints by override, and
    // here the configured stack has to decide.
    TestSupport::AppStateGuard appState;
    Engine::TestHost host;
    LocalServerOptions options;
    options.extraArgs = {"--stack", "LOCAL"};  // the server would answer them
    options.logFile = (std::filesystem::path(host.DataDir()) / "server.log").string();
    LocalServerProcess server(options);
    // Used directly, without the service locator, so its sent list holds nothing but the requests
    // of this test.
    LocalServerApi api(server);
    using namespace Net::Requests;
    Net::NWBasicRequestLevel level;
    level.GameType = "MagnetGame";
    level.GameLevels = Quorvel::List<std::int32_t>{1};
    level.OnlyBots = true;
    // Each request is created inside its function and not while the list is filled. Creation and
    // sending then both happen after the stack is set to production, whichever of the two does the
    // refusing.
    const std::vector<std::pair<std::string, std::function<void()>>> requests = {
        {"POST /users/set_balance",
         [&] { host.Run(api.ExecuteRequest(std::make_shared<SetBalanceRequest>(Net::NWSetUserBalance(1)))); }},
        {"POST /users/set_xp", [&] { host.Run(api.ExecuteRequest(std::make_shared<SetXpRequest>(Net::NWSetUserXp(1)))); }},
        {"POST /games/request_levels",
         [&] { host.Run(api.ExecuteRequest(std::make_shared<MatchRequestLevelsRequest>(level))); }},
        {"POST /users/progress_trackers/rollback_timestamps",
         [&] {
             host.Run(api.ExecuteRequest(
                 std::make_shared<RollbackProgressTrackerTimestampsRequest>(Net::NWTestNoData(std::string(PHONE)))));
         }},
        {"POST /users/progress_trackers/set_progress",
         [&] {
             host.Run(api.ExecuteRequest(std::make_shared<SetProgressTrackerProgressRequest>(
                 Net::NWSetProgressTrackerProgress(12, 1, std::string(PHONE)))));
         }},
        {"POST /games/disable_bot_play",
         [&] {
             host.Run(api.ExecuteRequest(std::make_shared<GameDisableBotRequest>(
                 Net::NWSetBotDisabledState(std::string("match-1"), true, std::string(PHONE)))));
         }},
    };
    using Quorvel::Common::Config::ApplicationConfig;
    using Quorvel::Common::Config::ServerConfig;
    // The override has to be in place before Init, which settles the stack that the requests are
    // checked against.
    ApplicationConfig::SetStackOverride(ServerConfig::PRODUCTION);
    ApplicationConfig::Init();
    // Fatal, because on another stack the loop would really send its requests to the server.
    ASSERT_EQ(ApplicationConfig::Instance()->GetServerConfig(), ServerConfig::PRODUCTION);
    for (const auto& [what, send] : requests) {
        // The request core refuses to build it; the pipeline reports that.
        try {
            send();
            // Reached only when send() returned normally. Recorded without ending the loop, so one
            // run names every request that got through.
            ADD_FAILURE() << what << " was not refused";
        } catch (const Net::NetworkException& e) {
            // The text is checked too, since a NetworkException could also come from a request
            // that was sent and failed on the way.
            EXPECT_NE(std::string(e.what()).find("is a developer endpoint and is not sent"), std::string::npos)
                << what << ": " << e.what();
        }
    }
    // Refused means refused before the wire: the api has recorded no request at all.
    EXPECT_TRUE(api.sent.empty());
    // The same requests on a stack that is not production reach the server.
    ApplicationConfig::ResetForTests();
    // Set after the reset and before the second Init, so that nothing of the production setting is
    // left.
    ApplicationConfig::SetStackOverride(ServerConfig::STAGING);
    ApplicationConfig::Init();
    // Shows that the refusal came from the stack: the same request, to the same server through the
    // same api, now goes out.
    host.Run(api.ExecuteRequest(std::make_shared<SetBalanceRequest>(Net::NWSetUserBalance(1))));
    EXPECT_EQ(api.sent, std::vector<std::string>{"POST /users/set_balance"});
    // The configuration is static, so the staging override is taken back before other tests run.
    ApplicationConfig::ResetForTests();
}

}  // namespace
}  // namespace TestOverlayTests
