#pragma once
// The screens of the sign-in scene. Each is shown by the scene's controller
// (SignUpOrLogInContext) or by another of these screens, and reports through
// its form's Submitted event; the controller then routes on the sign-in
// state and the player's queue status. Every screen has a back arrow in its
// navigation bar as well as the back key; on the number and code screens,
// and once a provider's code is taken, back leaves the sign-in even while it
// is busy, and the service drops the late answer.
//
//   InstructionsScreen   how the app works, for a first-time player
//   MultiSignUpScreen    the sign-in methods (a provider or a phone number)
//   SignUpScreen         the phone number; starts the SMS sign-in
//   ConfirmScreen        the SMS code; opens the server session
//   WebViewSignUpScreen  a provider's hosted login in the system browser; the
//                        redirect comes back as a deep link with the code
//   QueuedScreen         a player in the sign-up queue, and their place in it
//   ActivateScreen       a newly admitted player picks a user name
//   ReferralScreen       the user name of the friend who invited the player

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/LabelButton.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/UserAuthData.h"
#include "src/Shared/Views/Components/InputFilters.h"
#include "src/Shared/Views/Media/VideoImage.h"
#include "src/Shared/Views/Screens/Form.h"

namespace Quorvel::Common::Services {
class IAuthService;
}

namespace Quorvel::Shell::SignIn {

using Common::Views::Form;

// The three steps, and an onboarding video on top of them: "watch" locks
// the screen's input, shows the video group and plays the video; once it is
// ready the group fades in. Skip, the video's end or a video that fails to
// load fades the group out, clears the video and gives the input back.
class InstructionsScreen : public Form<bool> {
public:
    // The build's onboarding video (the CMake setting QUORVEL_ONBOARDING_VIDEO_URL).
    static const char* const DEFAULT_ONBOARDING_VIDEO_LINK;

    float videoFadeDuration = 0.2f;
    std::string onboardingVideoLink = DEFAULT_ONBOARDING_VIDEO_LINK;
    Engine::Text* titleText = nullptr;
    Engine::Text* firstStepTextfield = nullptr;
    Engine::Text* secondStepTextfield = nullptr;
    Engine::Text* thirdStepTextfield = nullptr;
    Common::Components::LabelButton* watchVideoButton = nullptr;
    Common::Components::LabelButton* skipVideoButton = nullptr;
    Common::Views::VideoImage* videoPlayer = nullptr;
    // Ignores the screen's own group, so that skip works while the screen's input is off.
    Engine::CanvasGroup* videoGroup = nullptr;

    void OnStart() override;
    void WatchOnboardingVideo();
    // Starts the fade-out; not awaited.
    void KillVideo();
    void OnSkipVideo() { KillVideo(); }
    bool IsVideoShown() const;

protected:
    void OnTeardown() override;

private:
    Engine::Task<void> KillVideoAsync();
    // Each watch and each kill starts a new run; a ready call of an older run is ignored.
    int videoRun = 0;
    Engine::Subscription watchClick, skipClick, videoComplete, videoError;
};

class WebViewSignUpScreen;

class MultiSignUpScreen : public Form<bool> {
public:
    Engine::Text* loginPromptText = nullptr;
    Engine::GameObject* ftueVisuals = nullptr;
    Engine::Button* googleButton = nullptr;
    Engine::Text* googleLabel = nullptr;
    // The Apple and Facebook buttons may be absent.
    Engine::Button* appleButton = nullptr;
    Engine::Text* appleLabel = nullptr;
    Engine::Button* facebookButton = nullptr;
    Engine::Text* facebookLabel = nullptr;
    Engine::Button* phoneButton = nullptr;
    Engine::Text* phoneLabel = nullptr;

    void OnStart() override;
    void Activate() override;
    void LaunchFederatedSignUp(Common::Services::UserAuthData::AuthType authType);
    void OnPhoneClick();

protected:
    void OnTeardown() override;

private:
    Engine::Task<void> ActivateAsync();
    Engine::Subscription googleClick, appleClick, facebookClick, phoneClick, webSubmitted;
};

class SignUpScreen : public Form<bool> {
public:
    Engine::Text* messageRatesText = nullptr;
    Engine::Text* loginPromptText = nullptr;
    Engine::GameObject* ftueVisuals = nullptr;
    Common::Views::NAPhoneNumberFilter phoneFilter;

