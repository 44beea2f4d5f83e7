// The landing page and the sign-in scene, screen by screen, as a player goes
// through them: the app starts as the executable does (LOCAL stack, the fake
// server off), the test taps the screens' buttons and types into their
// fields, and the real sign-in service talks to the local server's identity
// double over HTTP.

#include <gtest/gtest.h>
#include <httplib.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "app/ClientHost.h"
#include "app/DeepLinkInbox.h"
#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/io/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RichText.h"
#include "platform/crashreport/CrashReporting.h"
#include "platform/crashreport/RecordingCrashReporter.h"
#include "platform/protectedstorage/ProtectedStorage.h"
#include "src/Games/Shared/GameRunner.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Components/Navigation/NavigationBar.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/IAuthService.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/PresentingServices/CognitoAPI.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/EventHandler.h"
#include "src/Shared/Services/IEventDispatchService.h"
#include "src/Shared/Services/IPushNoteService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Dialogs/SimpleDialog.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/AppSetupContext.h"
#include "src/Shell/Scenes/PlaceholderScenes.h"
#include "src/Shell/SignIn/LoginLocalization.h"
#include "src/Shell/SignIn/SignInControllers.h"
#include "src/Shell/SignIn/SignInScreens.h"
#include "support/AppState.h"
#include "support/LocalStackApp.h"
#include "support/MemoryStorage.h"
#include "tools/localserver/LocalServer.h"
#include "tools/localserver/ServerOptions.h"
#include "tools/localserver/WorldState.h"

using namespace Quorvel;
using namespace Quorvel::Shell::SignIn;
using Common::StateData;
using Common::Services::ServiceLocator;
namespace fs = std::filesystem;
namespace json = boost::json;

namespace {

constexpr const char* SMS_CODE = "424242";

using TestSupport::MemoryStorage;

struct SignInFlow : TestSupport::LocalStackApp {
    MemoryStorage* storage = nullptr;

    SignInFlow() : LocalStackApp("signin-flow") {
        screenWait = 30;
        auto s = std::make_unique<MemoryStorage>();
        storage = s.get();
        Platform::ProtectedStorage::Override(std::move(s));
        atTeardown.push_back([] { Platform::ProtectedStorage::Override(nullptr); });
    }

    // The local server on a copy of its data, with the player's queue status;
    // the app's settings: the LOCAL stack with the real sign-in service.
    void StartServer(const std::string& queueStatus, std::vector<std::string> args = {}) {
        args.insert(args.end(), {"--sms-code", SMS_CODE});
        LocalStackApp::StartServer(std::move(args), [&](json::object& player) {
            player["inviteData"].as_object()["status"] = queueStatus;
        });
        if (HasFatalFailure()) return;
        UseTheIdentityDouble();
    }

    // Starts the app and runs until the landing page or the sign-in scene.
    std::string Start() {
        LaunchApp();
        WaitForScene({"LandingPage", "SignUpOrLogIn", "Shell", "ErrorPage"});
        return Scene();
    }

    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("QUORVEL_SIGNIN_SHOTS")) {
            host.RunFrames(20);
            Engine::Screenshot::Save((fs::path(dir) / (name + ".png")).string());
        }
    }

    // Landing page -> get started -> instructions -> phone option -> number.
    SignUpScreen* ToPhoneScreen() {
        auto* landing = Engine::GameObject::FindObjectOfType<LandingContext>();
        if (!landing) return nullptr;
        host.RunFrames(5);
        Shot("landing");
        if (!Tap(landing->getStartedButton)) return nullptr;
        EXPECT_FALSE(landing->loginButton->IsInteractable());  // off from the press on
        if (!WaitForScene({"SignUpOrLogIn"})) return nullptr;
        auto* instructions = WaitFor<InstructionsScreen>();
        if (!instructions) return nullptr;
        EXPECT_EQ(instructions->firstStepTextfield->GetText(), LoginLocalization::STEP_ONE);
        Shot("instructions");
        if (!Tap(instructions->SubmitButton)) return nullptr;
        auto* multi = WaitFor<MultiSignUpScreen>();
        if (!multi) return nullptr;
        EXPECT_EQ(multi->loginPromptText->GetText(), LoginLocalization::SIGN_UP_LOGIN_PROMPT_FTUE);
        Shot("multi-sign-up");
        if (!Tap(multi->phoneButton)) return nullptr;
        return WaitFor<SignUpScreen>();
    }
    ConfirmScreen* ToCodeScreen(const std::string& digits) {
        auto* phone = ToPhoneScreen();
        if (!phone) return nullptr;
        phone->PrimaryInputField->SetText(digits);
        Shot("phone-number");
        if (!Tap(phone->SubmitButton)) return nullptr;
        return WaitFor<ConfirmScreen>();
    }
    // A queued player's road: the code screen, the right code, the queue.
    QueuedScreen* ToQueuedScreen() {
        auto* code = ToCodeScreen("5555550123");
        if (!code) return nullptr;
        code->PrimaryInputField->SetText(SMS_CODE);
        if (!Tap(code->SubmitButton)) return nullptr;
        return WaitFor<QueuedScreen>();
    }

    // The back arrow the player sees in a screen's navigation bar.
    static Common::Components::ImageButton* BackArrow(Common::Views::ScreenView<>* screen) {
        auto* bar =
            screen ? dynamic_cast<Common::Components::NavigationBar*>(screen->NavigationBar()) : nullptr;
        return bar ? bar->leading : nullptr;
    }
    // Neither the service's record nor protected storage holds a sign-in.
    bool NoSignInKept() const {
        auto auth = ServiceLocator::Get<Common::Services::IAuthService>();
        if (!auth) return false;
        const auto& u = auth->User();
        if (u.AccessToken || u.IdToken || u.RefreshToken || u.AuthenticatingSessionId || u.PhoneNumber)
            return false;
        for (const auto& [key, text] : storage->items) {
            const auto stored = json::parse(text).as_object();
            for (const char* field :
                 {"AccessToken", "IdToken", "RefreshToken", "AuthenticatingSessionId", "PhoneNumber"}) {
                const auto* v = stored.if_contains(field);
                if (v && v->is_string() && !v->as_string().empty()) return false;
            }
        }
        return true;
    }
    // The road back ends on a landing page whose buttons take a press, with
    // no one signed in.
    void ExpectAWorkingLandingPage() {
        ASSERT_TRUE(WaitForScene({"LandingPage"})) << Scene();
        host.RunFrames(30);
        auto* landing = Engine::GameObject::FindObjectOfType<LandingContext>();
        ASSERT_TRUE(landing);
        EXPECT_TRUE(landing->getStartedButton->IsInteractable());
        EXPECT_TRUE(landing->loginButton->IsInteractable());
        EXPECT_FALSE(Common::QuorvelClientInfo::IsUserAuthenticated());
    }
    // From the landing page through a phone number and its code into the
    // shell, which then settles for a second.
    void SignInByPhoneToTheShell() {
        ASSERT_EQ(Start(), "LandingPage");
        auto* code = ToCodeScreen("5555550123");
        ASSERT_TRUE(code);
        code->PrimaryInputField->SetText(SMS_CODE);
        ASSERT_TRUE(Tap(code->SubmitButton));
        ASSERT_TRUE(WaitForScene({"Shell"})) << Scene();
        host.RunFrames(60);
    }
};

