#pragma once
// The controllers of the two sign-in scenes.
//
// LandingContext ("LandingPage"): the teaser page with a get-started button
// for a new player, a log-in button for a returning one and, on every server
// stack but PRODUCTION, the developer test scene. Both main buttons stay off
// from the press until the scene changes, and come back when the load fails.
// Its ticker runs the designer's sample winners past the player, one
// winnings-feed cell each on a looping scroll area, moving left at
// tickerSpeed normalised positions a second (two cells at least: fewer do
// not loop and stay still).
//
// SignUpOrLogInContext ("SignUpOrLogIn"): picks the sign-in screen from the
// sign-in state and, once the player is authenticated, from the queue status
// of the last user record; registers new players, shows the queue and
// activation screens and finally loads the shell. Each form's Submitted
// re-runs the routing (NavigateInternal), for as long as the form is on the
// stack: going back to a screen and on again routes as the first time did.
// A shell that fails to load offers to try again or to go back to the
// landing page.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/ScreenView.h"
#include "src/Shell/SignIn/LandingPageData.h"

namespace Quorvel::Common::Views {
class ScreenManager;
class DialogManager;
class ScrollRectLooper;
}  // namespace Quorvel::Common::Views

namespace Quorvel::Shell::SignIn {

class LandingContext : public Common::Components::QuorvelComponent {
public:
    // The designer's teaser; read from the resource store at start when unset.
    std::optional<LandingPageData> startupData;

    Engine::Button* getStartedButton = nullptr;
    Engine::Button* loginButton = nullptr;
    Engine::Button* testSceneButton = nullptr;
    Engine::Text* winningsHeader = nullptr;
    Engine::Text* winningsText = nullptr;
    Engine::GameObject* eventsContainer = nullptr;
    Engine::Text* eventsText = nullptr;
    // The template of a ticker cell: a WinningsFeedDataCell.
    std::string userCellTemplate;
    Common::Views::ScrollRectLooper* ticker = nullptr;
    // Normalised scroll positions a second.
    float tickerSpeed = 0.05f;

    void OnStart() override;
    void Update() override;
    void GetStartedPressed();
    void LoginPressed();
    void OnGameMenuPressed();
    void ToggleButtons(bool isOn);
    // Fills one ticker cell: the entry's action text (its name, escaped, and
    // amount in dollars) and its age (the time-ago text) in the page's
    // timestamp format; the value field is left as it is.
    void SetText(const DummyWinningsFeedItem& user, Engine::Text* nameField, Engine::Text* valueField,
                 Engine::Text* timestampField, const std::string& localizedTimestamp) const;

protected:
    void OnDestroy() override;

private:
    void FillTicker();
    Engine::Task<void> LoadScene(Common::NavLocations location,
                                 std::shared_ptr<Common::Navigator::StateTransitionData> transitionData);
    Engine::Subscription getStartedClick, loginClick, testClick;
};

class SignUpOrLogInContext : public Common::Components::QuorvelComponent {
public:
    class TransitionData : public Common::Navigator::StateTransitionData {
    public:
        bool IsFirstTimeUser = false;
    };

    static constexpr const char* PUSH_PROMPT_TITLE = "Stay in the loop!";
    static constexpr const char* SHELL_LOAD_ERROR_TITLE = "Error occurred while loading the app";
    static constexpr const char* SHELL_LOAD_ERROR_BODY = "The shell could not be loaded.";
    // The button of the shell-load alert that tries again ("BACK" is 0).
    static constexpr int SHELL_RETRY_BUTTON = 1;
    static constexpr const char* PUSH_PROMPT_BODY =
        "Enable notifications so you can be the first to know about special events, new features and more!";

    // The notification offer after activation: the push service's in-app
    // prompt and, when the player accepts, the system prompt. Nothing
    // without a push service.
    static Engine::Task<void> OfferNotifications();
    // What runs after activation, before the shell loads (OfferNotifications
    // unless replaced); a failure of it does not keep the player from the
    // shell. Unset: no prompt.
    static inline std::function<Engine::Task<void>()> PushPrompt = &SignUpOrLogInContext::OfferNotifications;

    void OnStart() override;
    void ShowInitialScreen();
    void NavigateInternal();
    bool IsFirstTimeUser() const { return isFirstTimeUser; }

protected:
    void OnDestroy() override;

private:
    void OnFormSubmitted();
    // Keeps `screen`'s Submitted routed to `onSubmitted` while the screen lives.
    template <typename TScreen, typename F>
    void Route(TScreen* screen, F onSubmitted);
    void OnScreenLockChanged(bool isLocked);
    Engine::Task<void> TryRegisterUser();
    Engine::Task<void> OnActivationComplete();
    Engine::Task<void> TryLoadShell();
    Engine::Task<void> ReturnToLanding();
    template <typename TScreen>
    TScreen* Template(const char* key);

    std::shared_ptr<Common::Views::ScreenManager> screenManager;
    bool isFirstTimeUser = false;
    Engine::Subscription screenLock;
    struct FormRoute {
        Engine::Ref<Common::Views::ScreenView<>> screen;
        Engine::Subscription submitted;
    };
    std::vector<FormRoute> formRoutes;
    std::vector<std::string> heldTemplates;
    Common::Utils::Logger logger = Common::Utils::Logger::GetLogger<SignUpOrLogInContext>();
};

struct SignInScenes {
    // Registers the "LandingPage" and "SignUpOrLogIn" scenes and the screens'
    // templates.
    static void Register();
};

}  // namespace Quorvel::Shell::SignIn
