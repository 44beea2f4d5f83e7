// The ad cover in a headless run of the app against the local server: the
// client starts as it does from the command line (the LOCAL stack), reaches
// the shell, and then plays interstitials through the desktop ad network.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/ClientHost.h"
#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "platform/ads/DesktopMediationSdk.h"
#include "src/Games/Shared/GameRunner.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/PresentingServices/AppLovinAdService.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Screens/AdScreen.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/AppSetupContext.h"
#include "support/LocalServerProcess.h"
#include "support/LogCapture.h"

using namespace Quorvel;
using Common::Services::AdSlots;
using Common::Services::AppLovinAdService;
using Common::Services::ServiceLocator;
using Common::Views::AdScreen;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;

namespace {

// A network that reports its ad loaded but never ready to show.
struct NeverReadyNetwork final : Platform::IMediationSdk {
    // Counts requests to show an ad, so a test can prove that none was made.
    int shows = 0;
    void SetSdkKey(const std::string&) override {}
    // Start and load both report success from inside the call itself, so the service has its
    // answer before the call returns.
    void InitializeSdk() override { SdkInitialized.Invoke(); }
    void LoadInterstitial(const std::string& id) override { InterstitialLoaded.Invoke(id); }
    bool IsInterstitialReady(const std::string&) override { return false; }
    void ShowInterstitial(const std::string&, const std::string&) override { ++shows; }
};

// Holds one run of the client with its server, ad network and ad service, together with what
// `Show` observed. A test calls `StartClient` first, since the ad service does not exist before
// it.
struct AdCoverRun : ::testing::Test {
    Engine::TestHost host;
    ::TestSupport::LogCapture log;
    std::unique_ptr<LocalServerProcess> server;
    std::shared_ptr<Platform::DesktopMediationSdk> network = std::make_shared<Platform::DesktopMediationSdk>(
        Platform::DesktopAdSettings{.loadSeconds = 0.5, .displaySeconds = 2.0});
    // The network that `StartClient` hands to the ad service. A test that wants another one has to
    // assign it before starting the client.
    std::shared_ptr<Platform::IMediationSdk> adNetwork = network;
    std::unique_ptr<AppLovinAdService> ad;
    // What the test saw of the cover while the show ran.
    bool coverSeen = false;
    std::string firstText;
    // Overwritten on each frame with a cover, so after the show it holds the text of the last
    // frame before the cover closed.
    std::string lastText;

    ~AdCoverRun() override {
        // The ad service goes first, while the scenes, the bound services and the configuration it
        // was set up with still exist. The static state is then cleared for the next test in this
        // process.
        ad.reset();
        Engine::SceneManager::Reset();
        ServiceLocator::Clear();
        Common::Config::ApplicationConfig::ResetForTests();
        Engine::EventSystem::Reset();
        ::unsetenv("QUORVEL_SERVER_HOST_URL");
    }

    // Starts the client against a local server and runs until the shell is up.
    void StartClient(const LocalServerOptions& options = {}) {
        // The server has to run before the configuration is read, because its address is passed on
        // through the environment below.
        server = std::make_unique<LocalServerProcess>(options);
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        Engine::EventSystem::Reset();
        ServiceLocator::Clear();
        // These are static values that an earlier test in the same process may have left behind;
        // the client has to start as if freshly launched.
        Common::StateData::DidBootstrapApp = false;
        Common::StateData::ActiveGameData.reset();
        Games::Common::GameRunner::ActiveGameRunner().reset();
        Common::Navigator::Reset();
        Common::QuorvelClientInfo::Reset();
        Common::Config::ApplicationConfig::ResetForTests();
        // The stack is chosen after the reset and before `Init`, which then works with the LOCAL
        // one.
        Common::Config::ApplicationConfig::SetStackOverride(Common::Config::ServerConfig::LOCAL);
        ::setenv("QUORVEL_SERVER_HOST_URL", server->Host().c_str(), 1);
        App::ClientHost::RegisterScenes();
        Common::Config::ApplicationConfig::Init();
        Shell::AppSetupContext::RuntimeInitialization();
        Engine::SceneManager::LoadSceneAsync("AppEntry");
        // Start-up goes through several frames and server calls, so the condition is the active
        // scene's name and not a fixed number of frames.
        ASSERT_TRUE(host.RunUntil(
            [] {
                auto* scene = Engine::SceneManager::ActiveScene();
                return scene && scene->Name() == "Shell";
            },
            60));
        host.RunFrames(3);
        // The test makes an ad service of its own, so it can choose the network and reach the
        // service directly. It uses the configuration of the running client, including its waiting
        // times.
        ad = std::make_unique<AppLovinAdService>(adNetwork);
        ad->Init(*Common::Config::ApplicationConfig::Instance()->Data(), "local-android-interstitial");
        ASSERT_TRUE(host.RunUntil([this] { return ad->SdkInitialized(); }, 5));
    }

    // Yields null when there is no screen manager, when no screen is active, and when the active
    // screen is of another type, so callers need a single check.
    AdScreen* Cover() const {
        auto screens = ServiceLocator::Get<Common::Views::ScreenManager>();
        return screens ? dynamic_cast<AdScreen*>(screens->ActiveScreen()) : nullptr;
    }