TEST_F(SignInFlow, NewPlayerGoesFromTheLandingPageToTheShellByPhone) {
    StartServer("playing");
    ASSERT_EQ(Start(), "LandingPage");
    auto* code = ToCodeScreen("5555550123");
    ASSERT_TRUE(code);
    EXPECT_EQ(code->passcodeInstructionsText->GetText(),
              "Enter the verification code sent to (555) 555-0123.");
    code->PrimaryInputField->SetText("42424");
    EXPECT_FALSE(code->SubmitButton->Interactive());  // five characters are not enough
    code->PrimaryInputField->SetText(SMS_CODE);
    Shot("sms-code");
    ASSERT_TRUE(Tap(code->SubmitButton));
    EXPECT_TRUE(WaitForScene({"Shell"})) << Scene();
    EXPECT_TRUE(Common::QuorvelClientInfo::IsUserAuthenticated());
    // Neither the number nor the code reaches the log.
    EXPECT_FALSE(Logged("5555550123"));
    EXPECT_FALSE(Logged("555-0123"));
}

TEST_F(SignInFlow, ReturningPlayerLogsInWithTheContinueTexts) {
    StartServer("playing");
    ASSERT_EQ(Start(), "LandingPage");
    auto* landing = Engine::GameObject::FindObjectOfType<LandingContext>();
    ASSERT_TRUE(landing);
    host.RunFrames(5);
    ASSERT_TRUE(Tap(landing->loginButton));
    ASSERT_TRUE(WaitForScene({"SignUpOrLogIn"}));
    // No instructions for a returning player: the sign-in methods come first.
    auto* multi = WaitFor<MultiSignUpScreen>();
    ASSERT_TRUE(multi);
    EXPECT_EQ(multi->loginPromptText->GetText(), LoginLocalization::SIGN_UP_LOGIN_PROMPT);
    EXPECT_EQ(multi->googleLabel->GetText(), LoginLocalization::CONTINUE_WITH_GOOGLE_LABEL);
    EXPECT_FALSE(multi->ftueVisuals->ActiveSelf());
    ASSERT_TRUE(Tap(multi->phoneButton));
    auto* phone = WaitFor<SignUpScreen>();
    ASSERT_TRUE(phone);
    phone->PrimaryInputField->SetText("5555550100");  // the seeded player
    ASSERT_TRUE(Tap(phone->SubmitButton));
    auto* code = WaitFor<ConfirmScreen>();
    ASSERT_TRUE(code);
    code->PrimaryInputField->SetText(SMS_CODE);
    ASSERT_TRUE(Tap(code->SubmitButton));
    EXPECT_TRUE(WaitForScene({"Shell"})) << Scene();
}

TEST_F(SignInFlow, WrongCodeShowsTheErrorAndARefusedSignInLeavesOnlyTheResendButton) {
    StartServer("playing");
    ASSERT_EQ(Start(), "LandingPage");
    auto* code = ToCodeScreen("5555550123");
    ASSERT_TRUE(code);
    // Submits a code and closes the error alert it brings; the alert's title.
    std::string body;
    auto submitWrong = [&](const std::string& typed) -> std::string {
        code->PrimaryInputField->SetText(typed);
        if (!Tap(code->SubmitButton)) return "(not submitted)";
        if (!host.RunUntil([&] { return Dialog() != nullptr; }, 30)) return "(no alert)";
        host.RunFrames(30);
        const std::string title = Dialog()->titleField->GetText();
        body = Dialog()->bodyField->GetText();
        Shot("wrong-code");
        Dialog()->DismissWithButton(0);
        host.RunFrames(60);
        return title;
    };
    // A mistyped code: the player may correct it and try again.
    EXPECT_EQ(submitWrong("111111"), "Error occurred while confirming code");
    // The provider's words for the player, without its operation or error type.
    EXPECT_EQ(body, "Invalid code provided, please try again.");
    EXPECT_TRUE(code->PrimaryInputField->IsInteractable());
    EXPECT_TRUE(code->ResendInteractive());
    // Once the provider gives up on this sign-in, only a new code helps.
    submitWrong("222222");
    submitWrong("333333");
    EXPECT_EQ(submitWrong("444444"), "Error occurred while confirming code");
    EXPECT_EQ(body, "Invalid session for the user, session is expired.");
    EXPECT_EQ(Scene(), "SignUpOrLogIn");
    EXPECT_TRUE(code->ResendInteractive());
    EXPECT_FALSE(code->SubmitButton->Interactive());
    EXPECT_FALSE(code->pasteButton->IsInteractable());
    EXPECT_FALSE(code->PrimaryInputField->IsInteractable());
    // A new code, its "OK", and the right code gets the player in.
    ASSERT_TRUE(Tap(code->resendCodeButton));
    ASSERT_TRUE(host.RunUntil([&] { return Dialog() != nullptr; }, 30));
    host.RunFrames(30);
    EXPECT_EQ(Dialog()->titleField->GetText(), "Code resent to\n(555) 555-0123");
    Dialog()->DismissWithButton(0);
    host.RunFrames(60);
    code->PrimaryInputField->SetText(SMS_CODE);
    ASSERT_TRUE(Tap(code->SubmitButton));
    EXPECT_TRUE(WaitForScene({"Shell"})) << Scene();
}

TEST_F(SignInFlow, QueuedPlayerSeesTheQueueScreenAndCanRefresh) {
    StartServer("queued");
    ASSERT_EQ(Start(), "LandingPage");
    auto* queued = ToQueuedScreen();
    ASSERT_TRUE(queued);
    host.RunFrames(30);
    EXPECT_EQ(queued->queueExplanationText->GetText(), LoginLocalization::QUEUE_EXPLANATION);
    EXPECT_TRUE(queued->queuePositionText->GetGameObject().ActiveSelf());
    // The world's queue rank is 17: the player is 18th in line.
    EXPECT_EQ(queued->queuePositionText->GetText(),
              "Success!\nYou are number 18 in line. Spots are opening up and we'll text you shortly.");
    Shot("queued");
    EXPECT_EQ(Scene(), "SignUpOrLogIn");
}

