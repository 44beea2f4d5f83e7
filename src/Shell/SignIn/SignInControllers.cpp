/*
 * Drives the two scenes a player passes before the shell: the landing page and the sign-up or
 * log-in flow. LandingContext fills the page and loads the next scene, handing over whether the
 * player is new. SignUpOrLogInContext then picks a screen from the authentication state and the
 * last user's queue status, and decides afresh after a submitted sign-in form, so it keeps no step
 * counter. The flow leads to the shell or back to the landing page. A coroutine can outlast its
 * component, which is why several hold a Ref to it and test it after a wait.
 */
#include "src/Shell/SignIn/SignInControllers.h"

#include "engine/core/Runtime.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "src/Shared/Components/Icons/AppIcons.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Networking/IAuthService.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Networking/Requests/RegisterRequest.h"
#include "src/Shared/Networking/Requests/SessionFinishRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/IPushNoteService.h"
#include "src/Shared/Services/Implementations/SingularLinkHandlerService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Utils/TextBounds.h"
#include "src/Shared/Views/Cells/WinningsFeedDataCell.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Lists/ScrollRectLooper.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/Ftue/FtueController.h"
#include "src/Shell/Scenes/SceneLayout.h"
#include "src/Shell/SignIn/LandingTicker.h"
#include "src/Shell/SignIn/SignInScreens.h"

