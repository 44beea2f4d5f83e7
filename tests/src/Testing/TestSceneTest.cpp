// The developer test scene in the running app: reached from the landing page
// on a non-production stack, it signs in through the identity double, asks
// for a bots-only level of each game, enters each match directly and comes
// back when it ends, and sets the balance and XP on the local server.

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "src/Games/Shared/GameRunner.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Services/StateData.h"
#include "src/Testing/TestGameScene.h"
#include "tests/src/Testing/TestSceneFixture.h"

namespace TestSceneTests {
namespace {

using Common::StateData;

TEST_F(TestSceneFixture, OpensFromTheLandingPageWithTheStackAndTheGames) {
    StartServer();
    ASSERT_TRUE(StartApp()) << Scene();
    ASSERT_TRUE(Landing()->testSceneButton->GetGameObject().ActiveSelf());
    Shot("landing-local");
    auto* m = OpenTestScene();
    ASSERT_TRUE(m) << Scene();
    Shot("test-scene");
    EXPECT_EQ(Status(), TestGamesManager::WAITING_REQUEST);
    ASSERT_EQ(m->serverDropdown->Options().size(), 1u);
    EXPECT_EQ(m->serverDropdown->Options()[0].text, "LOCAL");
    EXPECT_FALSE(m->serverDropdown->IsInteractable());
    std::vector<std::string> games;
    for (const auto& o : m->gameDropdown->Options()) games.push_back(o.text);
    EXPECT_EQ(games, (std::vector<std::string>{"TemplateGame", "MagnetGame", "OmbritGame", "ShootingGalleryGame",
                                               "AsteroidGame"}));
    EXPECT_EQ(m->serverStatus->GetText(), "Server: " + Origin());
    EXPECT_EQ(m->serverVersion->GetText().rfind("Server Version: ", 0), 0u);
    // Nothing to play yet; everything else takes input.
    EXPECT_FALSE(m->playGameButton->IsInteractable());
    EXPECT_TRUE(m->requestLevelButton->IsInteractable());
    // The back button returns to the landing page.
    ASSERT_TRUE(Tap(m->backButton));
    EXPECT_TRUE(WaitForScene("LandingPage")) << Scene();
}

TEST_F(TestSceneFixture, SignsInAndPlaysEachGameDirectlyAgainstTheLocalServer) {
    StartServer();
    ASSERT_TRUE(StartApp()) << Scene();
    auto* m = OpenTestScene();
    ASSERT_TRUE(m);
    bool first = true;
    for (const auto& game : Testing::TestGameScene::OfferedGames()) {
        SCOPED_TRACE(game.NWRequestString);
        m = Manager();
        ASSERT_TRUE(m);
        ASSERT_TRUE(Type(m->phoneNumberInputField, PHONE));
        ASSERT_TRUE(Tap(m->beginLoginButton));
        if (!first) {
            // Signed in since the last match: the scene asks before signing out.
            auto [title, body] = CloseAlert(0);
            EXPECT_EQ(title, TestGamesManager::SIGN_OUT_TITLE);
            EXPECT_NE(body.find("localplayer"), std::string::npos) << body;
        }
        ASSERT_TRUE(WaitForStatus("OTP code sent")) << Status();
        // Waiting for the code: the number and its button are off.
        EXPECT_FALSE(m->phoneNumberInputField->IsInteractable());
        EXPECT_FALSE(m->beginLoginButton->IsInteractable());
        ASSERT_TRUE(Type(m->otpCodeInputField, SMS_CODE));
        ASSERT_TRUE(Choose(m->gameDropdown, game.NWRequestString));
        m->matchBotsToggle->SetIsOn(true);
        if (first) Shot("test-scene-code");
        ASSERT_TRUE(Tap(m->requestLevelButton));
        ASSERT_TRUE(WaitForStatus("Ready to play Game!")) << Status();
        EXPECT_TRUE(Common::QuorvelClientInfo::IsUserAuthenticated());
        // Only the play button takes input while the poll goes on.
        EXPECT_TRUE(m->playGameButton->IsInteractable());
        for (Engine::Selectable* off : std::initializer_list<Engine::Selectable*>{
                 m->phoneNumberInputField, m->beginLoginButton, m->otpCodeInputField, m->gameDropdown,
                 m->matchBotsToggle, m->requestLevelButton, m->penniesInput, m->setBalance, m->setXp, m->xpInput})
            EXPECT_FALSE(off->IsInteractable()) << off->GetGameObject().Name();
        host.RunFor(2.5);
        EXPECT_TRUE(m->IsPolling());
        if (first) Shot("test-scene-ready");
        const auto session = User().at("sessions").as_array().at(0).as_object();
        EXPECT_EQ(session.at("gameType").as_string(), game.NWRequestString);
        EXPECT_EQ(session.at("status").as_string(), "playing");

        ASSERT_TRUE(Tap(m->playGameButton));
        ASSERT_TRUE(WaitForScene("Game")) << Scene() << " " << Status();
        // The match the game scene plays is the session's.
        ASSERT_TRUE(StateData::ActiveGameData);
        EXPECT_EQ(StateData::ActiveGameData->LoadedGameId, std::optional<std::string>(std::string(session.at("game").as_string())));
        EXPECT_EQ(StateData::ActiveGameData->GameType, std::optional<std::string>(game.NWRequestString));
        auto runner = Games::Common::GameRunner::ActiveGameRunner();
        ASSERT_TRUE(host.RunUntil([] { return Games::Common::GameRunner::ActiveGameRunner() != nullptr; }, 30));
        if (first) {
            host.RunFor(1);
            Shot("test-scene-game");
        }
        // Nobody answers: the server ends the match, and the app comes back here.
        ASSERT_TRUE(WaitForScene("TestGameScene", 600)) << Scene();
        host.RunFrames(10);
        ASSERT_TRUE(Manager());
        EXPECT_EQ(Status(), TestGamesManager::WAITING_REQUEST);
        const auto after = User().at("sessions").as_array().at(0).as_object();
        EXPECT_EQ(after.at("status").as_string(), "completed");
        first = false;
    }
}

// Each failure shows its text and gives the controls back; balance and XP
// texts that are no whole numbers send nothing; a sign-in while signed in
// asks first, and its cancel signs nobody out.
TEST_F(TestSceneFixture, FailuresBalanceXpAndTheSignOutQuestion) {
    StartServer({"--fail", "/games/request_levels=400,1", "--fail", "/users/set_balance=400,1", "--fail",
                 "/users/set_xp=400,1"});
    ASSERT_TRUE(StartApp()) << Scene();
    auto* m = OpenTestScene();
    ASSERT_TRUE(m);
    auto allOn = [&] {
        for (Engine::Selectable* on : std::initializer_list<Engine::Selectable*>{
                 m->phoneNumberInputField, m->beginLoginButton, m->otpCodeInputField, m->gameDropdown,
                 m->matchBotsToggle, m->requestLevelButton, m->penniesInput, m->setBalance, m->setXp, m->xpInput})
            if (!on->IsInteractable()) return false;
        return !m->playGameButton->IsInteractable();
    };
    // A wrong SMS code.
    ASSERT_TRUE(Type(m->phoneNumberInputField, PHONE));
    ASSERT_TRUE(Tap(m->beginLoginButton));
    ASSERT_TRUE(WaitForStatus("OTP code sent")) << Status();
    ASSERT_TRUE(Type(m->otpCodeInputField, "111111"));
    ASSERT_TRUE(Tap(m->requestLevelButton));
    EXPECT_TRUE(WaitForStatus("Confirm code failure")) << Status();
    EXPECT_TRUE(allOn());
    // The right code, and a refused level request.
    ASSERT_TRUE(SignIn(m));
    ASSERT_TRUE(Tap(m->requestLevelButton));
    EXPECT_TRUE(WaitForStatus("Request level failure")) << Status();
    EXPECT_TRUE(allOn());
    EXPECT_TRUE(Common::QuorvelClientInfo::IsUserAuthenticated());

    struct Case {
        Engine::InputField* field;
        Engine::Button* button;
        std::string text, status;
        const char* key;
        std::int64_t expected;
    } cases[] = {
        // Not a whole number: nothing is sent and nothing changes, and the
        // refusal is told (after a success too: its text does not stay).
        {m->penniesInput, m->setBalance, "12a", "Unsuccessfuly set balance", "account", 500},
        {m->penniesInput, m->setBalance, "2500", "Unsuccessfuly set balance", "account",
         500},  // refused once
        {m->penniesInput, m->setBalance, "2500", "Successfully set balance", "account", 2500},
        {m->penniesInput, m->setBalance, "25.00", "Unsuccessfuly set balance", "account", 2500},
        {m->xpInput, m->setXp, "12a", "Unsuccessfuly set xp", "xp", 150},
        {m->xpInput, m->setXp, "420", "Unsuccessfuly set xp", "xp", 150},  // refused once
        {m->xpInput, m->setXp, "420", "Successfully set xp", "xp", 420},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " -> " + c.status);
        ASSERT_TRUE(Type(c.field, c.text));
        ASSERT_TRUE(Tap(c.button));
        host.RunFrames(3);
        EXPECT_TRUE(WaitForStatus(c.status)) << Status();
        host.RunFrames(3);
        EXPECT_TRUE(allOn());
        EXPECT_EQ(User().at(c.key).as_int64(), c.expected);
    }
    EXPECT_EQ(User().at("rank").as_int64(), 6);
    // A double tap on SET BALANCE (two clicks in one frame) sends it once.
    const int balanceSent = server->Faults().TimesSeen("/users/set_balance");
    ASSERT_TRUE(Type(m->penniesInput, "3100"));
    Engine::Canvas::ForceUpdateCanvases();
    const auto centre =
        m->setBalance->GetGameObject().GetTransformAs<Engine::RectTransform>()->WorldRect().Center();
    Engine::EventSystem::Click(centre);
    Engine::EventSystem::Click(centre);
    EXPECT_TRUE(WaitForStatus("Successfully set balance")) << Status();
    host.RunFrames(10);
    EXPECT_EQ(server->Faults().TimesSeen("/users/set_balance") - balanceSent, 1);
    EXPECT_EQ(User().at("account").as_int64(), 3100);
    EXPECT_EQ(StateData::LastUser().Xp, 420);
    EXPECT_TRUE(Logged("Error on reference on setting XP"));