// A refresh the server refuses with a message holding rich-text tags: the
// alert shows the message as written, its tags as text, and the screen takes
// the next refresh.
TEST_F(SignInFlow, AQueuedPlayersRefusedRefreshShowsTheServersMessageAsWritten) {
    StartServer("queued");
    ASSERT_EQ(Start(), "LandingPage");
    auto* queued = ToQueuedScreen();
    ASSERT_TRUE(queued);
    host.RunFrames(30);
    server->Faults().AddFailure({"/users", 400, 1});
    server->Garbles().Add({"/users", "markup", "msg", 1});
    ASSERT_TRUE(Tap(queued->refreshButton));
    ASSERT_TRUE(host.RunUntil([&] { return Dialog() != nullptr; }, 30));
    host.RunFrames(30);
    EXPECT_EQ(Dialog()->titleField->GetText(), LoginLocalization::QUEUE_ERROR);
    const std::string shown = Engine::RichText::StripTags(Dialog()->bodyField->GetText());
    EXPECT_NE(shown.find("<color=red><b><size=300>"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Injected failure 400"), std::string::npos) << shown;
    Shot("queued-refresh-refused");
    Dialog()->DismissWithButton(0);
    host.RunFrames(60);
    EXPECT_TRUE(Tap(queued->refreshButton)) << "the refresh is offered again";
}

// The two roads back out of the sign-in scene: the back key on its first
// screen, and the log-out of a queued player.
TEST_F(SignInFlow, TheBackKeyOnTheFirstSignInScreenReturnsToTheLandingPage) {
    StartServer("playing");
    ASSERT_EQ(Start(), "LandingPage");
    auto* landing = Engine::GameObject::FindObjectOfType<LandingContext>();
    ASSERT_TRUE(landing);
    host.RunFrames(5);
    ASSERT_TRUE(Tap(landing->getStartedButton));
    ASSERT_TRUE(WaitForScene({"SignUpOrLogIn"}));
    ASSERT_TRUE(WaitFor<InstructionsScreen>());
    Engine::Application::NotifyBackKey();
    ExpectAWorkingLandingPage();
}

TEST_F(SignInFlow, AQueuedPlayerWhoLogsOutReturnsToTheLandingPage) {
    StartServer("queued");
    ASSERT_EQ(Start(), "LandingPage");
    auto* queued = ToQueuedScreen();
    ASSERT_TRUE(queued);
    ASSERT_TRUE(Common::QuorvelClientInfo::IsUserAuthenticated());
    ASSERT_TRUE(Tap(queued->logOutButton));
    ASSERT_TRUE(host.RunUntil([&] { return Dialog() != nullptr; }, 30));
    host.RunFrames(30);
    EXPECT_EQ(Dialog()->titleField->GetText(), "Are you sure you want to log out?");
    Dialog()->DismissWithButton(1);  // "LOG OUT"
    ExpectAWorkingLandingPage();
}

TEST_F(SignInFlow, AdmittedPlayerPicksAnInviterAndANameThenPlays) {
    StartServer("admitted");
    ASSERT_EQ(Start(), "LandingPage");
    auto* code = ToCodeScreen("5555550123");
    ASSERT_TRUE(code);
    code->PrimaryInputField->SetText(SMS_CODE);
    ASSERT_TRUE(Tap(code->SubmitButton));
    auto* activate = WaitFor<ActivateScreen>();
    ASSERT_TRUE(activate);
    EXPECT_EQ(activate->setInviterLabel->GetText(), "INVITED BY FRIEND?");
    EXPECT_FALSE(activate->inviterMessagingContainer->ActiveSelf());
    Shot("activate");

    ASSERT_TRUE(Tap(activate->setInviterButton));
    auto* referral = WaitFor<ReferralScreen>();
    ASSERT_TRUE(referral);
    EXPECT_TRUE(referral->SubmitButton->Interactive());  // an empty entry is allowed
    referral->PrimaryInputField->SetText("<b>nobody</b>");
    Shot("referral");
    ASSERT_TRUE(Tap(referral->SubmitButton));
    ASSERT_TRUE(host.RunUntil([&] { return Dialog() != nullptr; }, 30));
    host.RunFrames(30);
    EXPECT_EQ(Dialog()->titleField->GetText(), "Error occurred while setting inviter");
    EXPECT_EQ(Dialog()->bodyField->GetText(), LoginLocalization::REFERRAL_ERROR);
    Dialog()->DismissWithButton(0);
    host.RunFrames(60);
    ASSERT_EQ(Top(), referral);  // still open for another try
    referral->PrimaryInputField->SetText("rowan.k");
    ASSERT_TRUE(Tap(referral->SubmitButton));
    ASSERT_EQ(WaitFor<ActivateScreen>(), activate);
    EXPECT_EQ(activate->setInviterLabel->GetText(), "INVITED BY rowan.k");
    EXPECT_TRUE(activate->inviterMessagingContainer->ActiveSelf());

    activate->PrimaryInputField->SetText("x");
    EXPECT_FALSE(activate->SubmitButton->Interactive());
    activate->PrimaryInputField->SetText("newbie_1");
    ASSERT_TRUE(Tap(activate->SubmitButton));
    EXPECT_TRUE(WaitForScene({"Shell"})) << Scene();
    EXPECT_EQ(StateData::LastUser().InviteData.Referrer, std::optional<std::string>("rowan.k"));
    EXPECT_EQ(StateData::LastUser().InviteData.Status, Common::Networking::NWUser::QueueStatus::Playing);
}

TEST_F(SignInFlow, RefusedUserNameKeepsThePlayerOnTheActivationScreen) {
    StartServer("admitted");
    ASSERT_EQ(Start(), "LandingPage");
    auto* code = ToCodeScreen("5555550123");
    ASSERT_TRUE(code);
    code->PrimaryInputField->SetText(SMS_CODE);
    ASSERT_TRUE(Tap(code->SubmitButton));
    auto* activate = WaitFor<ActivateScreen>();
    ASSERT_TRUE(activate);
    activate->PrimaryInputField->SetText("mira_t");  // taken
    ASSERT_TRUE(Tap(activate->SubmitButton));
    ASSERT_TRUE(host.RunUntil([&] { return Dialog() != nullptr; }, 30));
    host.RunFrames(30);
    Dialog()->DismissWithButton(0);
    host.RunFrames(60);
    EXPECT_EQ(Scene(), "SignUpOrLogIn");
    EXPECT_EQ(Top(), activate);
    EXPECT_TRUE(activate->SubmitButton->Interactive());
}

// A push service that records what the sign-up flow asks of it.
class RecordingPush final : public Common::Services::IPushNoteService {
public:
    enum class Answer { Accept, Decline, Fail };
    explicit RecordingPush(Answer a) : answer(a) {}
    Answer answer;
    std::vector<std::string> calls;

    Engine::Task<bool> HasNativePromptAppeared() override { co_return false; }
    Engine::Task<bool> IsAuthorized() override { co_return false; }
    Engine::Task<bool> IsDenied() override { co_return false; }
    void Init() override {}
    Engine::Task<bool> TryShowPushPrompt(std::string title, std::string body) override {
        calls.push_back("prompt: " + title + " | " + body);
        if (answer == Answer::Fail) throw std::runtime_error("the prompt broke");
        co_return answer == Answer::Accept;
    }
    Engine::Task<void> TryShowNativePrompt() override {
        calls.push_back("native");
        co_return;
    }
    void RetrieveToken() override {}
    Engine::Task<void> UpdateNotificationSettings() override { co_return; }
    Engine::Task<void> RequestNativePrompt() override { co_return; }
};

// A new player the server admits, signed in by phone up to the activation screen.
struct Activation : SignInFlow {
    ActivateScreen* ToActivateScreen() {
        if (Start() != "LandingPage") return nullptr;
        auto* code = ToCodeScreen("5555550123");
        if (!code) return nullptr;
        code->PrimaryInputField->SetText(SMS_CODE);
        if (!Tap(code->SubmitButton)) return nullptr;
        return WaitFor<ActivateScreen>();
    }
};

// The push service's answer to the offer, and whether the system prompt follows.
struct OfferCase {
    RecordingPush::Answer answer;
    bool systemPrompt;
};

struct NotificationOffer : Activation, ::testing::WithParamInterface<OfferCase> {};

TEST_P(NotificationOffer, FollowsActivationAndNeverKeepsThePlayerFromTheShell) {
    const auto c = GetParam();
    StartServer("admitted");
    auto* activate = ToActivateScreen();
    ASSERT_TRUE(activate);
    auto push = std::make_shared<RecordingPush>(c.answer);
    ServiceLocator::RemoveBinding<Common::Services::IPushNoteService>();
    ServiceLocator::Bind<Common::Services::IPushNoteService>(push);
    activate->PrimaryInputField->SetText("newbie_1");
    ASSERT_TRUE(Tap(activate->SubmitButton));
    EXPECT_TRUE(WaitForScene({"Shell"})) << Scene();
    std::vector<std::string> expected{std::string("prompt: ") + SignUpOrLogInContext::PUSH_PROMPT_TITLE +
                                      " | " + SignUpOrLogInContext::PUSH_PROMPT_BODY};
    if (c.systemPrompt) expected.emplace_back("native");
    EXPECT_EQ(push->calls, expected);
    EXPECT_EQ(Logged("The notification prompt failed: the prompt broke"),
              c.answer == RecordingPush::Answer::Fail);
}

std::string OfferName(const ::testing::TestParamInfo<OfferCase>& info) {
    switch (info.param.answer) {
        case RecordingPush::Answer::Accept:
            return "Accepted";
        case RecordingPush::Answer::Decline:
            return "Declined";
        case RecordingPush::Answer::Fail:
            break;
    }
    return "Failed";
}

INSTANTIATE_TEST_SUITE_P(Answers, NotificationOffer,
                         ::testing::Values(OfferCase{RecordingPush::Answer::Accept, true},
                                           OfferCase{RecordingPush::Answer::Decline, false},
                                           OfferCase{RecordingPush::Answer::Fail, false}),
                         OfferName);

TEST_F(Activation, AFailedReferrerLookUpLeavesNoInviterAndTheFormStillSubmits) {
    StartServer("admitted");
    Engine::Preferences::SetString("referrerUsername", "rowan.k");  // a known player
    server->Faults().AddFailure({"/users/find", 500, std::nullopt});
    auto* activate = ToActivateScreen();
    ASSERT_TRUE(activate);
    // The screen finishes its start once the look-up has failed.
    ASSERT_TRUE(host.RunUntil([&] { return !activate->setInviterLabel->GetText().empty(); }, 60));
    host.RunFrames(5);
    EXPECT_EQ(activate->setInviterLabel->GetText(), "INVITED BY FRIEND?");
    EXPECT_FALSE(activate->inviterMessagingContainer->ActiveSelf());
    activate->PrimaryInputField->SetText("newbie_1");
    ASSERT_TRUE(Tap(activate->SubmitButton));
    EXPECT_TRUE(WaitForScene({"Shell"})) << Scene();
}

// A shell that fails to load says so and offers a way on: again (and the
// shell comes), or back to the landing page.
struct ShellLoad : Activation, ::testing::WithParamInterface<bool> {};

TEST_P(ShellLoad, AFailedShellLoadOffersRetryOrBack) {
    const bool retry = GetParam();
    StartServer("admitted");
    auto* activate = ToActivateScreen();
    ASSERT_TRUE(activate);
    Engine::SceneManager::Register("Shell", [](Engine::Scene&) { throw std::runtime_error("no shell"); });
    activate->PrimaryInputField->SetText("newbie_1");
    ASSERT_TRUE(Tap(activate->SubmitButton));
    ASSERT_TRUE(host.RunUntil([&] { return Dialog() != nullptr; }, 30));
    host.RunFrames(30);
    EXPECT_EQ(Scene(), "SignUpOrLogIn");
    auto screens = ServiceLocator::Get<Common::Views::ScreenManager>();
    ASSERT_TRUE(screens);
    auto* loading = screens->CurrentLoadingScreen();
    EXPECT_TRUE(!loading || !loading->GetGameObject().ActiveInHierarchy()) << "the loading screen stays up";
    EXPECT_EQ(Dialog()->bodyField->GetText(), SignUpOrLogInContext::SHELL_LOAD_ERROR_BODY);
    Shell::Scenes::PlaceholderScenes::Register();  // the shell loads next time
    Dialog()->DismissWithButton(retry ? SignUpOrLogInContext::SHELL_RETRY_BUTTON : 0);
    if (retry) {
        EXPECT_TRUE(WaitForScene({"Shell"})) << Scene();
        EXPECT_TRUE(Common::QuorvelClientInfo::IsUserAuthenticated());
    } else {
        ExpectAWorkingLandingPage();
    }
}

INSTANTIATE_TEST_SUITE_P(Choices, ShellLoad, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Retry" : "Back";
                         });

TEST_F(SignInFlow, AWaitListedPlayerSeesTheQueueScreen) {
    StartServer("waitlisted");
    ASSERT_EQ(Start(), "LandingPage");
    auto* queued = ToQueuedScreen();
    ASSERT_TRUE(queued);
    EXPECT_EQ(Scene(), "SignUpOrLogIn");
}

// Returning player -> log in -> Google: the hosted login opens in the
// system browser, whose redirect the test fetches from the double.
struct FederatedSignIn : SignInFlow {
    // Landing page -> log in -> the button of a provider on the methods screen.
    WebViewSignUpScreen* OpenFederated(Engine::Button* MultiSignUpScreen::*button) {
        auto* landing = Engine::GameObject::FindObjectOfType<LandingContext>();
        if (!landing) return nullptr;
        host.RunFrames(5);
        if (!Tap(landing->loginButton) || !WaitForScene({"SignUpOrLogIn"})) return nullptr;
        multi = WaitFor<MultiSignUpScreen>();
        if (!multi) return nullptr;
        StateData::AppData.UserPoolOAuthUrl = Origin() + "/idp";
        if (!Tap(multi->*button)) return nullptr;
        return WaitFor<WebViewSignUpScreen>();
    }
    WebViewSignUpScreen* OpenGoogle() { return OpenFederated(&MultiSignUpScreen::googleButton); }
    // What the hosted login sends the browser back to.
    std::string Redirect() {
        if (opened.size() != 1 || opened[0].rfind(Origin(), 0) != 0) return {};
        httplib::Client client(Origin());
        auto reply = client.Get(opened[0].substr(Origin().size()));
        return reply && reply->status == 302 ? reply->get_header_value("Location") : std::string();
    }
    MultiSignUpScreen* multi = nullptr;
};

// A provider's button on the methods screen, its label and its name at the identity provider.
struct Provider {
    const char* name;
    Engine::Button* MultiSignUpScreen::*button;
    Engine::Text* MultiSignUpScreen::*label;
    const char* continueLabel;
};

struct FederatedProvider : FederatedSignIn, ::testing::WithParamInterface<Provider> {};

TEST_P(FederatedProvider, RedirectDeepLinkWithTheCodeSignsThePlayerIn) {
    const Provider p = GetParam();
    StartServer("playing");
    ASSERT_EQ(Start(), "LandingPage");
    auto* web = OpenFederated(p.button);
    ASSERT_TRUE(web);
    EXPECT_EQ((multi->*p.label)->GetText(), p.continueLabel);
    EXPECT_EQ(web->loginPromptText->GetText(), LoginLocalization::SIGN_UP_WAITING_PROMPT);
    Shot(std::string("web-sign-in-") + p.name);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find(std::string("identity_provider=") + p.name), std::string::npos) << opened[0];
    const std::string link = Redirect();
    ASSERT_EQ(link.rfind("quorvel://", 0), 0u) << link;
    Engine::Application::SimulateDeepLink(link);
    EXPECT_TRUE(WaitForScene({"Shell"})) << Scene();
    EXPECT_TRUE(Common::QuorvelClientInfo::IsUserAuthenticated());
    EXPECT_EQ(server->Identity().Calls("/idp/oauth2/token"), 1);
}