namespace Quorvel::Shell::SignIn {

using Common::Navigator;
using Common::NavLocations;
using Common::QuorvelClientInfo;
using Common::StateData;
using Common::Networking::NWUser;
using Common::Services::ServiceLocator;
using Common::Services::UserAuthData;
using Q = NWUser::QueueStatus;
namespace Requests = Common::Networking::Requests;

namespace {
constexpr const char* ACCESS_CODE_KEY = "accessCode";

// A failed request is logged and not passed on, so a caller can go on leaving the session even
// when the server cannot be reached.
Engine::Task<void> FinishSession(Common::Utils::Logger& logger) {
    try {
        co_await ServiceLocator::Get<Common::Networking::INetworkApi>()->ExecuteRequest(
            std::make_shared<Requests::SessionFinishRequest>(), "SessionFinish", __FILE__, __LINE__);
    } catch (const std::exception& e) {
        logger.Error("Error in SessionFinish: {0}", e.what());
    }
}
}  // namespace

// ---- LandingContext

void LandingContext::OnStart() {
    if (getStartedButton) getStartedClick = getStartedButton->OnClick().Add([this] { GetStartedPressed(); });
    if (loginButton) loginClick = loginButton->OnClick().Add([this] { LoginPressed(); });
    const auto* config = Common::Config::ApplicationConfig::Instance();
    // A missing config counts as production, so the test button appears only when another server
    // is positively configured.
    const bool production = !config || config->GetServerConfig() == Common::Config::ServerConfig::PRODUCTION;
    if (testSceneButton) {
        testSceneButton->GetGameObject().SetActive(!production);
        if (!production) testClick = testSceneButton->OnClick().Add([this] { OnGameMenuPressed(); });
    }
    // Skipped when the data has been set already. It has to come before the texts and FillTicker,
    // which dereference startupData unchecked.
    if (!startupData) startupData = LandingPageData::Load(Engine::DateTime::UtcNow());
    // Only the presence of the key counts; even an empty stored code shows the event text.
    const bool invited = Engine::Preferences::HasKey(ACCESS_CODE_KEY);
    if (eventsContainer) eventsContainer->SetActive(invited);
    if (eventsText) eventsText->SetText(startupData->EventsContainerText);
    if (winningsHeader) winningsHeader->SetText(startupData->WinningsHeader);
    if (winningsText) {
        auto currency = ServiceLocator::Get<Common::Services::CurrencyService>();
        winningsText->SetText(currency && startupData->Amount >= 0
                                  ? currency->ToFormattedUsd(startupData->Amount)
                                  : std::string("--"));
    }
    FillTicker();
}

void LandingContext::FillTicker() {
    // The ticker is optional: without a scroll area, a content or a template key the page simply
    // stays without winners.
    if (!ticker || !ticker->ScrollRect || !ticker->ScrollRect->Content() || userCellTemplate.empty()) return;
    auto* content = &ticker->ScrollRect->Content()->GetGameObject();
    std::vector<Engine::RectTransform*> cells;
    for (const auto& entry : startupData->Users) {
        auto* go = Common::Services::TemplateAsset::Instantiate(userCellTemplate, content);
        auto* cell = go->GetComponent<Common::Views::WinningsFeedDataCell>();
        // An instance without the cell component is destroyed, or it would take up room in the row
        // without the looper knowing of it.
        if (!cell) {
            Engine::GameObject::Destroy(go);
            continue;
        }
        // The callback lets the page word the cell: it receives the cell's text fields and the
        // time-ago text, and SetText fills them.
        cell->Populate(
            entry,
            [this](const DummyWinningsFeedItem& user, Engine::Text* name, Engine::Text* value,
                   Engine::Text* time, const std::string& ago) { SetText(user, name, value, time, ago); },
            nullptr, false, nullptr);
        cells.push_back(go->GetTransformAs<Engine::RectTransform>());
    }
    ticker->SetItems(cells);
}

void LandingContext::Update() {
    // Fewer than two cells do not loop, so they do not move either.
    if (!ticker || ticker->NumItems() < 2 || !ticker->ScrollRect) return;
    auto* scroll = ticker->ScrollRect.Get();
    // The position is a fraction of the scroll range, and the frame time makes the speed
    // independent of the frame rate. With a tickerSpeed of 0.05, a frame of 0.02 s adds 0.001. A
    // longer strip therefore moves faster in pixels at the same speed value.
    scroll->SetHorizontalNormalizedPosition(scroll->HorizontalNormalizedPosition() +
                                            static_cast<float>(Engine::Time::DeltaTime()) * tickerSpeed);
}

// The unnamed parameter is the cell's value field. It stays unused because the action format
// already puts the amount into the name line: "{0} won {1}" gives the name, "won" and the
// formatted winnings in one text.
void LandingContext::SetText(const DummyWinningsFeedItem& user, Engine::Text* nameField, Engine::Text*,
                             Engine::Text* timestampField, const std::string& localizedTimestamp) const {
    // Falls back to the struct's default format, so a cell filled without startup data still gets
    // a sensible time line.
    const std::string format = startupData ? startupData->TimestampFormat : LandingPageData{}.TimestampFormat;
    if (nameField) {
        auto currency = ServiceLocator::Get<Common::Services::CurrencyService>();
        nameField->SetText(Common::Utils::Format(
            user.ActionTextFormat,
            Engine::RichText::Escape(Common::Utils::TextBounds::PlayerName(user.Username.value_or(""))),
            currency ? currency->ToFormattedUsd(user.Winnings) : std::string()));
    }
    if (timestampField) timestampField->SetText(Common::Utils::Format(format, localizedTimestamp));
}

// Switched off at a press so that these two buttons cannot start a second load while one is
// running; LoadScene switches them on again only when the load has failed.
void LandingContext::ToggleButtons(bool isOn) {
    if (getStartedButton) getStartedButton->SetInteractable(isOn);
    if (loginButton) loginButton->SetInteractable(isOn);
}

void LandingContext::GetStartedPressed() {
    ToggleButtons(false);
    // The flag reaches the next scene through this record. LoginPressed passes none, which leaves
    // the flag there at its initial value.
    auto data = std::make_shared<SignUpOrLogInContext::TransitionData>();
    data->IsFirstTimeUser = true;
    Engine::Spawn(LoadScene(NavLocations::SignUpOrLogIn, data));
}

void LandingContext::LoginPressed() {
    ToggleButtons(false);
    Engine::Spawn(LoadScene(NavLocations::SignUpOrLogIn, nullptr));
}

void LandingContext::OnGameMenuPressed() {
    ToggleButtons(false);
    Engine::Spawn(LoadScene(NavLocations::TestGameScene, nullptr));
}

Engine::Task<void> LandingContext::LoadScene(NavLocations location,
                                             std::shared_ptr<Navigator::StateTransitionData> transitionData) {
    Engine::Ref<LandingContext> self(this);
    const bool loaded = co_await Navigator::LoadSceneAsync(location, std::move(transitionData));
    // The page can be destroyed while the load is awaited. Its buttons must not be touched then,
    // and the scene change is left to whoever took over.
    if (!self) co_return;
    if (!loaded) {
        ToggleButtons(true);
        co_return;
    }
    Navigator::TransitionScene();
}

void LandingContext::OnDestroy() {
    // These handlers capture this, so they are dropped before the component goes.
    getStartedClick.Reset();
    loginClick.Reset();
    testClick.Reset();
    QuorvelComponent::OnDestroy();
}

// ---- SignUpOrLogInContext

template <typename TScreen>
TScreen* SignUpOrLogInContext::Template(const char* key) {
    auto assets = ServiceLocator::Get<Common::Services::IAssetService>();
    if (!assets) return nullptr;
    auto* t = assets->GetTemplate<TScreen>(key);
    // Noted once for each successful fetch, so that OnDestroy unloads a key as often as it was
    // fetched: a form shown twice is listed twice. A template that was not found is not listed.
    if (t) heldTemplates.emplace_back(key);
    return t;
}

void SignUpOrLogInContext::OnStart() {
    screenManager = ServiceLocator::Get<Common::Views::ScreenManager>();
    if (screenManager) {
        screenManager->HideLoading();
        screenLock =
            screenManager->AddScreenLockCallback([this](bool locked) { OnScreenLockChanged(locked); });
    }
    // Has to be read before ShowInitialScreen, which branches on the flag and passes it on to the
    // screens.
    if (auto data = Navigator::GetStateTransitionData<TransitionData>())
        isFirstTimeUser = data->IsFirstTimeUser;
    ShowInitialScreen();
}

void SignUpOrLogInContext::OnDestroy() {
    // The lock callback captures this and the form routes can call back into it, so both are cut
    // before the templates are given back.
    screenLock.Reset();
    formRoutes.clear();
    if (auto assets = ServiceLocator::Get<Common::Services::IAssetService>()) {
        for (const auto& key : heldTemplates) assets->UnloadTemplate(key);
    }
    heldTemplates.clear();
    QuorvelComponent::OnDestroy();
}

template <typename TScreen, typename F>
void SignUpOrLogInContext::Route(TScreen* screen, F onSubmitted) {
    // Lets callers pass the result of ShowWithState straight in, even when it is null.
    if (!screen) return;
    // A screen that has left the stack routes nothing any more.
    std::erase_if(formRoutes, [](const FormRoute& r) { return !r.screen; });
    // The subscription is stored beside its screen, so the two are dropped together. The submitted
    // value itself is ignored; only the event matters.
    formRoutes.push_back(FormRoute{Engine::Ref<Common::Views::ScreenView<>>(screen),
                                   screen->Submitted.Add([onSubmitted](const bool&) { onSubmitted(); })});
}

// New players see the instructions first, and submitting them leads on to NavigateInternal. If the
// template cannot be had, the method falls through to the same call, so missing instructions do
// not block the sign-up.
void SignUpOrLogInContext::ShowInitialScreen() {
    if (isFirstTimeUser && screenManager) {
        if (auto* t = Template<InstructionsScreen>(SignInTemplates::INSTRUCTIONS)) {
            Route(screenManager->ShowWithState(t, isFirstTimeUser), [this] { OnFormSubmitted(); });
            return;
        }
    }
    NavigateInternal();
}

void SignUpOrLogInContext::OnFormSubmitted() {
    NavigateInternal();
}

// Chooses the next screen from the present state alone: by queue status once authenticated, else
// by how far the sign-in has got. A form therefore has to update the shared state before it raises
// Submitted. With a phone sign-in the path is the sign-up form, then the confirm form while
// authenticating, then, with status None, the registration, whose answer brings the player back
// here with a stored user.
void SignUpOrLogInContext::NavigateInternal() {
    if (!screenManager) return;
    const Q status = StateData::LastUser().InviteData.Status;
    auto showForm = [this](auto* t) {
        if (t) Route(screenManager->ShowWithState(t, isFirstTimeUser), [this] { OnFormSubmitted(); });
    };
    if (QuorvelClientInfo::IsUserAuthenticated()) {
        switch (status) {
            case Q::None:
                Engine::Spawn(TryRegisterUser());
                return;
            case Q::Queued:
            case Q::TempQueued:
                // Both queue states share one screen and pass their status as its state, so it can
                // tell them apart. It gets no route, so a submission from it would not lead back
                // here.
                if (auto* t = Template<QueuedScreen>(SignInTemplates::QUEUED))
                    screenManager->ShowWithState(t, status);
                return;
            case Q::Admitted:
                if (auto* t = Template<ActivateScreen>(SignInTemplates::ACTIVATE)) {
                    // Activation does not come back here like the other forms, because the
                    // notification prompt has its turn before the shell is loaded.
                    Route(screenManager->ShowWithState(t, isFirstTimeUser),
                          [this] { Engine::Spawn(OnActivationComplete()); });
                }
                return;
            case Q::Playing:
                Engine::Spawn(TryLoadShell());
                return;
            default:
                // A wait-listed player is kept here: the queue screen tells
                // them so and lets them refresh or log out.
                if (auto* t = Template<QueuedScreen>(SignInTemplates::QUEUED))
                    screenManager->ShowWithState(t, status);
                return;
        }
    }
    // Tested before the type: a phone sign-in under way matches both conditions, and the reverse
    // order would show the number form again instead of the code form.
    if (QuorvelClientInfo::IsUserAuthenticating()) {
        showForm(Template<ConfirmScreen>(SignInTemplates::CONFIRM));
    } else if (QuorvelClientInfo::AuthType() == UserAuthData::AuthType::Phone) {
        showForm(Template<SignUpScreen>(SignInTemplates::SIGN_UP));
    } else {
        showForm(Template<MultiSignUpScreen>(SignInTemplates::MULTI_SIGN_UP));
    }
}

Engine::Task<void> SignUpOrLogInContext::TryRegisterUser() {
    Engine::Ref<SignUpOrLogInContext> self(this);
    // The exception is carried out of the handler because C++ does not allow co_await inside a
    // catch block, and both the dialog and the end of the session have to be awaited.
    std::exception_ptr failure;
    try {
        NWUser user = co_await ServiceLocator::Get<Common::Networking::INetworkApi>()->ExecuteRequest(
            std::make_shared<Requests::RegisterRequest>(), "TryRegisterUser", __FILE__, __LINE__);
        StateData::SetLastUser(std::move(user));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        // An exception_ptr gives no access to its text, so it is thrown again inside the lambda to
        // read what(). Anything not derived from std::exception is logged as "unknown error".
        logger.Error("Registration call failed: {0}", [&] {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                return std::string(e.what());
            } catch (...) {
            }
            return std::string("unknown error");
        }());
        if (auto dialogs = ServiceLocator::Get<Common::Views::DialogManager>())
            co_await dialogs->ShowError(failure);
        co_await FinishSession(logger);
        if (!self) co_return;
        // Clears the old forms off the stack before NavigateInternal puts up the screen that fits
        // the state after the failure.
        if (screenManager) screenManager->Clear();
    }
    NavigateInternal();
}

