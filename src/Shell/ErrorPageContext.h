#pragma once
// ErrorPageContext: the controller of the scene "ErrorPage". It explains the
// fatal error in one fixed text chosen by StateData::ApplicationError, shows
// the client's and server's versions, and offers at most one action: retry
// (reload the app from its entry scene) when the network was unavailable, or
// the app-store listing when the client is out of date.

#include <exception>
#include <string>

#include "engine/scene/Component.h"
#include "src/Shared/ApplicationError.h"
#include "src/Shared/ErrorDialogTexts.h"

namespace Engine {
class Text;
}
namespace Quorvel::Common::Components {
class GradientButton;
}

namespace Quorvel::Shell {

class ErrorPageContext : public Engine::Component {
public:
    enum class Action { None, Retry, AppStore };
    struct Choice {
        std::string text;
        Action action = Action::None;
    };
    struct VersionTexts {
        std::string serverVersion, minServerVersion, clientVersion, minClientVersion;
    };

    static constexpr const char* NETWORK_UNAVAILABLE_TEXT =
        Common::Utils::ErrorDialogTexts::NETWORK_UNAVAILABLE_BODY;
    static constexpr const char* CLIENT_OUT_OF_DATE_TEXT =
        "Your version of the app is out of date.\nUpdate to the latest version in the app store.";
    static constexpr const char* SERVER_OUT_OF_DATE_TEXT = "We're updating our servers.\nTry again shortly.";
    static constexpr const char* GEO_FENCING_TEXT =
        "This app is not yet supported in your geographic region.";
    static constexpr const char* USER_SUSPENDED_TEXT =
        "This account has been removed. Please contact customer support for additional information.";

    // The text and action for an error; `recorded` is the oldest recorded
    // exception (may be null), read only for the errors without a fixed text.
    static Choice ChooseText(Common::ApplicationError error, const std::exception_ptr& recorded);
    // The text taken from the recorded exception.
    static std::string TextFromException(const std::exception_ptr& recorded);
    // The four version labels from QuorvelClientInfo.
    static VersionTexts Versions();

    // Labels and the one action button, set by the scene's layout.
    Engine::Text* errorPageText = nullptr;
    Engine::Text* serverVersion = nullptr;
    Engine::Text* minServerVersion = nullptr;
    Engine::Text* clientVersion = nullptr;
    Engine::Text* minClientVersion = nullptr;
    Common::Components::GradientButton* retryButton = nullptr;

    void ReloadApplication(const std::string& errorText);
    void CloseApplication(const std::string& errorText);
    void ShowLinkToAppStore();
    void AttemptReload();
    void LockButtons();
    void UnlockButtons();

    // Registers the scene "ErrorPage" with its layout.
    static void RegisterScene();

protected:
    void Start() override;
    bool WantsUpdate() const override { return false; }

private:
    void SetButton(bool visible, const std::string& label = {});
    Engine::Subscription buttonClick_;
};

}  // namespace Quorvel::Shell