std::string ProviderName(const ::testing::TestParamInfo<Provider>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Providers, FederatedProvider,
    ::testing::Values(Provider{"Google", &MultiSignUpScreen::googleButton, &MultiSignUpScreen::googleLabel,
                               LoginLocalization::CONTINUE_WITH_GOOGLE_LABEL},
                      Provider{"SignInWithApple", &MultiSignUpScreen::appleButton,
                               &MultiSignUpScreen::appleLabel, LoginLocalization::CONTINUE_WITH_APPLE_LABEL},
                      Provider{"Facebook", &MultiSignUpScreen::facebookButton,
                               &MultiSignUpScreen::facebookLabel,
                               LoginLocalization::CONTINUE_WITH_FACEBOOK_LABEL}),
    ProviderName);

// A web sign-in with no browser to open its page tells the player and goes
// back to the sign-in options, instead of waiting on "Please wait..." for ever.
TEST_F(FederatedSignIn, NoBrowserToOpenTheLoginPageIsToldAndGoesBack) {
    StartServer("playing");
    ASSERT_EQ(Start(), "LandingPage");
    Engine::Application::SetUrlOpener([this](const std::string& url) {
        opened.push_back(url);
        return false;
    });
    ASSERT_TRUE(OpenGoogle());
    const auto [title, body] = CloseAlert(0);
    EXPECT_EQ(title, LoginLocalization::BROWSER_UNAVAILABLE_TITLE);
    EXPECT_EQ(body, LoginLocalization::BROWSER_UNAVAILABLE_BODY);
    EXPECT_EQ(WaitFor<MultiSignUpScreen>(), multi) << "back at the sign-in options";
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(Common::QuorvelClientInfo::IsUserAuthenticated());
}