    void OnStart() override;
    void TryDismiss() override;
    bool HandleBackButton() override;

protected:
    Engine::Task<void> SubmitTask() override;
};

class ConfirmScreen : public Form<bool> {
public:
    Engine::Button* resendCodeButton = nullptr;
    Engine::Button* pasteButton = nullptr;
    Engine::Button* tosButton = nullptr;
    Engine::Text* tosLabel = nullptr;
    Engine::Text* passcodeInstructionsText = nullptr;
    Engine::Text* passcodePromptText = nullptr;

    void OnStart() override;
    void SetInteractive(bool value) override;
    void SetPrimaryInteractive(bool value);
    void TryDismiss() override;
    void Paste();
    void GoToTOS();
    void SubmitResendCodeRequest() { Engine::Spawn(ResendAsync()); }
    bool ResendInteractive() const { return resendCodeButton && resendCodeButton->IsInteractable(); }

protected:
    Engine::Task<void> SubmitTask() override;
    void OnTeardown() override;

private:
    Engine::Task<void> ResendAsync();
    std::shared_ptr<Common::Services::IAuthService> authService;
    Engine::Subscription resendClick, pasteClick, tosClick;
};

class WebViewSignUpScreen : public Form<std::pair<Common::Services::UserAuthData::AuthType, bool>> {
public:
    Engine::Text* loginPromptText = nullptr;

    void OnStart() override;
    void OnDeepLinkReceived(const std::string& url);
    void TryDismiss() override;

protected:
    void OnTeardown() override;

private:
    Engine::Task<void> ExchangeAsync(std::string code);
    Engine::Task<void> OnFederatedSignInSuccess();
    Engine::Task<void> TellNoBrowserAndGoBack();
    Engine::Subscription deepLink;
    bool handlersSet = false;
    // Set once the redirect's code is handed to the sign-in service.
    bool codeTaken = false;
};

class QueuedScreen : public Common::Views::ScreenView<Common::Networking::NWUser::QueueStatus> {
public:
    Engine::Text* queuePositionText = nullptr;
    Engine::Text* tempQueuedText = nullptr;
    Engine::Text* queueExplanationText = nullptr;
    Engine::Button* logOutButton = nullptr;
    Engine::Button* refreshButton = nullptr;

    void OnStart() override;
    void SetState(Common::Networking::NWUser::QueueStatus newState) override;
    void SetInteractive(bool value);
    void SubmitGetUserRequest() { Engine::Spawn(RefreshAsync()); }
    void PromptLogOut() { Engine::Spawn(LogOutAsync()); }

protected:
    void OnTeardown() override;

private:
    Engine::Task<void> ApplyState();
    Engine::Task<void> RefreshAsync();
    Engine::Task<void> LogOutAsync();
    Engine::Subscription logOutClick, refreshClick;
};

class ReferralScreen;

class ActivateScreen : public Form<bool> {
public:
    Engine::Text* usernameTitleText = nullptr;
    Engine::Text* usernameDescText = nullptr;
    Engine::Button* setInviterButton = nullptr;
    Engine::Text* setInviterLabel = nullptr;
    Engine::GameObject* inviterMessagingContainer = nullptr;
    Engine::Text* inviterMessagingText = nullptr;
    std::string inviterUsername;

    void OnStart() override;
    void OnInviterLinkClicked();
    void OnReferralScreenSubmitted(const std::string& inviterName);
    void SetInviteText();

protected:
    Engine::Task<void> SubmitTask() override;
    void OnTeardown() override;

private:
    Engine::Task<void> StartAsync();
    Engine::Subscription inviterClick, referralSubmitted;
    ReferralScreen* referralTemplate = nullptr;
};

class ReferralScreen : public Form<std::string> {
public:
    Engine::Button* pasteButton = nullptr;
    Engine::Text* referralTitleText = nullptr;
    Engine::Text* referralExplanationText = nullptr;

    void OnStart() override;
    void SetState(std::string newState) override;
    void SetInteractive(bool value) override;

protected:
    Engine::Task<void> SubmitTask() override;
    void OnTeardown() override;

private:
    Engine::Subscription pasteClick;
};

// The screens' templates, under these keys.
struct SignInTemplates {
    static constexpr const char* INSTRUCTIONS = "InstructionsScreen";
    static constexpr const char* MULTI_SIGN_UP = "MultiSignUpScreen";
    static constexpr const char* SIGN_UP = "SignUpScreen";
    static constexpr const char* CONFIRM = "ConfirmScreen";
    static constexpr const char* WEB_SIGN_UP = "WebViewSignUpScreen";
    static constexpr const char* QUEUED = "QueuedScreen";
    static constexpr const char* ACTIVATE = "ActivateScreen";
    static constexpr const char* REFERRAL = "ReferralScreen";
    static void Register();
};

}  // namespace Quorvel::Shell::SignIn
