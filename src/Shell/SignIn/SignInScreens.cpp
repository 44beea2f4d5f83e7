/*
 * Carries a player from choosing a sign-in to an activated account: by phone number and texted
 * code or by a login in the browser, then through the queue, the username and the inviter. The
 * screens wire their buttons in OnStart and release them in OnTeardown. Requests run as coroutines
 * that hold a Ref to their screen and test it after a wait, since the screen may be gone by then.
 * Both sign-in ways meet in StartSession, and its record goes to StateData::SetLastUser before
 * FormSubmit hands control on. The auth service's user is shared between the screens and is reset
 * or signed out on the way back.
 */
#include "src/Shell/SignIn/SignInScreens.h"

#include <fmt/format.h>

#include "engine/io/Preferences.h"
#include "engine/system/Application.h"
#include "engine/ui/RichText.h"
#include "platform/identity/UserPoolException.h"
#include "src/Shared/ErrorDialogTexts.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/IAuthService.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Networking/Requests/ActivateUserRequest.h"
#include "src/Shared/Networking/Requests/FindUserRequest.h"
#include "src/Shared/Networking/Requests/GetQueueRankRequest.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Networking/Requests/SessionFinishRequest.h"
#include "src/Shared/Networking/Requests/SessionStartRequest.h"
#include "src/Shared/Networking/Requests/SetInviterRequest.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Utils/ConversionUtils.h"
#include "src/Shared/Utils/Extensions.h"
#include "src/Shared/Utils/TextBounds.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/SignIn/LoginLocalization.h"

