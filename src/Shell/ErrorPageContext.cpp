/*
 * Turns the recorded application error into the page's text, its version labels and at most one
 * button. Start does the work: it clears leftover dialogs and screens, lets ChooseText pick a text
 * and an action, and hands over to ReloadApplication, ShowLinkToAppStore or CloseApplication,
 * which fill the page. The exceptions recorded in StateData must be read before Start clears them.
 * A later tap on RETRY runs AttemptReload, which locks the button while the reload is under way.
 * RegisterScene builds the objects and sets the pointers that the other methods test for null.
 */
#include "src/Shell/ErrorPageContext.h"

#include <fmt/format.h>

#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchScreenKeyboard.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/EnumTraits.h"
#include "src/Shared/Networking/ErrCode.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/NetworkLocalization.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Utils/Extensions.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Utils/TextBounds.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/Scenes/SceneLayout.h"

namespace Quorvel::Shell {
namespace {

using Common::ApplicationError;
using Common::Networking::ErrCode;
using Common::Networking::NetworkException;

// Searches the enum's entries one by one. A code without an entry comes back as its number, so an
// unknown 9999 would read "Server code 9999 9999" on the page.
std::string ErrCodeName(ErrCode code) {
    for (const auto& e : Common::Networking::EnumTraits<ErrCode>::Entries()) {
        if (e.value == code) return std::string(e.name);
    }
    return std::to_string(static_cast<int>(code));
}

}  // namespace

// Two errors lead to a button, the unavailable network and the outdated client. An error without
// its own case falls to the default, which shows the recorded exception and no button, so a new
// enum value works here before it has a text.
ErrorPageContext::Choice ErrorPageContext::ChooseText(ApplicationError error,
                                                      const std::exception_ptr& recorded) {
    switch (error) {
        case ApplicationError::NetworkConnectionUnavailable:
            return {NETWORK_UNAVAILABLE_TEXT, Action::Retry};
        case ApplicationError::ClientOutOfDate:
            return {CLIENT_OUT_OF_DATE_TEXT, Action::AppStore};
        case ApplicationError::ServerOutOfDate:
            return {SERVER_OUT_OF_DATE_TEXT, Action::None};
        case ApplicationError::GeoFencingViolation:
            return {GEO_FENCING_TEXT, Action::None};
        case ApplicationError::UserSuspended:
            return {USER_SUSPENDED_TEXT, Action::None};
        default:
            return {TextFromException(recorded), Action::None};
    }
}

// An exception_ptr cannot be inspected directly, so it is rethrown and sorted by type. Handlers
// are tried in order: NetworkException stands first because a more general handler ahead of it
// would hide its codes.
std::string ErrorPageContext::TextFromException(const std::exception_ptr& recorded) {
    // std::rethrow_exception must not be given a null pointer, so an error without a recorded
    // exception is answered here.
    if (!recorded) return "An unexpected error has occured!\nPlease try again later.";
    try {
        std::rethrow_exception(recorded);
    } catch (const NetworkException& ne) {
        int code = static_cast<int>(ne.ErrCode());
        // The server's own code wins over the HTTP status. Code 12 with status 500 shows "Server
        // code 12"; code 0 with status 503 shows "HTTP code 503"; with both at 0 the exception's
        // message is quoted.
        if (code >= 1) {
            return fmt::format(
                "An unexpected error has occured!\nServer code {} {}\nPlease try again later, we are "
                "working on it!",
                code, ErrCodeName(ne.ErrCode()));
        }
        if (ne.StatusCode() >= 1) {
            return fmt::format("A network error has occured!\nHTTP code {} {}\nPlease try again later.",
                               ne.StatusCode(),
                               Common::Networking::NetworkLocalization::StatusName(ne.StatusCode()));
        }
        return fmt::format("A network error has occured!\n\"{}\"\nCheck your connection and try again\u2026",
                           Common::Utils::TextBounds::ShownMessage(ne));
    } catch (const std::exception& e) {
        return fmt::format("An unexpected error has occured!\n\"{}\"\nPlease try again later.",
                           Common::Utils::TextBounds::ShownMessage(e));
    } catch (...) {
        // A thrown value that is not a std::exception has no message to quote, so the text is the
        // same as for no exception.
        return "An unexpected error has occured!\nPlease try again later.";
    }
}

ErrorPageContext::VersionTexts ErrorPageContext::Versions() {
    using Common::QuorvelClientInfo;
    using Engine::RichText;
    VersionTexts v;
    // The server's versions come from its reply headers: shown as written.
    v.serverVersion = QuorvelClientInfo::CurrentServerVersion
                          ? "Server Version: " + RichText::Escape(*QuorvelClientInfo::CurrentServerVersion)
                          : "Server Version: no response from server yet";
    v.minClientVersion = QuorvelClientInfo::MinClientVersion
                             ? "Min Client Version: " + RichText::Escape(*QuorvelClientInfo::MinClientVersion)
                             : "Min Client Version: no response from server yet";
    // An unset value here leaves the bare label, unlike the two above, which say that no reply has
    // come yet.
    v.minServerVersion = "Min Server Version: " + QuorvelClientInfo::MinServerVersion.value_or("");
    v.clientVersion = "Client Version: " + QuorvelClientInfo::CurrentClientVersion.value_or("");
    return v;
}

void ErrorPageContext::Start() {
    Engine::TouchScreenKeyboard::Hide();
    // The page needs neither service: one that is not bound is passed over.
    if (auto dialogs = Common::Services::ServiceLocator::Get<Common::Views::DialogManager>())
        dialogs->Clear();
    if (auto screens = Common::Services::ServiceLocator::Get<Common::Views::ScreenManager>())
        screens->Clear();
    // The error and its oldest exception are read here, ahead of ClearRecordedExceptions below.
    // The choice holds its own string, so clearing the record does not touch the text.
    auto error = Common::StateData::ApplicationError;
    Choice choice = ChooseText(error, Common::StateData::GetRecordedException(0));
    switch (choice.action) {
        case Action::Retry:
            ReloadApplication(choice.text);
            break;
        // The chosen text is not passed on, because ShowLinkToAppStore sets the same constant
        // itself.
        case Action::AppStore:
            ShowLinkToAppStore();
            break;
        case Action::None:
            CloseApplication(choice.text);
            break;
    }
    // Every page starts the next one from an empty record, whatever its text:
    // an exception left behind by a page with a fixed text would otherwise be
    // read as the cause of a later, different error.
    Common::StateData::ClearRecordedExceptions();
    // The text is read back from the label, so this has to follow the switch that fills it.
    if (errorPageText) {
        static const Common::Utils::Logger logger(std::string("Quorvel.Shell.ErrorPageContext"));
        logger.Info("Error page for {0}: {1}", Common::ToString(error), errorPageText->GetText());
    }
    auto v = Versions();
    if (serverVersion) serverVersion->SetText(v.serverVersion);
    if (minClientVersion) minClientVersion->SetText(v.minClientVersion);
    if (minServerVersion) minServerVersion->SetText(v.minServerVersion);
    if (clientVersion) clientVersion->SetText(v.clientVersion);
}

// An empty label keeps the one the button has, which lets CloseApplication hide the button without
// naming it.
void ErrorPageContext::SetButton(bool visible, const std::string& label) {
    if (!retryButton) return;
    if (!label.empty()) retryButton->SetLabel(label);
    retryButton->GetGameObject().SetActive(visible);
}

// Only prepares the page for a retry; the reload itself starts in AttemptReload when the button is
// tapped.
void ErrorPageContext::ReloadApplication(const std::string& errorText) {
    if (errorPageText) errorPageText->SetText(errorText);
    if (retryButton) buttonClick_ = retryButton->OnClick().Add([this] { AttemptReload(); });
    SetButton(true, "RETRY");
}

void ErrorPageContext::CloseApplication(const std::string& errorText) {
    if (errorPageText) errorPageText->SetText(errorText);
    SetButton(false);
}

void ErrorPageContext::ShowLinkToAppStore() {
    auto url = Common::StateData::AppData.AndroidAppStoreLink;
    if (errorPageText) errorPageText->SetText(CLIENT_OUT_OF_DATE_TEXT);
    // Without a link the button would lead nowhere, so the page shows the text alone.
    if (!url || url->empty()) {
        SetButton(false);
        return;
    }
    // The handler holds its own copy of the link and does not depend on the page or on later
    // changes to AppData.
    if (retryButton) buttonClick_ = retryButton->OnClick().Add([u = *url] { Common::Navigator::GoToUrl(u); });
    SetButton(true, "GO TO APP STORE");
}

// The page is passed to the coroutine as a parameter, not captured: a parameter is copied into the
// coroutine's frame, while captures would die with the temporary lambda at the first suspension.
void ErrorPageContext::AttemptReload() {
    Engine::Ref<ErrorPageContext> self(this);
    Engine::Spawn([](Engine::Ref<ErrorPageContext> page) -> Engine::Task<void> {
        page->LockButtons();
        bool loaded = co_await Common::Navigator::ReloadApplication();
        // After a successful reload the button stays locked, as the scene is about to change.
        // After a failure it is unlocked for another try, but only if the page still exists once
        // the wait is over.
        if (loaded) {
            Common::Navigator::TransitionScene();
        } else if (page) {
            page->UnlockButtons();
        }
    }(self));
}

// The button is made inactive to taps but stays visible, so a second tap cannot start a second
// reload.
void ErrorPageContext::LockButtons() {
    if (retryButton) retryButton->SetInteractive(false);
}

void ErrorPageContext::UnlockButtons() {
    if (retryButton) retryButton->SetInteractive(true);
}

void ErrorPageContext::RegisterScene() {
    Engine::SceneManager::Register("ErrorPage", [](Engine::Scene&) {
        using Scenes::SceneLayout;
        auto* canvas = SceneLayout::Canvas("ErrorPageCanvas", Engine::Color::FromRgba32(48, 16, 24));
        auto* page = canvas->AddComponent<ErrorPageContext>();
        page->errorPageText = SceneLayout::Label(canvas, "ErrorText", {0, 0.5f}, {1, 0.8f}, 64);
        // The four version labels fill adjoining bands, each 0.04 of the canvas high, from 0.28
        // down to 0.12.
        page->serverVersion = SceneLayout::Label(canvas, "ServerVersion", {0, 0.24f}, {1, 0.28f}, 40);
        page->minServerVersion = SceneLayout::Label(canvas, "MinServerVersion", {0, 0.20f}, {1, 0.24f}, 40);
        page->clientVersion = SceneLayout::Label(canvas, "ClientVersion", {0, 0.16f}, {1, 0.20f}, 40);
        page->minClientVersion = SceneLayout::Label(canvas, "MinClientVersion", {0, 0.12f}, {1, 0.16f}, 40);
        page->retryButton = Common::Components::GradientButton::Create(canvas, "RetryButton");
        auto* rt = page->retryButton->GetGameObject().GetTransformAs<Engine::RectTransform>();
        // Both anchors are the same point, so the size delta below is the button's full size.
        rt->SetAnchors({0.5f, 0.38f}, {0.5f, 0.38f});
        rt->SetSizeDelta({600, 160});
        // The button stays hidden until Start has chosen an action and given it a handler.
        page->retryButton->GetGameObject().SetActive(false);
    });
}

}  // namespace Quorvel::Shell
