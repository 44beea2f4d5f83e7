/*
 * Loads the error page through the navigator for a chosen application error and checks its text,
 * its button and what becomes of the recorded exception. The tests go through Show, which stores
 * the error in StateData, loads the scene, makes the transition and returns the page it finds.
 * That state is static and outlives a test, so the fixture resets it first; a test that needs a
 * cause records it after that reset and before calling Show.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shell/ErrorPageContext.h"
#include "src/Shell/Scenes/PlaceholderScenes.h"

using namespace Quorvel;
using Common::ApplicationError;
using Common::StateData;
using Shell::ErrorPageContext;

namespace {

struct ErrorPageFixture : ::testing::Test {
    Engine::TestHost host;
    ErrorPageFixture() {
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        Engine::EventSystem::Reset();
        Common::Navigator::Reset();
        Common::Navigator::Init();
        ErrorPageContext::RegisterScene();
        Shell::Scenes::PlaceholderScenes::Register();
        // A bare entry scene whose only sign is an object named EntryRoot; the retry test waits
        // for that name.
        Engine::SceneManager::Register("AppEntry",
                                       [](Engine::Scene&) { Engine::GameObject::Create("EntryRoot"); });
        Common::QuorvelClientInfo::Reset();
        Common::QuorvelClientInfo::CurrentClientVersion = "0.1.0";
        StateData::ClearRecordedExceptions();
        StateData::AppData = {};
    }
    ~ErrorPageFixture() override {
        Engine::EventSystem::Reset();
        Common::Navigator::Reset();
    }
    // The error is stored before the load so that it is there when the page is built. The result
    // is null if no page was found, hence the callers' ASSERT_NE.
    ErrorPageContext* Show(ApplicationError error) {
        StateData::ApplicationError = error;
        EXPECT_TRUE(host.Run(Common::Navigator::LoadSceneAsync(Common::NavLocations::ErrorPage)));
        Common::Navigator::TransitionScene();
        host.RunFrames(2);
        return Engine::GameObject::FindObjectOfType<ErrorPageContext>();
    }
};

}  // namespace

TEST_F(ErrorPageFixture, NetworkUnavailableOffersARetryThatReloadsTheEntryScene) {
    auto* page = Show(ApplicationError::NetworkConnectionUnavailable);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->errorPageText->GetText(), ErrorPageContext::NETWORK_UNAVAILABLE_TEXT);
    // The fixture has emptied AppData, so no server version is known yet.
    EXPECT_EQ(page->serverVersion->GetText(), "Server Version: no response from server yet");
    EXPECT_EQ(page->clientVersion->GetText(), "Client Version: 0.1.0");
    ASSERT_TRUE(page->retryButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(page->retryButton->Label(), "RETRY");
    if (const char* out = std::getenv("QUORVEL_TEST_PNG")) Engine::Screenshot::Save(out);
    page->retryButton->OnClick().Invoke();
    // The button locks at once, so a second press cannot start another load while the entry scene
    // is on its way.
    EXPECT_FALSE(page->retryButton->Interactive());
    ASSERT_TRUE(host.RunUntil([] { return Engine::GameObject::FindByName("EntryRoot") != nullptr; }, 5));
}

TEST_F(ErrorPageFixture, OutOfDateWithoutStoreLinkHidesTheButton) {
    auto* page = Show(ApplicationError::ClientOutOfDate);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->errorPageText->GetText(), ErrorPageContext::CLIENT_OUT_OF_DATE_TEXT);
    EXPECT_FALSE(page->retryButton->GetGameObject().ActiveSelf());
}

TEST_F(ErrorPageFixture, OtherErrorsTakeTheRecordedExceptionAndClearIt) {
    StateData::RecordException(std::make_exception_ptr(std::runtime_error("disk full")));
    auto* page = Show(ApplicationError::TransientClient);
    ASSERT_NE(page, nullptr);
    // The recorded message stands in quotes on the middle line.
    EXPECT_EQ(page->errorPageText->GetText(),
              "An unexpected error has occured!\n\"disk full\"\nPlease try again later.");
    EXPECT_FALSE(StateData::HasRecordedException());
    EXPECT_FALSE(page->retryButton->GetGameObject().ActiveSelf());
}

TEST_F(ErrorPageFixture, AFixedTextPageAlsoClearsTheRecordSoALaterPageIsNotStale) {
    StateData::RecordException(std::make_exception_ptr(std::runtime_error("old cause")));
    // This page shows a fixed text and not the cause, yet the record must go, or a later error
    // page would show "old cause".
    auto* page = Show(ApplicationError::NetworkConnectionUnavailable);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(StateData::HasRecordedException());
}