    // Runs a show to its end, watching the cover frame by frame.
    bool Show() {
        // The show is started without waiting for it, so the loop below can look at the cover
        // between frames.
        auto show = Engine::Start(ad->ShowAdInterstitialAsync());
        bool ended = host.RunUntil(
            [&] {
                if (auto* cover = Cover()) {
                    // Taken just once, on the first frame that has a cover.
                    if (!coverSeen) firstText = cover->PlaceholderText();
                    coverSeen = true;
                    lastText = cover->PlaceholderText();
                }
                return show.IsCompleted();
            },
            30);
        EXPECT_TRUE(ended);
        return show.Result();
    }
    void ExpectCoverGone() {
        // A few frames are left for the screen to be taken down. The second check searches the
        // objects themselves, so a cover that is merely no longer the active screen would still be
        // found.
        host.RunFrames(3);
        EXPECT_EQ(Cover(), nullptr);
        EXPECT_EQ(Engine::GameObject::FindObjectOfType<AdScreen>(), nullptr);
        EXPECT_FALSE(ad->AdViewOn());
    }
};

TEST_F(AdCoverRun, ANewPennyAdIsToldToTheServerAndPlaysOverTheCover) {
    StartClient();
    EXPECT_TRUE(host.Run(ad->LoadInterstitialInBackground(AdSlots::NewPenny), 5));
    // A true result above means that the load was accepted; the ad itself arrives later, after the
    // network's half second.
    ASSERT_TRUE(host.RunUntil([this] { return ad->IsAdLoaded(); }, 5));
    bool placeholderShown = false;
    // The state is sampled at the moment the ad comes up, because it is gone again once the show
    // has ended. All three conditions have to hold at the same time.
    auto watch = network->InterstitialDisplayed.Add([&](const std::string&) {
        placeholderShown =
            network->ShowingPlacement() == "NewPenny" && network->PlaceholderVisible() && Cover() != nullptr;
    });
    // The local server refuses "/ads/finish" without an "/ads/start" before
    // it, so a show that succeeds posted both, in that order.
    EXPECT_TRUE(Show());
    EXPECT_TRUE(coverSeen);
    EXPECT_TRUE(placeholderShown);
    EXPECT_EQ(firstText, AdScreen::LOADING_TEXT);
    EXPECT_EQ(lastText, AdScreen::COMPLETE_TEXT);
    ExpectCoverGone();
    EXPECT_FALSE(ad->AdAlreadyInProgress());
    EXPECT_EQ(log.Texts(Engine::LogLevel::Error).size(), 0u);
}

TEST_F(AdCoverRun, AFailedStartSkipsTheAdAndPostsNoFinish) {
    LocalServerOptions options;
    // Makes the server answer the start call with status 400.
    options.fail = {"/ads/start=400"};
    StartClient(options);
    EXPECT_TRUE(host.Run(ad->LoadInterstitialInBackground(AdSlots::NewPenny), 5));
    ASSERT_TRUE(host.RunUntil([this] { return ad->IsAdLoaded(); }, 5));
    // A finish posted after the failed start would be refused by the server
    // and fail the whole show.
    EXPECT_FALSE(Show());
    // The start call is posted before the cover opens, so its failure ends the show without the
    // player seeing anything.
    EXPECT_FALSE(coverSeen);
    EXPECT_EQ(network->ShowingPlacement(), "");
    ExpectCoverGone();
}

TEST_F(AdCoverRun, WithNoAdLoadedTheCoverShowsItsErrorAndTheShowYieldsFalse) {
    StartClient();
    // Nothing was loaded beforehand. Unlike after a refused start, the cover does open here, and
    // it closes with the same final text as after a played ad.
    EXPECT_FALSE(Show());
    EXPECT_TRUE(coverSeen);
    EXPECT_EQ(lastText, AdScreen::COMPLETE_TEXT);
    ExpectCoverGone();
    bool logged = false;
    for (const auto& l : log.lines) logged |= l.text.find("No ad was being loaded.") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(AdCoverRun, AnAdThatNeverGetsReadyIsGivenUpAfterTheLoadGraceTime) {
    auto never = std::make_shared<NeverReadyNetwork>();
    // Assigned before the client starts, because the service keeps the network it is created with.
    adNetwork = never;
    StartClient();
    EXPECT_TRUE(host.Run(ad->LoadInterstitialInBackground(AdSlots::PostGame), 5));
    // No waiting is needed, since this network reports the load from inside the call.
    ASSERT_TRUE(ad->IsAdLoaded());
    // `Show` would run to the end in one go; here the test has to look while the show is still
    // waiting.
    auto show = Engine::Start(ad->ShowAdInterstitialAsync());
    // The grace time of the LOCAL stack is 5 s: still waiting before it.
    host.RunFor(4);
    EXPECT_FALSE(show.IsCompleted());
    // Four seconds have passed, so the five allowed here leave room for the grace time to run out.
    ASSERT_TRUE(host.RunUntil([&] { return show.IsCompleted(); }, 5));
    EXPECT_FALSE(show.Result());
    EXPECT_EQ(never->shows, 0);
    EXPECT_FALSE(ad->AdAlreadyInProgress());
    ExpectCoverGone();
    bool logged = false;
    for (const auto& l : log.lines)
        logged |= l.text.find("Not ready to display ad: local-android-interstitial") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
