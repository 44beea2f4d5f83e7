/*
 * Tests the navigator's two-step scene change: a load prepares a scene and holds it back, and a
 * transition then activates it and updates the current and previous location. The fixture
 * registers small scenes that each create one recognisable root object, so finding that object
 * proves the scene became active. Errors, warnings and infos are collected separately and compared
 * by exact text or prefix. The remaining tests cover overlapping loads, failures, entering games,
 * data handed over between scenes, name conversions and links.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/Application.h"
#include "engine/system/Screen.h"
#include "src/Shared/Navigation/Navigator.h"

using namespace Quorvel::Common;

namespace {

// Both types are empty and differ only in type, which is all the typed lookup of the transition
// data may go by.
struct ShellData : Navigator::StateTransitionData {};
struct OtherData : Navigator::StateTransitionData {};

struct NavFixture : ::testing::Test {
    Engine::TestHost host;
    std::vector<std::string> errors, warnings, infos;
    Engine::LogListenerHandle sub;
    NavFixture() {
        // The navigator's state is static and survives from one test to the next, so it is reset
        // before the scenes are registered and again in the destructor.
        Navigator::Reset();
        for (const char* name :
             {"AppEntry", "LandingPage", "SignUpOrLogIn", "Shell", "Game", "ErrorPage", "TestGameScene"}) {
            // The builder runs when the scene comes up, so Shell yields an object called
            // ShellRoot. The name is copied into the lambda as a string because the builder is
            // called long after this loop.
            Engine::SceneManager::Register(
                name, [n = std::string(name)](Engine::Scene&) { Engine::GameObject::Create(n + "Root"); });
        }
        Navigator::Init();
        Engine::Log::SetEchoToStderr(false);
        // Added after Init, so anything logged during initialisation stays out of the lists and
        // the exact counts in the tests hold.
        sub = Engine::Log::AddListener([this](const Engine::LogEntry& e) {
            std::string t(e.text);
            if (e.level == Engine::LogLevel::Error) errors.push_back(t);
            if (e.level == Engine::LogLevel::Warning) warnings.push_back(t);
            if (e.level == Engine::LogLevel::Info) infos.push_back(t);
        });
    }
    ~NavFixture() override {
        Engine::Log::SetEchoToStderr(true);
        Navigator::Reset();
    }
    bool Load(NavLocations loc, std::shared_ptr<Navigator::StateTransitionData> data = nullptr) {
        return host.Run(Navigator::LoadSceneAsync(loc, std::move(data)));
    }
};

}  // namespace

TEST_F(NavFixture, LoadHoldsActivationUntilTransitionAndAppliesSleepSetting) {
    ASSERT_TRUE(Load(NavLocations::SignUpOrLogIn));
    // Five frames pass to show that a finished load does not activate by itself, however long the
    // caller waits.
    host.RunFrames(5);
    EXPECT_EQ(Engine::GameObject::FindByName("SignUpOrLogInRoot"), nullptr);
    EXPECT_EQ(Navigator::CurrentNavLocation(), NavLocations::LandingPage);
    Navigator::TransitionScene();
    host.RunFrames(1);
    EXPECT_NE(Engine::GameObject::FindByName("SignUpOrLogInRoot"), nullptr);
    EXPECT_EQ(Navigator::CurrentNavLocation(), NavLocations::SignUpOrLogIn);
    EXPECT_EQ(Engine::Screen::SleepTimeout(), -1);
    EXPECT_EQ(Navigator::CurrentSceneTimeout(), -1);
    // A second transition repeats the bookkeeping.
    Navigator::TransitionScene();
    // No new load took place, so the second call copies the current location into the previous one
    // and both are now SignUpOrLogIn.
    EXPECT_EQ(Navigator::PrevNavLocation(), NavLocations::SignUpOrLogIn);
    ASSERT_TRUE(Load(NavLocations::ErrorPage));
    Navigator::TransitionScene();
    host.RunFrames(1);
    // The sign-in location set -1 and the error page sets -2, so the sleep setting is applied anew
    // at each of these transitions.
    EXPECT_EQ(Engine::Screen::SleepTimeout(), -2);
}

TEST_F(NavFixture, OneLoadAtATime) {
    auto first = Engine::Start(Navigator::LoadSceneAsync(NavLocations::LandingPage));
    auto second = Engine::Start(Navigator::LoadSceneAsync(NavLocations::ErrorPage));
    // The refusal comes at once, without a frame being run, and the first load carries on
    // undisturbed.
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_FALSE(second.Result());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(
        errors[0],
        "[Quorvel.Common.Navigator] Attempting to load 2 scenes at once. Loading LandingPage and attempting "
        "to load ErrorPage");
    ASSERT_TRUE(host.RunUntil([&] { return first.IsCompleted(); }));
    EXPECT_TRUE(first.Result());
}

TEST_F(NavFixture, TransitionWithoutALoadOnlyLogs) {
    Navigator::TransitionScene();
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(infos.back(), "[Quorvel.Common.Navigator] No scene data to use for transitions");
    EXPECT_EQ(Navigator::CurrentNavLocation(), NavLocations::LandingPage);
}

TEST_F(NavFixture, LoadingNoneOrANonGameFailsWithAWarning) {
    EXPECT_FALSE(Load(NavLocations::None));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "[Quorvel.Common.Navigator] Problem loading scene: There was a problem when trying to load "
              "scene data");
    // Shell is a registered scene but not a game, so loading by game name has to refuse it.
    EXPECT_FALSE(host.Run(Navigator::LoadGameAsync("Shell")));
    bool called = false;
    host.Run(Navigator::GoToGame("NoSuchGame", [&] { called = true; }));
    // The callback signals a successful entry, so a caller cannot use it to learn of a failure.
    EXPECT_FALSE(called);
    EXPECT_EQ(Navigator::CurrentNavLocation(), NavLocations::LandingPage);
}

TEST_F(NavFixture, GoToGameEntersTheGameSceneAndCallsBack) {
    bool called = false;
    host.Run(Navigator::GoToGame("MagnetGame", [&] { called = true; }));
    EXPECT_TRUE(called);
    EXPECT_EQ(Navigator::CurrentNavLocation(), NavLocations::MagnetGame);
    // MagnetGame has a location of its own but no scene of that name; it runs in the shared scene
    // called Game.
    EXPECT_NE(Engine::GameObject::FindByName("GameRoot"), nullptr);
}

TEST_F(NavFixture, StateIsTakenOnceAndOnlyByItsType) {
    ASSERT_TRUE(Load(NavLocations::LandingPage, std::make_shared<ShellData>()));
    // Asking for the wrong type comes first on purpose: it must return null without using up the
    // stored data, which the next call then takes.
    EXPECT_EQ(Navigator::GetStateTransitionData<OtherData>(), nullptr);
    EXPECT_NE(Navigator::GetStateTransitionData<ShellData>(), nullptr);
    EXPECT_EQ(Navigator::GetStateTransitionData<ShellData>(), nullptr);
}

TEST_F(NavFixture, Conversions) {
    // Several games share the scene called Game, so the scene name alone cannot tell them apart
    // and converts to OmbritGame.
    EXPECT_EQ(Navigator::ConvertToNavLocation("Game"), NavLocations::OmbritGame);
    EXPECT_EQ(Navigator::ConvertToNavLocation("Nowhere"), NavLocations::None);
    EXPECT_EQ(Navigator::ConvertGameNameToNavLocation("AsteroidGame"), NavLocations::AsteroidGame);
    // Game names are matched with regard to case, so the lower-case spelling gives None.
    EXPECT_EQ(Navigator::ConvertGameNameToNavLocation("asteroidgame"), NavLocations::None);
    EXPECT_TRUE(Navigator::IsNavLocationGame(NavLocations::TemplateGame));
    EXPECT_FALSE(Navigator::IsNavLocationGame(NavLocations::TestGameScene));
}

TEST_F(NavFixture, OnlyWebLinksAreOpened) {
    std::vector<std::string> opened;
    Engine::Application::SetUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    Navigator::GoToUrl(std::nullopt);
    Navigator::GoToUrl(std::string("file:///etc/passwd"));
    Navigator::GoToUrl(std::string("https://example.org/faq"));
    // The opener refers to the local vector opened, so it is removed before that goes out of
    // scope.
    Engine::Application::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/faq"}));
    ASSERT_FALSE(errors.empty());
    // The first error belongs to the call without a link, which was made before the others.
    EXPECT_EQ(errors[0].rfind("[Quorvel.Common.Navigator] Cannot open empty url.", 0), 0u);
}

// A scene load that is ready is seen in the next frame or two, not after a
// fixed polling interval (six frames or more at 60 fps).
TEST_F(NavFixture, ALoadThatIsReadyIsSeenWithinTwoFrames) {
    Engine::Time::SetTargetFrameRate(60);
    const auto startFrame = Engine::Time::FrameCount();
    auto load = Engine::Start(Navigator::LoadSceneAsync(NavLocations::LandingPage));
    ASSERT_TRUE(host.RunUntil([&] { return load.IsCompleted(); }));
    EXPECT_TRUE(load.Result());
    EXPECT_LE(Engine::Time::FrameCount() - startFrame, 2);
}