TEST_F(FederatedSignIn, LinkWithoutACodeOfThisSignInClosesTheScreenWithoutAnExchange) {
    StartServer("playing");
    ASSERT_EQ(Start(), "LandingPage");
    const std::string foreign[] = {
        "quorvel://signin?error=access_denied",
        "quorvel://signin?code=stolen-code&state=someone-elses",
    };
    for (const auto& link : foreign) {
        SCOPED_TRACE(link);
        opened.clear();
        if (multi == nullptr) {
            ASSERT_TRUE(OpenGoogle());
        } else {
            StateData::AppData.UserPoolOAuthUrl = Origin() + "/idp";
            ASSERT_TRUE(Tap(multi->googleButton));
            ASSERT_TRUE(WaitFor<WebViewSignUpScreen>());
        }
        Engine::Application::SimulateDeepLink(link);
        EXPECT_EQ(WaitFor<MultiSignUpScreen>(), multi);
        EXPECT_EQ(server->Identity().Calls("/idp/oauth2/token"), 0);
        EXPECT_FALSE(Common::QuorvelClientInfo::IsUserAuthenticated());
    }
}

// ---- going back and on again

// A road back and forth through the sign-in screens: how far in it goes,
// then one step back (by the back key or the screen's back arrow), then on
// again; it must reach the screen it reached the first time.
enum class Road { BackFromPhone, BackFromCode, BackFromMethodsOverInstructions };
struct RoadCase {
    Road road;
    bool arrow;  // the visible back control, not the back key
};

struct BackAndForth : SignInFlow, ::testing::WithParamInterface<RoadCase> {
    void Back(Common::Views::ScreenView<>* screen, bool arrow) {
        if (arrow) {
            ASSERT_TRUE(Tap(BackArrow(screen))) << "no back arrow to press";
        } else {
            Engine::Application::NotifyBackKey();
        }
    }
};

