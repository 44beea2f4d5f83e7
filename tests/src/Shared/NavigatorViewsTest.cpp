// The navigator with the app's screen and dialog stacks: the one road out of
// the app (UnloadApplication) for every error, and what a transition does
// besides activating the scene.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/anim/AnimatorController.h"
#include "engine/io/Resources.h"
#include "engine/scene/SceneManager.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Services/StateData.h"
#include "tests/src/Shared/Views/ViewsFixture.h"

namespace ViewsTest {
namespace {

// Uses the aliasing constructor with an empty owner: the result points at the component but has no
// reference count and never deletes it. The fixture's game objects own their components, so a
// normal shared_ptr would destroy them a second time. The component must outlive every copy of
// this pointer.
template <typename T>
std::shared_ptr<T> NotOwned(T* component) {
    return std::shared_ptr<T>(std::shared_ptr<void>(), component);
}

// Adds the navigator to the views fixture, with its screen and dialog stacks bound as services.
// The navigator and StateData are static, so both are cleared on the way in and on the way out,
// and no test sees an error recorded by another.
struct NavigatorViewsTest : ViewsFixture {
    NavigatorViewsTest() {
        Navigator::Reset();
        for (const char* name : {"AppEntry", "LandingPage", "SignUpOrLogIn", "ErrorPage", "Game"}) {
            Engine::SceneManager::Register(
                name, [n = std::string(name)](Engine::Scene&) { Engine::GameObject::Create(n + "Root"); });
        }
        // The stacks live across scenes, as the app's do.
        Engine::GameObject::DontDestroyOnLoad(canvasObject);
        // Bound before Init, so the navigator can find both managers from its first use on.
        Services::ServiceLocator::Bind<ScreenManager>(NotOwned(screens));
        Services::ServiceLocator::Bind<DialogManager>(NotOwned(dialogs));
        Navigator::Init();
        StateData::ApplicationError = ApplicationError::None;
        StateData::ClearRecordedExceptions();
    }
    ~NavigatorViewsTest() override {
        Navigator::Reset();
        StateData::ApplicationError = ApplicationError::None;
        StateData::ClearRecordedExceptions();
    }
    std::string ActiveScene() { return Engine::SceneManager::ActiveScene()->Name(); }
    // Runs an unload to its end; a player closes the alerts it shows.
    bool Unload(ApplicationError error, bool wasErrorDriven, std::exception_ptr e,
                std::vector<std::string>* alertTitles = nullptr) {
        // Only started here, because the unload does not end while one of its alerts is open, and
        // the loop below has to close it.
        auto unload = Engine::Start(Navigator::UnloadApplication(error, wasErrorDriven, std::move(e)));
        host.RunUntil(
            [&] {
                if (auto* alert = dynamic_cast<SimpleDialog*>(dialogs->Top())) {
                    // The title is read before the dismissal, while the alert is still on top of
                    // the stack.
                    if (alertTitles) alertTitles->push_back(alert->titleField->GetText());
                    alert->DismissWithButton(0);
                }
                return unload.IsCompleted();
            },
            10);
        EXPECT_TRUE(unload.IsCompleted());
        Seconds(0.5);
        // Result is read only from a completed task, so an unload that hangs gives a failed
        // expectation and false.
        return unload.IsCompleted() && unload.Result();
    }
};

TEST_F(NavigatorViewsTest, EveryApplicationErrorTakesTheAppToItsScene) {
    struct Case {
        ApplicationError error;
        const char* scene;
        bool recorded;  // the error page's error and exception are kept
        const char* alert;
    };
    // LoginRequired is the one row that leads to the sign-in scene. It shows an alert there and
    // records nothing, while the other rows, None included, end on the error page with the error
    // and its exception kept for display.
    const Case cases[] = {
        {ApplicationError::None, "ErrorPage", true, nullptr},
        {ApplicationError::NetworkConnectionUnavailable, "ErrorPage", true, nullptr},
        {ApplicationError::ClientOutOfDate, "ErrorPage", true, nullptr},
        {ApplicationError::ServerOutOfDate, "ErrorPage", true, nullptr},
        {ApplicationError::TransientClient, "ErrorPage", true, nullptr},
        {ApplicationError::ServerError, "ErrorPage", true, nullptr},
        {ApplicationError::GeoFencingViolation, "ErrorPage", true, nullptr},
        {ApplicationError::LoginRequired, "SignUpOrLogIn", false, "Login Required"},
        {ApplicationError::UserSuspended, "ErrorPage", true, nullptr},
        {ApplicationError::Unknown, "ErrorPage", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.error));
        std::vector<std::string> alerts;
        auto why = std::make_exception_ptr(std::runtime_error("why"));
        EXPECT_TRUE(Unload(c.error, true, why, &alerts));
        EXPECT_EQ(ActiveScene(), c.scene);
        EXPECT_EQ(Navigator::CurrentNavLocation(),
                  c.recorded ? NavLocations::ErrorPage : NavLocations::SignUpOrLogIn);
        EXPECT_EQ(StateData::ApplicationError, c.recorded ? c.error : ApplicationError::None);
        // Comparing exception pointers checks that it is the same exception object, not just one
        // with an equal message.
        EXPECT_EQ(StateData::GetRecordedException(0) == why, c.recorded);
        EXPECT_EQ(alerts, c.alert ? std::vector<std::string>{c.alert} : std::vector<std::string>{});
        // From somewhere else again for the next error.
        ASSERT_TRUE(host.Run(Navigator::LoadSceneAsync(NavLocations::AppEntry)));
        // Leaving the error page matters: an error raised there keeps the one already recorded, so
        // the next row would otherwise find the previous row's error.
        Navigator::TransitionScene();
        Frames(2);
        StateData::ApplicationError = ApplicationError::None;
        StateData::ClearRecordedExceptions();
    }
    // Signing out is no error: the landing page, nothing recorded.
    EXPECT_TRUE(Unload(ApplicationError::Unknown, false, std::make_exception_ptr(std::runtime_error("x"))));
    // With wasErrorDriven false the error code and the exception passed in are disregarded,
    // although both are set.
    EXPECT_EQ(ActiveScene(), "LandingPage");
    EXPECT_EQ(StateData::ApplicationError, ApplicationError::None);
    EXPECT_FALSE(StateData::HasRecordedException());
}

TEST_F(NavigatorViewsTest, AFatalErrorOnTheErrorPageKeepsTheFirstOne) {
    auto first = std::make_exception_ptr(std::runtime_error("first"));
    ASSERT_TRUE(Unload(ApplicationError::ServerError, true, first));
    ASSERT_EQ(ActiveScene(), "ErrorPage");
    // The second unload still reports success even though it changes nothing: the page goes on
    // showing the first error, which is usually the cause of the later ones.
    EXPECT_TRUE(
        Unload(ApplicationError::Unknown, true, std::make_exception_ptr(std::runtime_error("second"))));
    EXPECT_EQ(StateData::ApplicationError, ApplicationError::ServerError);
    EXPECT_EQ(StateData::GetRecordedException(0), first);
    // An expired login still goes to the sign-in scene.
    std::vector<std::string> alerts;
    // No exception is passed here; the login path does not need one, since it records none.
    EXPECT_TRUE(Unload(ApplicationError::LoginRequired, true, nullptr, &alerts));
    EXPECT_EQ(ActiveScene(), "SignUpOrLogIn");
    EXPECT_EQ(alerts, std::vector<std::string>{"Login Required"});
}

TEST_F(NavigatorViewsTest, ATransitionLetsGoOfTheAssetsNothingUses) {
    // Both loads name the same controller. The strong pointer keeps it alive during the setup, and
    // the weak one observes it without holding it.
    auto held = Engine::AnimatorController::Load("Testing/Animators/ThreeStates");
    std::weak_ptr<const Engine::AnimatorController> dropped =
        Engine::AnimatorController::Load("Testing/Animators/ThreeStates");
    ASSERT_TRUE(held);
    // From here on the cache is the last holder, so whether the weak pointer expires shows exactly
    // when the cache lets go.
    held.reset();
    ASSERT_FALSE(dropped.expired()) << "the cache keeps a loaded controller";
    ASSERT_TRUE(host.Run(Navigator::LoadSceneAsync(NavLocations::LandingPage)));
    Navigator::TransitionScene();
    // Checked before any frame has run, so the release has to happen inside TransitionScene itself
    // and not later with the scene change.
    EXPECT_TRUE(dropped.expired()) << "released at the transition";
    Frames(2);
    EXPECT_EQ(ActiveScene(), "LandingPage");
}

TEST_F(NavigatorViewsTest, ALocationThatRequiresTheLoadingScreenComesUpBehindIt) {
    Navigator::ReplaceNavConfig(NavLocations::SignUpOrLogIn, {"SignUpOrLogIn", -1, true, false});
    ASSERT_TRUE(host.Run(Navigator::LoadSceneAsync(NavLocations::SignUpOrLogIn)));
    // Taken after the load but before the transition, so it names the scene that must stay active
    // while the loading screen comes up.
    const std::string before = ActiveScene();
    Navigator::TransitionScene();
    // No frame has run since the transition, so the loading screen has to be created within that
    // call. It is asserted because the next lines dereference it.
    ASSERT_NE(screens->CurrentLoadingScreen(), nullptr) << "the loading screen is shown first";
    ASSERT_TRUE(screens->CurrentLoadingScreen()->textElement);
    EXPECT_EQ(screens->CurrentLoadingScreen()->textElement->GetText(), Navigator::LOADING_TEXT);
    Frames(2);
    EXPECT_EQ(ActiveScene(), before) << "not before the loading screen is up";
    // Two frames were too early for the scene, but after another half second the loading screen is
    // up and the activation has followed.
    Seconds(0.5);
    EXPECT_EQ(ActiveScene(), "SignUpOrLogIn");
    EXPECT_NE(screens->CurrentLoadingScreen(), nullptr) << "the scene comes up behind it";
    // A location without the setting comes up at once.
    ASSERT_TRUE(host.Run(Navigator::LoadSceneAsync(NavLocations::LandingPage)));
    Navigator::TransitionScene();
    // A single frame is enough here, in contrast to the wait above, because nothing has to be
    // shown first.
    Frames(1);
    EXPECT_EQ(ActiveScene(), "LandingPage");
}

}  // namespace
}  // namespace ViewsTest
