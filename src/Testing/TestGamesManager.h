#pragma once
// TestGamesManager: the developer test scene's one controller. A developer
// signs in with a phone number and SMS code through the identity service,
// asks the server for a match in a chosen mini-game (optionally against bots
// only), watches the play status that a user poll reports, enters the game
// directly, and sets the account's balance and experience. Every step runs
// on the main thread and reports only through the status text and the
// control sets (which controls take input, per step).
//
// Sign-in first asks before it signs a signed-in player out; the play button
// fills ActiveGameData from the player's play session before it loads the
// game, as the game scene needs. Texts in the balance and XP fields that are
// not whole numbers send nothing.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/core/Timing.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"
#include "src/Shared/Utils/Logger.h"

namespace Engine {
class Button;
class Dropdown;
class InputField;
class Text;
class Toggle;
}  // namespace Engine

namespace Quorvel::Common::Components {
class ImageButton;
}
namespace Quorvel::Common::Networking {
class INetworkApi;
struct NWUser;
}  // namespace Quorvel::Common::Networking

namespace Quorvel::Testing {

// One game the scene offers: its wire name (a GameTypes name).
struct AvailableGameData {
    std::string SceneName;  // not read
    std::string NWRequestString;
};

class TestGamesManager : public Common::Components::QuorvelComponent {
public:
    // Statuses the scene shows.
    static constexpr const char* WAITING_REQUEST = "Waiting Request";
    static constexpr const char* LOGIN_CANCELLED = "Login cancelled";
    static constexpr const char* SIGN_OUT_TITLE = "Sign out?";
    static constexpr const char* SIGN_OUT_BUTTON = "SIGN OUT";
    static constexpr const char* CANCEL_BUTTON = "CANCEL";

    Engine::InputField* phoneNumberInputField = nullptr;
    Engine::InputField* otpCodeInputField = nullptr;
    Engine::InputField* penniesInput = nullptr;
    Engine::InputField* xpInput = nullptr;
    Engine::Dropdown* gameDropdown = nullptr;
    Engine::Dropdown* serverDropdown = nullptr;
    Engine::Toggle* matchBotsToggle = nullptr;
    Engine::Toggle* verboseLoggingToggle = nullptr;
    Engine::Button* beginLoginButton = nullptr;
    Engine::Button* requestLevelButton = nullptr;
    Engine::Button* playGameButton = nullptr;
    Engine::Button* setBalance = nullptr;
    Engine::Button* setXp = nullptr;
    Common::Components::ImageButton* backButton = nullptr;
    Engine::Text* statusField = nullptr;
    Engine::Text* serverStatus = nullptr;
    Engine::Text* serverVersion = nullptr;
    Engine::Text* minServerVersion = nullptr;
    Engine::Text* clientVersion = nullptr;
    Engine::Text* minClientVersion = nullptr;
    std::vector<AvailableGameData> gamesToRequest;
    // Seconds between two user polls.
    float timeBetweenRequests = 1;

    // Bound to the scene's buttons.
    void BeginLoginButtonPressed();
    void RequestLevelButtonPressed();
    void PlayGameButtonPressed();
    void SetUserBalance();
    void QuitApp();
    // Bound when the component is created.
    void GoToTowerButtonPressed();
    void OnVerboseLoggingToggled(bool value);

    // The control sets, each after writing `status`.
    void UnlockAllControls(const std::string& status);
    void LockAllControls(const std::string& status);
    void WaitingConfirmCode(const std::string& status);
    void WaitingPlayGame(const std::string& status);

    // Whether a user poll is scheduled or running.
    bool IsPolling() const { return poll.IsRunning(); }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    static const Common::Utils::Logger logger;

    Engine::Task<void> BeginLogin();
    Engine::Task<void> RequestLevel();
    Engine::Task<void> PollUser();
    Engine::Task<void> LoadInto(std::string gameType, bool game);
    Engine::Task<void> SetBalanceAsync(std::int64_t pennies);
    Engine::Task<void> SetXpAsync();
    void StartPolling();
    // Writes the status text (and logs it).
    void ShowStatus(const std::string& status);
    // Acts on a polled user's play status; true to poll again.
    bool HandleUser(const Common::Networking::NWUser& user);
    void SetControls(std::optional<bool> phone, std::optional<bool> login, std::optional<bool> code,
                     std::optional<bool> game, std::optional<bool> bots, std::optional<bool> request,
                     std::optional<bool> pennies, std::optional<bool> balance, std::optional<bool> play,
                     std::optional<bool> xpButton, std::optional<bool> xp);
    std::string SelectedGame() const;

    std::shared_ptr<Common::Networking::INetworkApi> networkApi;
    Engine::Subscription backClick, xpClick, verboseChange;
    Engine::CoroutineHandle poll;
};

}  // namespace Quorvel::Testing