TEST_P(BackAndForth, EachRoadReachesTheNextScreenAgain) {
    const RoadCase c = GetParam();
    StartServer("playing");
    ASSERT_EQ(Start(), "LandingPage");
    switch (c.road) {
        case Road::BackFromPhone: {
            auto* phone = ToPhoneScreen();
            ASSERT_TRUE(phone);
            Back(phone, c.arrow);
            auto* multi = WaitFor<MultiSignUpScreen>();
            ASSERT_TRUE(multi);
            ASSERT_TRUE(Tap(multi->phoneButton));
            EXPECT_TRUE(WaitFor<SignUpScreen>());
            break;
        }
        case Road::BackFromCode: {
            auto* code = ToCodeScreen("5555550123");
            ASSERT_TRUE(code);
            Back(code, c.arrow);
            auto* phone = WaitFor<SignUpScreen>();
            ASSERT_TRUE(phone);
            EXPECT_FALSE(Common::QuorvelClientInfo::IsUserAuthenticating());  // the pending sign-in is gone
            phone->PrimaryInputField->SetText("5555550123");
            ASSERT_TRUE(Tap(phone->SubmitButton));
            code = WaitFor<ConfirmScreen>();
            ASSERT_TRUE(code);
            // And on to the shell with the new code.
            code->PrimaryInputField->SetText(SMS_CODE);
            ASSERT_TRUE(Tap(code->SubmitButton));
            EXPECT_TRUE(WaitForScene({"Shell"})) << Scene();
            break;
        }
        case Road::BackFromMethodsOverInstructions: {
            auto* landing = Engine::GameObject::FindObjectOfType<LandingContext>();
            ASSERT_TRUE(landing);
            host.RunFrames(5);
            ASSERT_TRUE(Tap(landing->getStartedButton));
            ASSERT_TRUE(WaitForScene({"SignUpOrLogIn"}));
            auto* instructions = WaitFor<InstructionsScreen>();
            ASSERT_TRUE(instructions);
            ASSERT_TRUE(Tap(instructions->SubmitButton));
            auto* multi = WaitFor<MultiSignUpScreen>();
            ASSERT_TRUE(multi);
            Back(multi, c.arrow);
            ASSERT_EQ(WaitFor<InstructionsScreen>(), instructions);
            ASSERT_TRUE(Tap(instructions->SubmitButton));
            multi = WaitFor<MultiSignUpScreen>();
            ASSERT_TRUE(multi);
            ASSERT_TRUE(Tap(multi->phoneButton));
            EXPECT_TRUE(WaitFor<SignUpScreen>());
            break;
        }
    }
}

std::string RoadName(const ::testing::TestParamInfo<RoadCase>& info) {
    std::string name;
    switch (info.param.road) {
        case Road::BackFromPhone:
            name = "BackFromPhone";
            break;
        case Road::BackFromCode:
            name = "BackFromCode";
            break;
        case Road::BackFromMethodsOverInstructions:
            name = "BackFromMethodsOverInstructions";
            break;
    }
    return name + (info.param.arrow ? "ByArrow" : "ByKey");
}

INSTANTIATE_TEST_SUITE_P(Roads, BackAndForth,
                         ::testing::Values(RoadCase{Road::BackFromPhone, false},
                                           RoadCase{Road::BackFromPhone, true},
                                           RoadCase{Road::BackFromCode, false},
                                           RoadCase{Road::BackFromCode, true},
                                           RoadCase{Road::BackFromMethodsOverInstructions, false},
                                           RoadCase{Road::BackFromMethodsOverInstructions, true}),
                         RoadName);

// Every sign-in screen shows a back arrow.
TEST_F(SignInFlow, EverySignInScreenHasAVisibleBackControl) {
    StartServer("queued");
    ASSERT_EQ(Start(), "LandingPage");
    auto* landing = Engine::GameObject::FindObjectOfType<LandingContext>();
    ASSERT_TRUE(landing);
    host.RunFrames(5);
    ASSERT_TRUE(Tap(landing->getStartedButton));
    ASSERT_TRUE(WaitForScene({"SignUpOrLogIn"}));
    auto* instructions = WaitFor<InstructionsScreen>();
    auto visible = [](Common::Views::ScreenView<>* screen) {
        auto* arrow = BackArrow(screen);
        return arrow && arrow->GetGameObject().ActiveInHierarchy() && arrow->Interactive();
    };
    EXPECT_TRUE(visible(instructions));
    ASSERT_TRUE(Tap(instructions->SubmitButton));
    auto* multi = WaitFor<MultiSignUpScreen>();
    EXPECT_TRUE(visible(multi));
    ASSERT_TRUE(Tap(multi->phoneButton));
    auto* phone = WaitFor<SignUpScreen>();
    EXPECT_TRUE(visible(phone));
    phone->PrimaryInputField->SetText("5555550123");
    ASSERT_TRUE(Tap(phone->SubmitButton));
    auto* code = WaitFor<ConfirmScreen>();
    EXPECT_TRUE(visible(code));
    code->PrimaryInputField->SetText(SMS_CODE);
    ASSERT_TRUE(Tap(code->SubmitButton));
    auto* queued = WaitFor<QueuedScreen>();
    ASSERT_TRUE(queued);
    host.RunFrames(30);
    EXPECT_TRUE(visible(queued));
}

// ---- a late answer never writes the sign-in

// Back while the code check is held: the check's answer comes late, with
// tokens, and none of it is kept; its refresh token is revoked.
TEST_F(SignInFlow, BackDuringAHeldCodeCheckLeavesNoSignIn) {
    StartServer("playing");
    ASSERT_EQ(Start(), "LandingPage");
    auto* code = ToCodeScreen("5555550123");
    ASSERT_TRUE(code);
    const int liveBefore = server->Identity().LiveRefreshTokens();
    server->Faults().AddDelay({"/idp/RespondToAuthChallenge", 1500, 1, true});
    code->PrimaryInputField->SetText(SMS_CODE);
    ASSERT_TRUE(Tap(code->SubmitButton));
    ASSERT_TRUE(
        host.RunUntil([&] { return server->Identity().Calls("/idp/RespondToAuthChallenge") == 1; }, 30));
    host.RunFrames(2);
    EXPECT_FALSE(code->IsInteractive());  // the check runs
    Engine::Application::NotifyBackKey();
    ASSERT_TRUE(WaitFor<SignUpScreen>());
    // The held answer arrives, and its refresh token is revoked.
    ASSERT_TRUE(host.RunUntil([&] { return Logged("RespondToCustomAuthAsync completed"); }, 120));
    EXPECT_TRUE(host.RunUntil([&] { return server->Identity().Calls("/idp/RevokeToken") == 1; }, 60));
    host.RunFrames(30);
    EXPECT_FALSE(Common::QuorvelClientInfo::IsUserAuthenticated());
    EXPECT_FALSE(Common::QuorvelClientInfo::IsUserAuthenticating());
    EXPECT_TRUE(NoSignInKept());
    EXPECT_EQ(server->Identity().LiveRefreshTokens(), liveBefore);
    EXPECT_EQ(Scene(), "SignUpOrLogIn");
    EXPECT_EQ(Dialog(), nullptr);  // leaving is no error
}