// Asks in two steps: the app's own prompt first, the system's only after a yes. On iOS the system
// prompt can be shown only once, so a no to the first step leaves it available for later.
Engine::Task<void> SignUpOrLogInContext::OfferNotifications() {
    auto push = ServiceLocator::Get<Common::Services::IPushNoteService>();
    if (!push) co_return;
    const bool accepted = co_await push->TryShowPushPrompt(PUSH_PROMPT_TITLE, PUSH_PROMPT_BODY);
    if (accepted) co_await push->TryShowNativePrompt();
}

Engine::Task<void> SignUpOrLogInContext::OnActivationComplete() {
    Engine::Ref<SignUpOrLogInContext> self(this);
    // The hook may be empty, and its failure is merely logged: the activation has already
    // succeeded, so the player must reach the shell with or without notifications.
    if (PushPrompt) {
        try {
            co_await PushPrompt();
        } catch (const std::exception& e) {
            if (self) logger.Warn("The notification prompt failed: {0}", e.what());
        }
    }
    if (!self) co_return;
    co_await TryLoadShell();
}

Engine::Task<void> SignUpOrLogInContext::TryLoadShell() {
    Engine::Ref<SignUpOrLogInContext> self(this);
    // Dropped before Clear, so that a lock change during the clearing or the load no longer sends
    // the player to the landing page through OnScreenLockChanged.
    screenLock.Reset();
    if (screenManager) {
        screenManager->Clear();
        screenManager->ShowLoading("Quorveling...");
    }
    // A new player who did not come through an event's access code is led by
    // the first-time guide, made once and kept across the scene loads.
    if (isFirstTimeUser &&
        !Engine::Preferences::HasKey(Common::Services::SingularLinkHandlerService::ACCESS_CODE)) {
        if (auto* guide = Engine::Templates::Instantiate(Ftue::FtueController::TEMPLATE_KEY))
            Engine::GameObject::DontDestroyOnLoad(guide);
    }
    // Counted just before the load, so that a different count after a failed load shows that
    // another scene change took place meanwhile.
    const std::uint64_t beforeShell = Navigator::SceneChanges();
    const bool loaded = co_await Navigator::LoadSceneAsync(NavLocations::Shell, nullptr);
    if (!self) co_return;
    if (loaded) {
        if (screenManager) screenManager->HideLoading();
        Navigator::TransitionScene();
        co_return;
    }
    // A failure that has unloaded the app (the error page, or the sign-in
    // after a refused one) has been told already and leads on from there.
    if (Navigator::SceneChanges() != beforeShell) co_return;
    // Say what went wrong instead of leaving the loading screen up for good,
    // and give the player a way on: again, or back to the landing page.
    if (screenManager) screenManager->HideLoading();
    logger.Warn("The shell could not be loaded");
    int choice = SHELL_RETRY_BUTTON;
    if (auto dialogs = ServiceLocator::Get<Common::Views::DialogManager>()) {
        // The choice is compared with SHELL_RETRY_BUTTON, so the order of these labels and that
        // constant have to change together.
        const std::vector<std::string> labels{"BACK", "RETRY"};
        choice = co_await dialogs->ShowAlertAsync(SHELL_LOAD_ERROR_TITLE, SHELL_LOAD_ERROR_BODY, labels);
    }
    if (!self) co_return;
    if (choice == SHELL_RETRY_BUTTON) {
        co_await TryLoadShell();
    } else {
        co_await ReturnToLanding();
    }
}