namespace Quorvel::Shell::SignIn {

namespace L = LoginLocalization;
using Common::StateData;
using Common::Networking::INetworkApi;
using Common::Networking::NWUser;
using Common::Networking::NWUserProjection;
using Common::Services::IAuthService;
using Common::Services::ServiceLocator;
using Common::Services::UserAuthData;
using Q = NWUser::QueueStatus;
namespace Requests = Common::Networking::Requests;

namespace {

// Looked up at the time of use, not kept. The result is used without a null check below, so the
// network API has to be registered before one of these screens sends a request.
std::shared_ptr<INetworkApi> Api() {
    return ServiceLocator::Get<INetworkApi>();
}
std::shared_ptr<IAuthService> Auth() {
    return ServiceLocator::Get<IAuthService>();
}
// May give null when no dialog manager is registered; the callers below test it and go on without
// an alert.
std::shared_ptr<Common::Views::DialogManager> Dialogs() {
    return ServiceLocator::Get<Common::Views::DialogManager>();
}

// A null text is skipped, so a screen's layout may leave out a label without a check at the call.
void SetLabel(Engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// Whether the session start was refused for the sign-in (a 401, on which the
// request has signed the player out).
bool IsRefusedSignIn(const std::exception_ptr& failure) {
    // The type of a stored exception can be read by throwing it again. The pointer must not be
    // null: rethrowing a null one is undefined, so call this after a failure has been caught.
    try {
        std::rethrow_exception(failure);
    } catch (const Common::Networking::NetworkException& e) {
        // Other status codes, such as a 500, give false, and so does an exception of another type.
        return e.StatusCode() == 401;
    } catch (...) {
    }
    return false;
}

// Opens the server session after a sign-in. When it fails while the player
// is still signed in, the failure is shown with a way on: try again, or go
// back (nothing: the caller closes its screen). A start refused because the
// sign-in is no good (which has signed the player out) is told with one "OK"
// while `screen` is still up, and gives an empty record, on which the scene
// routes the player back to the sign-up screens to sign in again.
Engine::Task<std::optional<NWUser>> StartSession(Engine::Ref<Common::Views::ScreenView<>> screen) {
    // One pass is one attempt. The result has three forms: a filled record on success, an empty
    // record when the player is no longer signed in, and no value when the player chose to go
    // back. Callers must tell the last two apart.
    for (;;) {
        std::exception_ptr failure;
        try {
            NWUser user = co_await Api()->ExecuteRequest(
                std::make_shared<Requests::SessionStartRequest>(NWUserProjection::all), "StartSession",
                __FILE__, __LINE__);
            co_return user;
        } catch (...) {
            // Kept for after the handler, because C++ does not allow co_await inside a catch block
            // and the alerts below are awaited.
            failure = std::current_exception();
        }
        // Tested after the failure, since the request itself may have ended the sign-in. A player
        // signed out in another way, for instance by leaving the screen while the request ran,
        // gets the same empty record but no alert.
        if (!Common::QuorvelClientInfo::IsUserAuthenticated()) {
            auto dialogs = Dialogs();
            if (screen && dialogs && IsRefusedSignIn(failure)) {
                const auto text = Common::Utils::ErrorDialogTexts::ChooseForDialog(
                    failure, std::string(L::SESSION_ERROR_CONTEXT));
                // The error text is escaped so that tags in it show as text and do not format the
                // alert.
                co_await dialogs->ShowAlertAsync(Engine::RichText::Escape(text.title),
                                                 Engine::RichText::Escape(text.body), {});
            }
            co_return NWUser{};
        }
        auto dialogs = Dialogs();
        // With no dialog to ask in, the failure counts as a choice to go back; looping on would
        // repeat the request without end.
        if (!dialogs) co_return std::nullopt;
        const auto text =
            Common::Utils::ErrorDialogTexts::ChooseForDialog(failure, std::string(L::SESSION_ERROR_CONTEXT));
        const std::vector<std::string> labels{"BACK", "RETRY"};
        const int choice = co_await dialogs->ShowAlertAsync(Engine::RichText::Escape(text.title),
                                                            Engine::RichText::Escape(text.body), labels);
        // The choice is the index into the labels: 1 is RETRY and starts the next pass, while 0
        // for BACK, or another value, ends with no value.
        if (choice != 1) co_return std::nullopt;
    }
}

// Swallows a failure so that the callers, a log-out and the opening of the sign-up choice, go on
// even when the server cannot be told.
Engine::Task<void> FinishSession() {
    try {
        co_await Api()->ExecuteRequest(std::make_shared<Requests::SessionFinishRequest>(), "FinishSession",
                                       __FILE__, __LINE__);
    } catch (...) {
    }
}

// Tells a refused code from other failures such as a lost connection. ConfirmScreen uses it to
// decide whether the same code may be tried again. The error must not be null.
bool IsNotAuthorized(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Platform::Identity::UserPoolException& e) {
        return e.Type() == "NotAuthorizedException";
    } catch (...) {
    }
    return false;
}

// The clipboard's text into the field without a change event, then one.
void PasteInto(Engine::InputField* field) {
    if (!field) return;
    field->SetTextWithoutNotify(Engine::Application::ClipboardText());
    // Handlers get the text as the field holds it after the paste, not the raw clipboard string.
    field->OnValueChanged().Invoke(field->GetText());
}

}  // namespace

// ---- InstructionsScreen

#ifndef QUORVEL_ONBOARDING_VIDEO_URL
#error "QUORVEL_ONBOARDING_VIDEO_URL is set by the build"
#endif
const char* const InstructionsScreen::DEFAULT_ONBOARDING_VIDEO_LINK = QUORVEL_ONBOARDING_VIDEO_URL;

void InstructionsScreen::OnStart() {
    // Starts transparent, so that the fade to 1 in WatchOnboardingVideo has something to fade
    // from.
    if (videoGroup) videoGroup->SetAlpha(0);
    if (watchVideoButton) {
        watchVideoButton->SetLabel(L::WATCH_VIDEO);
        watchClick = watchVideoButton->OnClick().Add([this] { WatchOnboardingVideo(); });
    }
    if (skipVideoButton) {
        skipVideoButton->SetLabel(L::SKIP_LABEL);
        skipClick = skipVideoButton->OnClick().Add([this] { OnSkipVideo(); });
    }
    // The end of the video takes the same way out as a loading error: KillVideo, which also gives
    // the input back.
    if (videoPlayer) videoComplete = videoPlayer->OnComplete().Add([this] { KillVideo(); });
    SetLabel(titleText, L::INSTRUCTIONS_TITLE);
    SetLabel(firstStepTextfield, L::STEP_ONE);
    SetLabel(secondStepTextfield, L::STEP_TWO);
    SetLabel(thirdStepTextfield, L::STEP_THREE);
    Form::OnStart();
}

// True from the moment the group is switched on, while it is still transparent, until
// KillVideoAsync has faded it out and switched it off. A missing group counts as not shown.
bool InstructionsScreen::IsVideoShown() const {
    return videoGroup && videoGroup->GetGameObject().ActiveSelf();
}

// Locks the input, switches the still transparent group on and starts the video; the fade-in waits
// for the player's callback. KillVideoAsync undoes these steps, so each way the video can end has
// to lead there or the screen stays locked.
void InstructionsScreen::WatchOnboardingVideo() {
    if (!videoPlayer || !videoGroup) return;
    SetInputEnabled(false);
    videoGroup->GetGameObject().SetActive(true);
    // A video that cannot be loaded must not leave the screen locked.
    if (auto* player = videoPlayer->Player())
        videoError = player->ErrorReceived().Add([this](const std::string&) { KillVideo(); });
    // Numbers this playback so that a late start callback can be told from the current one. If
    // this is run 1 and the video is killed before it starts, videoRun becomes 2, and the callback
    // of run 1 returns without fading the group in again.
    const int run = ++videoRun;
    Engine::Ref<InstructionsScreen> self(this);
    videoPlayer->PlayURL(onboardingVideoLink, [self, run] {
        if (!self || self->videoRun != run || !self->videoGroup) return;
        Common::Sequencing::Tasks::Fade(*self->videoGroup, 1, self->videoFadeDuration);
    });
}

void InstructionsScreen::KillVideo() {
    Engine::Spawn(KillVideoAsync(), *this);
}

// Stops the playback, fades the group out and then gives the input back. The input comes back
// last, so the form cannot be used under a video that is still fading.
Engine::Task<void> InstructionsScreen::KillVideoAsync() {
    using namespace Common::Sequencing::Extensions::Async;
    Engine::Ref<InstructionsScreen> self(this);
    // Counted up before the first wait, which makes a start callback still to come out of date at
    // once.
    ++videoRun;
    videoError.Reset();
    if (videoPlayer) videoPlayer->Stop();
    if (videoGroup) co_await Async(Common::Sequencing::Tasks::Fade(*videoGroup, 0, videoFadeDuration));
    // The fade takes time, and the screen may have been destroyed during it; from here on members
    // may be touched again.
    if (!self) co_return;
    // Cleared after the fade and not together with Stop, so the last picture can stay while the
    // group fades.
    if (videoPlayer) videoPlayer->Clear();
    if (videoGroup) videoGroup->GetGameObject().SetActive(false);
    SetInputEnabled(true);
}

// The handlers capture this as a plain pointer, so their subscriptions must end before the screen
// does. The other screens' teardowns follow the same rule.
void InstructionsScreen::OnTeardown() {
    videoComplete.Reset();
    videoError.Reset();
    watchClick.Reset();
    skipClick.Reset();
    Form::OnTeardown();
}

// ---- MultiSignUpScreen

void MultiSignUpScreen::OnStart() {
    // State is the first-time flag the screen was shown with. It picks the sign-up wording over
    // the continue or log-in wording and shows the extra visuals.
    const bool firstTime = State;
    SetLabel(loginPromptText, firstTime ? L::SIGN_UP_LOGIN_PROMPT_FTUE : L::SIGN_UP_LOGIN_PROMPT);
    SetLabel(googleLabel, firstTime ? L::SIGN_UP_WITH_GOOGLE_LABEL : L::CONTINUE_WITH_GOOGLE_LABEL);
    SetLabel(appleLabel, firstTime ? L::SIGN_UP_WITH_APPLE_LABEL : L::CONTINUE_WITH_APPLE_LABEL);
    SetLabel(facebookLabel, firstTime ? L::SIGN_UP_WITH_FACEBOOK_LABEL : L::CONTINUE_WITH_FACEBOOK_LABEL);
    SetLabel(phoneLabel, firstTime ? L::SIGN_UP_WITH_PHONE_NUMBER_LABEL : L::LOGIN_WITH_PHONE_NUMBER_LABEL);
    if (ftueVisuals) ftueVisuals->SetActive(firstTime);
    if (appleButton) {
        appleClick = appleButton->OnClick().Add(
            [this] { LaunchFederatedSignUp(UserAuthData::AuthType::SignInWithApple); });
    }
    if (facebookButton) {
        facebookClick = facebookButton->OnClick().Add(
            [this] { LaunchFederatedSignUp(UserAuthData::AuthType::Facebook); });
    }
    if (googleButton) {
        googleClick =
            googleButton->OnClick().Add([this] { LaunchFederatedSignUp(UserAuthData::AuthType::Google); });
    }
    if (phoneButton) phoneClick = phoneButton->OnClick().Add([this] { OnPhoneClick(); });
    Form::OnStart();
}

// Puts off the base activation until FinishSession is through, so the form does not become active
// while an older session is still being closed.
void MultiSignUpScreen::Activate() {
    Engine::Spawn(ActivateAsync());
}

Engine::Task<void> MultiSignUpScreen::ActivateAsync() {
    Engine::Ref<ScreenView<>> self(this);
    // Ends a server session still open (which signs the player out); a
    // signed-out player's finish completes at once without a request.
    co_await FinishSession();
    if (!self) co_return;
    Form::Activate();
}

// Opens the browser login on top of this screen and passes its success on as this screen's own
// submit, so whoever listens here need not know the web screen. Does nothing when the screen
// manager, the asset service or the template is missing.
void MultiSignUpScreen::LaunchFederatedSignUp(UserAuthData::AuthType authType) {
    auto screens = ServiceLocator::Get<Common::Views::ScreenManager>();
    auto assets = ServiceLocator::Get<Common::Services::IAssetService>();
    if (!screens || !assets) return;
    auto* webTemplate = assets->GetTemplate<WebViewSignUpScreen>(SignInTemplates::WEB_SIGN_UP);
    if (!webTemplate) return;
    // The web screen needs both values: the provider, from which it builds the login address, and
    // the first-time flag.
    auto* web = screens->ShowWithState(webTemplate, std::make_pair(authType, State));
    if (!web) return;
    // Kept in a member because the subscription has to outlive this method; OnTeardown ends it.
    webSubmitted = web->Submitted.Add([this](const auto&) { OnSubmitted(State); });
}

void MultiSignUpScreen::OnPhoneClick() {
    // Set before Submit, so that whatever runs on the submit already sees the phone sign-in as
    // chosen.
    if (auto auth = Auth()) auth->User().Type = UserAuthData::AuthType::Phone;
    Submit();
}

void MultiSignUpScreen::OnTeardown() {
    googleClick.Reset();
    appleClick.Reset();
    facebookClick.Reset();
    phoneClick.Reset();
    webSubmitted.Reset();
    Form::OnTeardown();
}

// ---- SignUpScreen

void SignUpScreen::OnStart() {
    SetLabel(messageRatesText, L::MESSAGE_RATES);
    SetLabel(SubmitLabel, "NEXT");
    SetLabel(loginPromptText, L::ENTER_PHONE_NUMBER_PROMPT);
    if (ftueVisuals) ftueVisuals->SetActive(State);
    phoneFilter.Attach(PrimaryInputField);
    // Back while the sign-in starts leaves it: its late answer is not kept.
    AllowBackWhileBusy = true;
    Form::OnStart();
}

// Asks for a code by text, as a log-in for a player known as signed up and as a registration
// otherwise. An input of 2025550100 is sent as +12025550100. The failure, or a null pointer on
// success, goes to FinishSubmit, which closes both cases.
Engine::Task<void> SignUpScreen::SubmitTask() {
    Engine::Ref<ScreenView<>> self(this);
    // Blocks a second submit and also serves as the mark of a running request: TryDismiss reads a
    // screen that is not interactive as a sign-in start still under way.
    SetInteractive(false);
    // The field holds the ten digits of a North American number.
    const std::string number = "+1" + InputText();
    std::exception_ptr failure;
    try {
        if (Common::QuorvelClientInfo::IsUserSignedUp()) {
            logger.Info("Re-authing with Cognito");
            co_await Auth()->StartLoginAsync(number);
        } else {
            logger.Info("Signing up with Cognito");
            co_await Auth()->SignUpAsync(number);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    co_await FinishSubmit(failure, L::LOGIN_ERROR_CONTEXT);
}

void SignUpScreen::TryDismiss() {
    if (auto auth = Auth()) {
        if (!IsInteractive()) {
            // A sign-in start still running: the reset wins over its answer.
            auth->ResetUser();
        } else {
            // Nothing is running, so forgetting the chosen type is enough and the rest of the
            // user's data can stay.
            auth->User().Type = UserAuthData::AuthType::Unknown;
        }
    }
    Form::TryDismiss();
}

bool SignUpScreen::HandleBackButton() {
    // The back key dismisses through TryDismiss, which forgets the choice.
    return Form::HandleBackButton();
}

// ---- ConfirmScreen

void ConfirmScreen::OnStart() {
    authService = Auth();
    MinRequiredCharacters = 6;
    if (resendCodeButton)
        resendClick = resendCodeButton->OnClick().Add([this] { SubmitResendCodeRequest(); });
    if (pasteButton) pasteClick = pasteButton->OnClick().Add([this] { Paste(); });
    if (tosButton) tosClick = tosButton->OnClick().Add([this] { GoToTOS(); });
    SetLabel(SubmitLabel, "AGREE & CONTINUE");
    // A fixed text of ours with its own tags.
    SetLabel(tosLabel, "By tapping \"agree\", you agree to our\n<u>Privacy Policy & Terms of Service</u>");
    SetLabel(passcodePromptText, "Check your texts!");
    // Without a service or a stored number, an empty string is formatted, so the screen still
    // opens.
    const std::string phone = Common::Utils::ConversionUtils::GetLocalizedPhoneNumber(
        authService ? authService->User().PhoneNumber.value_or("") : "");
    SetLabel(passcodeInstructionsText, fmt::format("Enter the verification code sent to {}.", phone));
    // Back always leaves the sign-in, a code check still running included:
    // the reset wins over the check's late answer.
    AllowBackWhileBusy = true;
    Form::OnStart();
}

void ConfirmScreen::Paste() {
    PasteInto(PrimaryInputField);
}

void ConfirmScreen::GoToTOS() {
    Common::Navigator::GoToUrl(StateData::AppData.TosLink);
}

// Covers the resend button as well. SetPrimaryInteractive leaves that button alone, so that after
// a refused code resending can be on while the rest of the form is off.
void ConfirmScreen::SetInteractive(bool value) {
    if (resendCodeButton) resendCodeButton->SetInteractable(value);
    SetPrimaryInteractive(value);
}

void ConfirmScreen::SetPrimaryInteractive(bool value) {
    if (pasteButton) pasteButton->SetInteractable(value);
    Form::SetInteractive(value);
    // The way back stays open in every state.
    if (auto* bar = NavigationBar()) bar->SetInteractive(true);
}

// Goes by how far the sign-in got: a player already authenticated is logged out, one still waiting
// for the code just has the pending user reset. The log-out is spawned, so closing the screen does
// not wait for it.
void ConfirmScreen::TryDismiss() {
    if (authService) {
        if (Common::QuorvelClientInfo::IsUserAuthenticated()) {
            // The code was taken but the session did not start: sign out.
            Engine::Spawn(authService->LogoutAsync());
        } else {
            authService->ResetUser();
        }
    }
    Form::TryDismiss();
}

// Checks the code, opens the server session and stores its record before submitting. A failure of
// the code check stays on this screen, while giving up on the session start leaves it through
// TryDismiss.
Engine::Task<void> ConfirmScreen::SubmitTask() {
    Engine::Ref<ScreenView<>> self(this);
    SetInteractive(false);
    SetKeyboardVisible(false);
    std::exception_ptr failure;
    try {
        // A code already taken (its session start failed) is not sent again.
        if (!Common::QuorvelClientInfo::IsUserAuthenticated())
            co_await authService->FinishLoginAsync(InputText());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure && Common::Utils::Extensions::IsCancellation(failure)) co_return;  // left meanwhile
    if (failure) {
        // A refused code leaves the entry locked with just the resend button on; ResendAsync
        // unlocks it again. After another failure, such as a dropped connection, the same code may
        // be sent once more, so the whole form and the keyboard come back.
        const bool rejected = IsNotAuthorized(failure);
        co_await ShowError(failure, L::CONFIRM_ERROR_CONTEXT);
        if (!self) co_return;
        if (rejected) {
            // Only a new code can help now.
            if (resendCodeButton) resendCodeButton->SetInteractable(true);
            SetPrimaryInteractive(false);
            SetKeyboardVisible(false);
        } else {
            SetInteractive(true);
            SetKeyboardVisible(true);
        }
        co_return;
    }
    auto user = co_await StartSession(self);
    if (!self) co_return;
    // No value means the player gave up, and TryDismiss then signs out. The empty record of a
    // refused session does hold a value, so it passes this test and goes on to FormSubmit.
    if (!user) {
        TryDismiss();
        co_return;
    }
    // Stored first, because the routing that follows the submit reads the last user record.
    StateData::SetLastUser(std::move(*user));
    co_await FormSubmit();
}

// Starts the log-in again with the number already stored, which asks for a new code, and tells the
// player where it went. The form is locked until the alert is closed. It is unlocked after a
// failure too, so this is also the way out of the lock a refused code leaves.
Engine::Task<void> ConfirmScreen::ResendAsync() {
    Engine::Ref<ScreenView<>> self(this);
    SetInteractive(false);
    std::exception_ptr failure;
    try {
        const std::string number = authService->User().PhoneNumber.value_or("");
        co_await authService->StartLoginAsync(number);
        if (auto dialogs = Dialogs()) {
            const std::string title =
                fmt::format(fmt::runtime(std::string(L::CODE_RESENT)),
                            Common::Utils::ConversionUtils::GetLocalizedPhoneNumber(number));
            const std::vector<std::string> none;
            co_await dialogs->ShowAlertAsync(title, std::string(), none);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) co_await ShowError(failure, L::RESEND_CODE_ERROR_CONTEXT);
    if (!self) co_return;
    SetKeyboardVisible(true);
    SetInteractive(true);
}

void ConfirmScreen::OnTeardown() {
    resendClick.Reset();
    pasteClick.Reset();
    tosClick.Reset();
    Form::OnTeardown();
}

// ---- WebViewSignUpScreen

void WebViewSignUpScreen::OnStart() {
    logger.Info("OnStart: {0}", static_cast<int>(State.first));
    SetLabel(loginPromptText, L::SIGN_UP_WAITING_PROMPT);
    if (auto auth = Auth()) {
        Engine::Ref<ScreenView<>> self(this);
        // Both handlers live in the auth service, which can outlast this screen; the Ref is tested
        // before the captured this is used.
        auth->FederatedSignInSuccess = [this, self] {
            if (self) Engine::Spawn(OnFederatedSignInSuccess());
        };
        // Calls the base TryDismiss directly, so the log-out or reset in this class's own
        // TryDismiss does not run for a failure the service reports itself.
        auth->FederatedSignInFailure = [this, self] {
            if (self) Form::TryDismiss();
        };
        // Lets OnTeardown clear the service's handlers just when this screen has set them.
        handlersSet = true;
        // Subscribed before the browser is opened, so the redirect cannot arrive while nobody
        // listens.
        deepLink = Engine::Application::DeepLinkActivated().Add(
            [this](const std::string& url) { OnDeepLinkReceived(url); });
        // The hosted login runs in the system browser; its redirect comes
        // back through the app's URL scheme.
        auto url = auth->GetFederatedAuthURL(State.first);
        // A missing address and a browser that will not open are treated alike; without an address
        // OpenURL is not called.
        if (!url || !Engine::Application::OpenURL(*url)) {
            // Nothing will ever come back: tell the player and go back.
            logger.Warn("The sign-in page could not be opened in a browser");
            Engine::Spawn(TellNoBrowserAndGoBack(), GetGameObject());
        }
    }
    Form::OnStart();
}

Engine::Task<void> WebViewSignUpScreen::TellNoBrowserAndGoBack() {
    Engine::Ref<ScreenView<>> self(this);
    if (auto dialogs = Dialogs())
        co_await dialogs->ShowAlertAsync(L::BROWSER_UNAVAILABLE_TITLE, L::BROWSER_UNAVAILABLE_BODY,
                                         std::vector<std::string>{"OK"});
    if (self) Form::TryDismiss();
}

void WebViewSignUpScreen::OnDeepLinkReceived(const std::string& url) {
    // One code per sign-in: once it is taken, the same redirect delivered
    // again (or any other link) changes nothing.
    if (codeTaken) {
        logger.Info("Ignoring a link: this sign-in's code is already taken");
        return;
    }
    // Only the redirect of this sign-in (its "state" matches) carries a code
    // we exchange; any other link, or one without a code, closes the screen.
    auto auth = Auth();
    // Trailing '#' and '_' characters are then cut off, as they are not part of the code: "abc#_"
    // becomes "abc". A text made up of these characters alone ends up empty and counts as no code.
    std::optional<std::string> code = auth ? auth->ReadFederatedRedirect(url) : std::nullopt;
    while (code && !code->empty() && (code->back() == '#' || code->back() == '_')) code->pop_back();
    if (!code || code->empty()) {
        logger.Info("The sign-in redirect carried no usable code");
        Form::TryDismiss();
        return;
    }
    // Set before the exchange starts, so a second delivery during it is ignored. It also tells
    // TryDismiss that there is now a sign-in to undo; before this point going back just closes the
    // screen.
    codeTaken = true;
    Engine::Spawn(ExchangeAsync(*code));
}

void WebViewSignUpScreen::TryDismiss() {
    logger.Info("WebViewSignupScreen.TryDismiss");
    // Back while the code is exchanged, or before the session starts, leaves
    // the sign-in: the reset wins over the exchange's late answer.
    if (codeTaken) {
        if (auto auth = Auth()) {
            if (Common::QuorvelClientInfo::IsUserAuthenticated()) {
                Engine::Spawn(auth->LogoutAsync());
            } else {
                auth->ResetUser();
            }
        }
    }
    Form::TryDismiss();
}

Engine::Task<void> WebViewSignUpScreen::ExchangeAsync(std::string code) {
    // Success and failure come back through the service's two actions.
    try {
        co_await Auth()->FinishFederatedAuthAsync(std::move(code));
    } catch (...) {
    }
}

// Reached through the service's success action. From here the path is that of ConfirmScreen after
// its code check: a filled or empty record is stored and submitted, no value goes back and signs
// out.
Engine::Task<void> WebViewSignUpScreen::OnFederatedSignInSuccess() {
    Engine::Ref<ScreenView<>> self(this);
    auto user = co_await StartSession(self);
    if (!self) co_return;
    if (!user) {
        TryDismiss();
        co_return;
    }
    StateData::SetLastUser(std::move(*user));
    co_await FormSubmit();
}

// Clears the service's actions as well as the link subscription, so a late answer or link no
// longer reaches this screen.
void WebViewSignUpScreen::OnTeardown() {
    logger.Info("WebViewSignupScreen destroyed");
    if (handlersSet) {
        if (auto auth = Auth()) {
            auth->FederatedSignInSuccess = nullptr;
            auth->FederatedSignInFailure = nullptr;
        }
    }
    deepLink.Reset();
    Form::OnTeardown();
}

// ---- QueuedScreen

void QueuedScreen::OnStart() {
    ScreenView::OnStart();
    SetLabel(tempQueuedText, L::QUEUE_TEMP);
    SetLabel(queueExplanationText, L::QUEUE_EXPLANATION);
    if (logOutButton) logOutClick = logOutButton->OnClick().Add([this] { PromptLogOut(); });
    if (refreshButton) refreshClick = refreshButton->OnClick().Add([this] { SubmitGetUserRequest(); });
}

// The base stores the status first, since ApplyState reads it from State and not from an argument.
void QueuedScreen::SetState(Q newState) {
    ScreenView::SetState(newState);
    Engine::Spawn(ApplyState());
}

// Shows one of two texts: the position for a queued player, the general one for a player queued
// temporarily. If the rank request fails, both labels stay as they were. Statuses without a case
// of their own change nothing.
Engine::Task<void> QueuedScreen::ApplyState() {
    Engine::Ref<ScreenView<>> self(this);
    switch (State) {
        case Q::Queued: {
            try {
                auto rank = co_await Api()->ExecuteRequest(std::make_shared<Requests::GetQueueRankRequest>(),
                                                           "QueueRank", __FILE__, __LINE__);
                if (!self) co_return;
                // The rank counts from 0 and the label from 1, so rank 0 is shown as position 1
                // and rank 41 as 42.
                SetLabel(queuePositionText,
                         fmt::format(fmt::runtime(std::string(L::QUEUE_POSITION)), rank.Rank + 1));
                if (queuePositionText) queuePositionText->GetGameObject().SetActive(true);
                if (tempQueuedText) tempQueuedText->GetGameObject().SetActive(false);
            } catch (...) {
            }
            break;
        }
        case Q::TempQueued:
            if (queuePositionText) queuePositionText->GetGameObject().SetActive(false);
            if (tempQueuedText) tempQueuedText->GetGameObject().SetActive(true);
            break;
        case Q::Admitted:
            DismissGroup();
            break;
        default:
            break;
    }
}

void QueuedScreen::SetInteractive(bool value) {
    if (auto* bar = NavigationBar()) bar->SetInteractive(value);
    if (logOutButton) logOutButton->SetInteractable(value);
    if (refreshButton) refreshButton->SetInteractable(value);
}

// Fetches the player's record again and runs its queue status through SetState, so an admitted
// player leaves the queue from here. The record is stored even when the screen has closed
// meanwhile, as it is shared with the rest of the app.
Engine::Task<void> QueuedScreen::RefreshAsync() {
    Engine::Ref<ScreenView<>> self(this);
    SetInteractive(false);
    try {
        NWUser user = co_await Api()->ExecuteRequest(
            std::make_shared<Requests::GetUserRequest>(NWUserProjection::standard), "QueueRefresh", __FILE__,
            __LINE__);
        StateData::SetLastUser(std::move(user));
        if (self) SetState(StateData::LastUser().InviteData.Status);
    } catch (const std::exception& e) {
        // Not awaited, so the buttons come back without waiting for the player to close the alert.
        if (auto dialogs = Dialogs())
            dialogs->ShowAlert(L::QUEUE_ERROR, Common::Utils::TextBounds::ShownMessage(e),
                               std::vector<std::string>{});
    }
    if (self) SetInteractive(true);
}

Engine::Task<void> QueuedScreen::LogOutAsync() {
    Engine::Ref<ScreenView<>> self(this);
    auto dialogs = Dialogs();
    if (!dialogs) co_return;
    const std::string title = "Are you sure you want to log out?";
    const std::vector<std::string> labels{"CANCEL", "LOG OUT"};
    const int choice = co_await dialogs->ShowAlertAsync(title, std::string(), labels);
    // Index 1 is LOG OUT; CANCEL is 0, and a negative result also leaves the player in the queue.
    if (choice < 1 || !self) co_return;
    SetInteractive(false);
    co_await FinishSession();
    // FinishSession swallows its errors, so the screens close even when the request did not get
    // through.
    if (self) DismissGroup();
}

void QueuedScreen::OnTeardown() {
    logOutClick.Reset();
    refreshClick.Reset();
    ScreenView::OnTeardown();
}

// ---- ActivateScreen

void ActivateScreen::OnStart() {
    Engine::Spawn(StartAsync());
}

// Finds the inviter to suggest before the form starts. The stored name comes first and has to
// belong to an existing user; a referrer in the player's own record then takes its place. Because
// of the look-up, Form::OnStart runs after a wait and not within OnStart.
Engine::Task<void> ActivateScreen::StartAsync() {
    Engine::Ref<ScreenView<>> self(this);
    SetLabel(usernameTitleText, L::USERNAME_TITLE);
    SetLabel(usernameDescText, L::USERNAME_INSTRUCTIONS);
    SetLabel(inviterMessagingText, L::INVITER_MESSAGING);
    if (Engine::Preferences::HasKey("referrerUsername")) {
        const std::string stored = Engine::Preferences::GetString("referrerUsername");
        // A look-up that fails leaves no inviter; the form is wired either way.
        try {
            auto found = co_await Api()->ExecuteRequest(
                std::make_shared<Requests::FindUserRequest>(stored, true, false, NWUserProjection::brief),
                "FindReferrer", __FILE__, __LINE__);
            // The stored name is kept just when the look-up finds a user, so an outdated name is
            // not offered.
            inviterUsername = found.Users.Any() ? stored : std::string();
        } catch (...) {
            inviterUsername.clear();
        }
        if (!self) co_return;
    }
    SetInviteText();
    if (setInviterButton) inviterClick = setInviterButton->OnClick().Add([this] { OnInviterLinkClicked(); });
    SetLabel(SubmitLabel, L::LETS_PLAY);
    if (auto assets = ServiceLocator::Get<Common::Services::IAssetService>()) {
        // Held for as long as this screen lives, since OnInviterLinkClicked may show it more than
        // once; OnTeardown gives it back.
        referralTemplate = assets->GetTemplate<ReferralScreen>(SignInTemplates::REFERRAL);
    }
    const auto& referrer = StateData::LastUser().InviteData.Referrer;
    // A referrer made up of spaces, tabs or line breaks counts as none. With "ann" stored on the
    // device, a record naming "bob" gives "bob", while a record holding two spaces leaves "ann".
    if (referrer && referrer->find_first_not_of(" \t\r\n") != std::string::npos) {
        inviterUsername = *referrer;
        SetInviteText();
    }
    Form::OnStart();
}

void ActivateScreen::SetInviteText() {
    // The label shows plain text (rich text off), so a name's tags stay text.
    SetLabel(setInviterLabel,
             fmt::format(fmt::runtime(std::string(L::INVITED_BY_FORMAT)),
                         inviterUsername.empty() ? std::string(L::INVITED_FRIEND) : inviterUsername));
    if (inviterMessagingContainer) inviterMessagingContainer->SetActive(!inviterUsername.empty());
}

void ActivateScreen::OnInviterLinkClicked() {
    auto screens = ServiceLocator::Get<Common::Views::ScreenManager>();
    if (!screens || !referralTemplate) return;
    // Opens with the current inviter as its state, which ReferralScreen::SetState puts into the
    // field for editing.
    auto* referral = screens->ShowWithState(referralTemplate, inviterUsername);
    if (!referral) return;
    referral->DismissOnSubmit = true;
    referralSubmitted =
        referral->Submitted.Add([this](const std::string& name) { OnReferralScreenSubmitted(name); });
}

// The name may be empty: the label then falls back to its general wording, the message is hidden
// and SubmitTask sends no inviter.
void ActivateScreen::OnReferralScreenSubmitted(const std::string& inviterName) {
    inviterUsername = inviterName;
    SetInviteText();
}

// Two requests in a fixed order: the activation, which must succeed, then the inviter, which may
// fail. The account is active by the time the inviter is set, so an error there is logged and the
// player still goes on.
Engine::Task<void> ActivateScreen::SubmitTask() {
    Engine::Ref<ScreenView<>> self(this);
    SetInteractive(false);
    std::exception_ptr failure;
    try {
        NWUser user = co_await Api()->ExecuteRequest(
            std::make_shared<Requests::ActivateUserRequest>(Common::Networking::NWActivateUser(InputText())),
            "Activate", __FILE__, __LINE__);
        // Stored before the screen is tested, so the activated record is kept even if the screen
        // has closed meanwhile.
        StateData::SetLastUser(std::move(user));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        co_await ShowError(failure, L::ACTIVATE_ERROR_CONTEXT);
        if (!self) co_return;
        SetInteractive(true);
        SetKeyboardVisible(true);
        co_return;
    }
    if (!inviterUsername.empty()) {
        try {
            NWUser user =
                co_await Api()->ExecuteRequest(std::make_shared<Requests::SetInviterRequest>(inviterUsername),
                                               "SetInviter", __FILE__, __LINE__);
            // Replaces the record from the activation with the one that knows the inviter.
            StateData::SetLastUser(std::move(user));
        } catch (const std::exception& e) {
            logger.Error("Error while calling SetInviter: {0}", e.what());
        }
        if (!self) co_return;
    }
    co_await FormSubmit();
}

void ActivateScreen::OnTeardown() {
    // The template pointer doubles as the mark that a template is held, so it is released once and
    // a screen that got none releases nothing.
    if (referralTemplate) {
        if (auto assets = ServiceLocator::Get<Common::Services::IAssetService>()) {
            assets->UnloadTemplate(SignInTemplates::REFERRAL);
        }
        referralTemplate = nullptr;
    }
    inviterClick.Reset();
    referralSubmitted.Reset();
    Form::OnTeardown();
}

// ---- ReferralScreen

void ReferralScreen::OnStart() {
    if (pasteButton) pasteClick = pasteButton->OnClick().Add([this] { PasteInto(PrimaryInputField); });
    SetLabel(referralTitleText, L::REFERRAL_TITLE);
    SetLabel(referralExplanationText, L::REFERRAL_EXPLANATION);
    SetLabel(SubmitLabel, L::LETS_PLAY);
    // An empty name may be submitted: it is how the player removes an inviter, and SubmitTask
    // accepts it without a look-up.
    MinRequiredCharacters = 0;
    Form::OnStart();
}

void ReferralScreen::SetState(std::string newState) {
    Form::SetState(std::move(newState));
    // Reads State because newState has been moved from. Setting the field here fills in the
    // inviter the screen was opened with.
    if (PrimaryInputField) PrimaryInputField->SetText(State);
}

void ReferralScreen::SetInteractive(bool value) {
    if (pasteButton) pasteButton->SetInteractable(value);
    Form::SetInteractive(value);
}

// Takes a name once the server knows it. An unknown name and a failed request both end in
// FinishSubmit with a failure.
Engine::Task<void> ReferralScreen::SubmitTask() {
    Engine::Ref<ScreenView<>> self(this);
    SetInteractive(false);
    // Replaces the inviter the screen was opened with by the typed one before the form is
    // submitted.
    State = InputText();
    if (State.empty()) {
        co_await FormSubmit();
        co_return;
    }
    std::exception_ptr failure;
    try {
        auto found = co_await Api()->ExecuteRequest(
            std::make_shared<Requests::FindUserRequest>(State, true, false, NWUserProjection::brief),
            "FindInviter", __FILE__, __LINE__);
        // A look-up that succeeds but finds nobody is turned into an exception, so that it takes
        // the same path as a failed request.
        if (!found.Users.Any()) throw std::runtime_error(L::REFERRAL_ERROR);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    co_await FinishSubmit(failure, L::REFERRAL_ERROR_REASON);
}

void ReferralScreen::OnTeardown() {
    pasteClick.Reset();
    Form::OnTeardown();
}

}  // namespace Quorvel::Shell::SignIn