// Log-out while a refresh is held: the refresh's late tokens are not kept.
TEST_F(SignInFlow, LogOutDuringAHeldRefreshLeavesNoSignIn) {
    StartServer("playing", {"--access-token-seconds", "120"});
    ASSERT_EQ(Start(), "LandingPage");
    const int liveBefore = server->Identity().LiveRefreshTokens();
    auto* code = ToCodeScreen("5555550123");
    ASSERT_TRUE(code);
    code->PrimaryInputField->SetText(SMS_CODE);
    ASSERT_TRUE(Tap(code->SubmitButton));
    ASSERT_TRUE(WaitForScene({"Shell"})) << Scene();
    auto auth = ServiceLocator::Get<Common::Services::IAuthService>();
    ASSERT_TRUE(auth && auth->User().RefreshToken);
    EXPECT_EQ(server->Identity().LiveRefreshTokens(), liveBefore + 1);

    // A refresh falls due, and its answer is held.
    Engine::DateTime::SetNowOverride(Engine::DateTime::UtcNow() + Engine::TimeSpan::FromSeconds(100));
    struct ClearClock {
        ~ClearClock() { Engine::DateTime::SetNowOverride(std::nullopt); }
    } clearClock;
    ASSERT_TRUE(auth->User().NeedsRefresh());
    server->Faults().AddDelay({"/idp/InitiateAuth", 1500, 1, true});
    const int refreshesBefore = server->Identity().Calls("/idp/InitiateAuth");
    std::optional<std::string> refreshOutcome;
    Engine::Spawn([](std::shared_ptr<Common::Services::IAuthService> a,
                     std::optional<std::string>* outcome) -> Engine::Task<void> {
        try {
            co_await a->CheckAndRefreshTokens();
            *outcome = "refreshed";
        } catch (const std::exception& e) {
            *outcome = e.what();
        }
    }(auth, &refreshOutcome));
    ASSERT_TRUE(
        host.RunUntil([&] { return server->Identity().Calls("/idp/InitiateAuth") > refreshesBefore; }, 30));
    bool loggedOut = false;
    Engine::Spawn([](std::shared_ptr<Common::Services::IAuthService> a, bool* done) -> Engine::Task<void> {
        co_await a->LogoutAsync();
        *done = true;
    }(auth, &loggedOut));
    ASSERT_TRUE(host.RunUntil([&] { return loggedOut && refreshOutcome.has_value(); }, 120));
    host.RunUntil([&] { return server->Identity().LiveRefreshTokens() == liveBefore; }, 60);
    EXPECT_EQ(*refreshOutcome, "Please log in again.");
    EXPECT_TRUE(NoSignInKept());
    EXPECT_EQ(server->Identity().LiveRefreshTokens(), liveBefore);
}

// ---- the device's clock

// A device clock two hours off, either way: told before the code goes out,
// and the same code gets the player in once the clock is right.
struct ClockOff : SignInFlow, ::testing::WithParamInterface<int> {};

TEST_P(ClockOff, IsToldAndTheCodeStaysGood) {
    const int hours = GetParam();
    StartServer("playing");
    ASSERT_EQ(Start(), "LandingPage");
    auto* code = ToCodeScreen("5555550123");
    ASSERT_TRUE(code);
    Engine::DateTime::SetNowOverride(Engine::DateTime::UtcNow() + Engine::TimeSpan::FromHours(hours));
    struct ClearClock {
        ~ClearClock() { Engine::DateTime::SetNowOverride(std::nullopt); }
    } clearClock;
    code->PrimaryInputField->SetText(SMS_CODE);
    ASSERT_TRUE(Tap(code->SubmitButton));
    const auto [title, body] = CloseAlert(0);
    EXPECT_EQ(title, "Error occurred while confirming code");
    EXPECT_EQ(body, std::string("Your device's clock is about 2 hours ") + (hours > 0 ? "ahead" : "behind") +
                        ". Set the date and time to update automatically, then try again.");
    EXPECT_EQ(server->Identity().Calls("/idp/RespondToAuthChallenge"), 0);  // the code was not sent
    EXPECT_TRUE(code->SubmitButton->Interactive());
    // The player sets the clock right and submits the same code.
    Engine::DateTime::SetNowOverride(std::nullopt);
    ASSERT_TRUE(Tap(code->SubmitButton));
    EXPECT_TRUE(WaitForScene({"Shell"})) << Scene();
    EXPECT_TRUE(Common::QuorvelClientInfo::IsUserAuthenticated());
}

INSTANTIATE_TEST_SUITE_P(TwoHours, ClockOff, ::testing::Values(2, -2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param > 0 ? "Ahead" : "Behind";
                         });

// ---- a provider outage

TEST_F(SignInFlow, AnOutageIsToldInPlainWordsAndWritesNoCrashReport) {
    StartServer("playing");
    ASSERT_EQ(Start(), "LandingPage");
    auto* phone = ToPhoneScreen();
    ASSERT_TRUE(phone);
    auto* reporter = dynamic_cast<Platform::RecordingCrashReporter*>(&Platform::CrashReporting::Current());
    ASSERT_TRUE(reporter);
    const std::size_t reportsBefore = reporter->Reports().size();
    server->Faults().AddFailure({"/idp/InitiateAuth", 503, 1});
    phone->PrimaryInputField->SetText("5555550123");
    ASSERT_TRUE(Tap(phone->SubmitButton));
    const auto [title, body] = CloseAlert(0);
    EXPECT_EQ(title, "Error occurred while signing up or logging in");
    EXPECT_EQ(body, Common::Services::CognitoAPI::PROVIDER_UNAVAILABLE_MESSAGE);
    EXPECT_EQ(reporter->Reports().size(), reportsBefore);
    // The way on: the same number again, now that the provider answers.
    ASSERT_TRUE(Tap(phone->SubmitButton));
    EXPECT_TRUE(WaitFor<ConfirmScreen>());
}

// A refresh that meets an outage: the request that asked fails, the player
// stays signed in, and the expected outage writes no crash report.
TEST_F(SignInFlow, ARefreshOutageKeepsTheSignInAndWritesNoCrashReport) {
    StartServer("playing", {"--access-token-seconds", "120"});
    ASSERT_NO_FATAL_FAILURE(SignInByPhoneToTheShell());
    auto* reporter = dynamic_cast<Platform::RecordingCrashReporter*>(&Platform::CrashReporting::Current());
    ASSERT_TRUE(reporter);
    const std::size_t reportsBefore = reporter->Reports().size();
    Engine::DateTime::SetNowOverride(Engine::DateTime::UtcNow() + Engine::TimeSpan::FromSeconds(100));
    struct ClearClock {
        ~ClearClock() { Engine::DateTime::SetNowOverride(std::nullopt); }
    } clearClock;
    server->Faults().AddFailure({"/idp/InitiateAuth", 503, 20});
    std::optional<std::string> outcome;
    Engine::Spawn([](std::optional<std::string>* result) -> Engine::Task<void> {
        try {
            co_await ServiceLocator::Get<Common::Networking::INetworkApi>()->ExecuteRequest(
                std::make_shared<Common::Networking::Requests::GetUserRequest>(
                    Common::Networking::NWUserProjection::standard),
                "Test", __FILE__, __LINE__);
            *result = "sent";
        } catch (const std::exception& e) {
            *result = e.what();
        }
    }(&outcome));
    ASSERT_TRUE(host.RunUntil([&] { return outcome.has_value(); }, 120));
    host.RunFrames(60);
    EXPECT_NE(*outcome, "sent");
    EXPECT_TRUE(Common::QuorvelClientInfo::IsUserAuthenticated());
    EXPECT_EQ(reporter->Reports().size(), reportsBefore);
    for (std::size_t i = reportsBefore; i < reporter->Reports().size(); ++i)
        ADD_FAILURE() << "report: " << reporter->Reports()[i].message;
}