    // Signed in: a new sign-in asks first; its cancel changes nothing.
    ASSERT_TRUE(Tap(m->beginLoginButton));
    auto [title, body] = CloseAlert(1);
    EXPECT_EQ(title, TestGamesManager::SIGN_OUT_TITLE);
    EXPECT_TRUE(WaitForStatus(TestGamesManager::LOGIN_CANCELLED)) << Status();
    EXPECT_TRUE(allOn());
    EXPECT_TRUE(Common::QuorvelClientInfo::IsUserAuthenticated());
    Shot("test-scene-cancelled");
}

// The landing page offers the test scene on every stack but production.
TEST(LandingPage, OffersTheTestSceneOnlyOffTheProductionStack) {
    using Common::Config::ServerConfig;
    const std::pair<ServerConfig, bool> cases[] = {
        {ServerConfig::LOCAL, true}, {ServerConfig::STAGING, true}, {ServerConfig::PRODUCTION, false}};
    for (const auto& [stack, offered] : cases) {
        SCOPED_TRACE(Common::Config::ToString(stack));
        TestSupport::AppStateGuard appState;
        Engine::TestHost host;
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        Common::Config::ApplicationConfig::SetStackOverride(stack);
        Common::Config::ApplicationConfig::Init();
        App::ClientHost::RegisterScenes();
        Engine::SceneManager::LoadSceneAsync("LandingPage");
        ASSERT_TRUE(host.RunUntil([] { return TestSceneFixture::Landing() != nullptr; }, 10));
        host.RunFrames(3);
        auto* button = TestSceneFixture::Landing()->testSceneButton;
        ASSERT_TRUE(button);
        EXPECT_EQ(button->GetGameObject().ActiveInHierarchy(), offered);
        Engine::SceneManager::Reset();
        Engine::Renderer::Shutdown();
    }
}

}  // namespace
}  // namespace TestSceneTests