// An unlock is taken as the player leaving the flow and leads to the landing page; a lock needs no
// action.
void SignUpOrLogInContext::OnScreenLockChanged(bool isLocked) {
    if (isLocked) return;
    Engine::Spawn(ReturnToLanding());
}

Engine::Task<void> SignUpOrLogInContext::ReturnToLanding() {
    // Awaited before the load, so the request has ended, well or not, before the landing page
    // comes up. A player who is not authenticated has no session to finish and skips it.
    if (QuorvelClientInfo::IsUserAuthenticated()) co_await FinishSession(logger);
    const bool loaded = co_await Navigator::LoadSceneAsync(NavLocations::LandingPage, nullptr);
    if (loaded) Navigator::TransitionScene();
}

// ---- the scenes

void SignInScenes::Register() {
    // The templates are registered ahead of the scenes because the contexts ask for them by key
    // once a scene runs. The scene builders below are only stored here and do their work when
    // their scene is loaded.
    SignInTemplates::Register();
    LandingTicker::RegisterCellTemplate();
    Engine::SceneManager::Register("LandingPage", [](Engine::Scene&) {
        auto* canvas =
            Scenes::SceneLayout::Canvas("LandingPageCanvas", Engine::Color::FromRgba32(24, 28, 48));
        // Added before its fields are set, so the page relies on OnStart running only after this
        // builder has finished.
        auto* landing = canvas->AddComponent<LandingContext>();
        // The client's mark above the winnings.
        {
            auto* go = Engine::GameObject::Create<Engine::RectTransform>("Logo", canvas);
            auto* rt = go->GetTransformAs<Engine::RectTransform>();
            rt->SetAnchors({0.5f, 0.885f}, {0.5f, 0.885f});
            rt->SetSizeDelta({260, 260});
            auto* logo = go->AddComponent<Engine::Image>();
            logo->SetSprite(Common::Components::AppIcons::Picture(Common::Components::AppIcons::LOGO));
            logo->SetPreserveAspect(true);
            logo->SetRaycastTarget(false);
        }
        landing->winningsHeader =
            Scenes::SceneLayout::Label(canvas, "WinningsHeader", {0, 0.72f}, {1, 0.78f}, 56);
        landing->winningsText = Scenes::SceneLayout::Label(canvas, "Winnings", {0, 0.6f}, {1, 0.71f}, 96);
        // The amount is our own formatter's text, with its token icon.
        landing->winningsText->SetRichTextEnabled(true);
        landing->eventsText = Scenes::SceneLayout::Label(canvas, "Events", {0, 0.45f}, {1, 0.52f}, 44);
        // The container is the label's own object, so hiding it for a player without an access
        // code hides the text itself.
        landing->eventsContainer = &landing->eventsText->GetGameObject();
        // Fills the band directly under the event text, which starts at 0.45, and stays above the
        // first button, which ends at 0.3 + 0.07 = 0.37.
        landing->ticker = LandingTicker::Create(canvas, 0.39f, 0.45f);
        landing->userCellTemplate = LandingTicker::CELL_TEMPLATE;
        // y is the lower edge as a fraction of the canvas height, and each button is 0.07 high.
        // The three span 0.30 to 0.37, 0.20 to 0.27 and 0.08 to 0.15, so a new one has to fit
        // between these bands.
        auto button = [canvas](const char* name, float y, const char* label, Engine::Color color) {
            auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, canvas);
            auto* rt = go->GetTransformAs<Engine::RectTransform>();
            rt->SetAnchors({0.1f, y}, {0.9f, y + 0.07f});
            rt->SetSizeDelta({0, 0});
            auto* image = go->AddComponent<Engine::Image>();
            image->SetColor(color);
            auto* b = go->AddComponent<Engine::Button>();
            b->SetTargetGraphic(image);
            Scenes::SceneLayout::Label(go, "Label", {0, 0}, {1, 1}, 52, label);
            return b;
        };
        landing->getStartedButton =
            button("GetStarted", 0.3f, "GET STARTED", Engine::Color::FromRgba32(8, 207, 180));
        landing->loginButton = button("LogIn", 0.2f, "LOG IN", Engine::Color::FromRgba32(70, 74, 96));
        landing->testSceneButton =
            button("TestScene", 0.08f, "TEST SCENE", Engine::Color::FromRgba32(50, 54, 76));
    });
    Engine::SceneManager::Register("SignUpOrLogIn", [](Engine::Scene&) {
        auto* canvas =
            Scenes::SceneLayout::Canvas("SignUpOrLogInCanvas", Engine::Color::FromRgba32(24, 28, 48));
        // The scene holds no controls of its own: the context shows its screens through the screen
        // manager when it starts.
        canvas->AddComponent<SignUpOrLogInContext>();
    });
}

}  // namespace Quorvel::Shell::SignIn