namespace {
int unloadsSeen = 0;
void CountUnload(const Common::Services::Events::ApplicationUnload&) {
    ++unloadsSeen;
}
}  // namespace

// The sign-in refused while the shell loads (all four of its reads fail at
// once): the refusal is told once, the app unloads once, and the player is
// at the sign-in, with no error dialog or error page after it.
TEST_F(SignInFlow, ASignInRefusedWhileTheShellLoadsIsToldOnceAndLeadsToTheSignIn) {
    StartServer("playing", {"--access-token-seconds", "120"});
    ASSERT_NO_FATAL_FAILURE(SignInByPhoneToTheShell());
    auto bus = ServiceLocator::Get<Common::Services::IEventDispatchService>();
    ASSERT_TRUE(bus);
    unloadsSeen = 0;
    const auto handler =
        Common::Services::EventHandler<Common::Services::Events::ApplicationUnload>::Of(&CountUnload);
    bus->AddListener(handler);
    struct Remove {
        std::shared_ptr<Common::Services::IEventDispatchService> bus;
        Common::Services::EventHandler<Common::Services::Events::ApplicationUnload> handler;
        ~Remove() { bus->RemoveListener(handler); }
    } remove{bus, handler};
    // The access token is near its end, and the provider refuses the refresh.
    Engine::DateTime::SetNowOverride(Engine::DateTime::UtcNow() + Engine::TimeSpan::FromSeconds(100));
    struct ClearClock {
        ~ClearClock() { Engine::DateTime::SetNowOverride(std::nullopt); }
    } clearClock;
    server->Faults().AddFailure({"/idp/InitiateAuth", 400, 20});
    std::optional<bool> loaded;
    Engine::Spawn([](std::optional<bool>* result) -> Engine::Task<void> {
        *result = co_await Common::Navigator::LoadSceneAsync(Common::NavLocations::Shell, nullptr);
    }(&loaded));
    std::vector<std::string> told;
    const void* last = nullptr;
    host.RunUntil(
        [&] {
            auto* dialog = Dialog();
            if (dialog && dialog != last && dialog->GetGameObject().ActiveInHierarchy()) {
                told.push_back(dialog->titleField->GetText());
                dialog->DismissWithButton(0);
            }
            last = dialog;
            return false;
        },
        20);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_FALSE(*loaded);
    EXPECT_EQ(told, std::vector<std::string>{"Login Required"});
    EXPECT_EQ(unloadsSeen, 1);
    EXPECT_EQ(Scene(), "SignUpOrLogIn");
}

// A session start that fails after the code was taken: the player is asked,
// and a retry gets them in without a new code.
TEST_F(SignInFlow, AFailedSessionStartOffersRetry) {
    StartServer("playing");
    ASSERT_EQ(Start(), "LandingPage");
    auto* code = ToCodeScreen("5555550123");
    ASSERT_TRUE(code);
    // Refused once (a 400 is not sent again by the pipeline itself).
    server->Faults().AddFailure({"/users/session_start", 400, 1});
    code->PrimaryInputField->SetText(SMS_CODE);
    ASSERT_TRUE(Tap(code->SubmitButton));
    // The standard texts of the server's error code, with a way on.
    const auto [title, body] = CloseAlert(1);  // "RETRY"
    EXPECT_EQ(title, "An internal error occurred") << body;
    EXPECT_TRUE(WaitForScene({"Shell"})) << Scene();
    EXPECT_EQ(server->Identity().Calls("/idp/RespondToAuthChallenge"), 1);
}

// ---- redirects

// A link the running client refuses starts no second client: the inbox stays
// with the first, and the real redirect still reaches it.
TEST_F(FederatedSignIn, AnOverlongLinkThenTheRedirectStillReachesTheRunningClient) {
    StartServer("playing");
    ASSERT_EQ(Start(), "LandingPage");
    ASSERT_TRUE(OpenGoogle());
    const fs::path fifo = root / App::DeepLinkInbox::FILE_NAME;
    App::DeepLinkInbox inbox(fifo, "quorvel");
    ASSERT_TRUE(inbox.Open());
    using Result = App::DeepLinkInbox::ForwardResult;
    const std::string overlong = "quorvel://signin?code=" + std::string(App::DeepLinkInbox::MAX_LINK, 'x');
    EXPECT_EQ(App::DeepLinkInbox::Forward(fifo, "quorvel", overlong), Result::Refused);
    {
        // What a second start on the same folder would open: not the inbox.
        App::DeepLinkInbox second(fifo, "quorvel");
        EXPECT_FALSE(second.Open());
    }
    const std::string link = Redirect();
    ASSERT_EQ(App::DeepLinkInbox::Forward(fifo, "quorvel", link), Result::Forwarded);
    EXPECT_TRUE(host.RunUntil(
        [&] {
            inbox.Poll([](const std::string& l) { Engine::Application::SimulateDeepLink(l); });
            return Scene() == "Shell";
        },
        60))
        << Scene();
    EXPECT_EQ(server->Identity().Calls("/idp/oauth2/token"), 1);
}

// The same redirect twice: one exchange, no error, and no second refresh
// token left live.
TEST_F(FederatedSignIn, ADuplicateRedirectRunsOneExchangeAndShowsNoError) {
    StartServer("playing");
    ASSERT_EQ(Start(), "LandingPage");
    ASSERT_TRUE(OpenGoogle());
    const int liveBefore = server->Identity().LiveRefreshTokens();
    const std::string link = Redirect();
    Engine::Application::SimulateDeepLink(link);
    host.RunFrames(1);
    Engine::Application::SimulateDeepLink(link);
    EXPECT_TRUE(host.RunUntil([&] { return Scene() == "Shell" || Dialog() != nullptr; }, 60)) << Scene();
    EXPECT_EQ(Scene(), "Shell");
    EXPECT_EQ(server->Identity().Calls("/idp/oauth2/token"), 1);
    EXPECT_FALSE(Logged("Could not exchange Auth Code for Tokens"));
    EXPECT_EQ(server->Identity().LiveRefreshTokens(), liveBefore + 1);
    // A late copy after the sign-in changes nothing either.
    Engine::Application::SimulateDeepLink(link);
    host.RunFrames(30);
    EXPECT_EQ(server->Identity().Calls("/idp/oauth2/token"), 1);
    EXPECT_TRUE(Common::QuorvelClientInfo::IsUserAuthenticated());
}

}  // namespace
