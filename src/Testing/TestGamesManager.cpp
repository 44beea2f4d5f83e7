/*
 * Runs a sign-in, a match request, a repeated user poll and a scene load as a chain of coroutines,
 * where each step writes a status and switches the input controls for the next one. A successful
 * match request starts the poll, and the polled play status decides whether the play button is on.
 * StateData carries the result between steps: responses store the last user there, and the play
 * button reads that user's sessions to fill ActiveGameData before loading. Balance and experience
 * changes are side requests that share the same status text and controls.
 */
#include "src/Testing/TestGamesManager.h"

#include <charconv>
#include <cstdint>

#include "engine/scene/GameObject.h"
#include "engine/system/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/IAuthService.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Records/NWBasicRequestLevel.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Networking/Requests/MatchRequestLevelsRequest.h"
#include "src/Shared/Networking/Requests/SessionFinishRequest.h"
#include "src/Shared/Networking/Requests/SetBalanceRequest.h"
#include "src/Shared/Networking/Requests/SetXpRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"

namespace Quorvel::Testing {

namespace Net = Common::Networking;
namespace Requests = Common::Networking::Requests;
using Common::Navigator;
using Common::NavLocations;
using Common::StateData;
using Common::Services::ServiceLocator;

const Common::Utils::Logger TestGamesManager::logger = Common::Utils::Logger::GetLogger<TestGamesManager>();

namespace {

// The whole text as a whole number, or nothing.
template <typename T>
std::optional<T> WholeNumber(const std::string& text) {
    // from_chars skips no spaces and takes no plus sign, so " 5" and "+5" are refused while "-5"
    // gives -5.
    T value{};
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    // The end check refuses trailing text: "12.5" stops at the point, so nothing is returned. A
    // number too large for T sets ec, so "3000000000" fails as a 32-bit value but passes as a
    // 64-bit one.
    if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
    return value;
}

// An empty string counts as missing, just like an unset optional, so the label shows the fallback
// in both cases.
std::string Or(const std::optional<std::string>& value, const char* fallback) {
    return value && !value->empty() ? *value : std::string(fallback);
}

// An unset `on` leaves the control as it was, and a null control is skipped, so a scene may lack
// some of the widgets.
void Enable(Engine::Selectable* control, std::optional<bool> on) {
    if (control && on) control->SetInteractable(*on);
}

}  // namespace

void TestGamesManager::OnStart() {
    // Kept for later requests. It may be null, so the steps that send something test it before
    // use.
    networkApi = ServiceLocator::Get<Net::INetworkApi>();
    if (gameDropdown) {
        std::vector<std::string> names;
        // The option text is the request name itself. SelectedGame returns that text and
        // PlayGameButtonPressed compares it with NWRequestString, so showing a friendlier name
        // here would break both the request and the match.
        for (const auto& game : gamesToRequest) names.push_back(game.NWRequestString);
        gameDropdown->ClearOptions();
        gameDropdown->AddOptions(names);
    }
    const auto* config = Common::Config::ApplicationConfig::Instance();
    if (serverDropdown) {
        serverDropdown->ClearOptions();
        serverDropdown->AddOptions({config ? Common::Config::ToString(config->GetServerConfig()) : std::string()});
        // The list holds just the configured server and is for reading only. SetControls does not
        // include this dropdown, so unlocking the other controls leaves it off.
        serverDropdown->SetInteractable(false);
    }
    // Without a config or its data the host is empty and the label reads "Server: " with nothing
    // after it.
    const std::string host = config && config->Data() ? config->Data()->ServerHostUrl : std::string();
    using Common::QuorvelClientInfo;
    if (serverStatus) serverStatus->SetText("Server: " + host);
    // The version labels are filled once, at start; later responses do not refresh them in this
    // class.
    if (serverVersion)
        serverVersion->SetText("Server Version: " +
                               Or(QuorvelClientInfo::CurrentServerVersion, "no response from server yet"));
    if (minClientVersion)
        minClientVersion->SetText("Min Client Version: " +
                                  Or(QuorvelClientInfo::MinClientVersion, "no response from server yet"));
    if (minServerVersion)
        minServerVersion->SetText("Min Server Version: " + QuorvelClientInfo::MinServerVersion.value_or(""));
    if (clientVersion)
        clientVersion->SetText("Client Version: " + QuorvelClientInfo::CurrentClientVersion.value_or(""));
    // The handlers capture this, so their subscriptions are kept in members and dropped in
    // OnDestroy.
    if (backButton) backClick = backButton->OnClick().Add([this] { GoToTowerButtonPressed(); });
    if (setXp) xpClick = setXp->OnClick().Add([this] { Engine::Spawn(SetXpAsync(), *this); });
    if (verboseLoggingToggle) {
        // Set silently and before the handler is added, so showing the stored setting does not
        // write it back to the config.
        verboseLoggingToggle->SetIsOnWithoutNotify(config && config->IsVerboseLoggingEnabled());
        verboseChange = verboseLoggingToggle->OnValueChanged().Add([this](bool on) { OnVerboseLoggingToggled(on); });
    }
    UnlockAllControls(WAITING_REQUEST);
}

void TestGamesManager::OnDestroy() {
    // The poll and the handlers use this component, so they are stopped before the base class
    // tears down.
    Engine::Timing::KillCoroutine(poll);
    backClick.Reset();
    xpClick.Reset();
    verboseChange.Reset();
    QuorvelComponent::OnDestroy();
}

// ---- control sets

void TestGamesManager::SetControls(std::optional<bool> phone, std::optional<bool> login, std::optional<bool> code,
                                   std::optional<bool> game, std::optional<bool> bots,
                                   std::optional<bool> request, std::optional<bool> pennies,
                                   std::optional<bool> balance, std::optional<bool> play,
                                   std::optional<bool> xpButton, std::optional<bool> xp) {
    // The arguments are matched by position, so a new control needs the same place in the
    // declaration, here and in the four callers below. The back button and the verbose logging
    // toggle are not part of the set and still take input while a step runs.
    Enable(phoneNumberInputField, phone);
    Enable(beginLoginButton, login);
    Enable(otpCodeInputField, code);
    Enable(gameDropdown, game);
    Enable(matchBotsToggle, bots);
    Enable(requestLevelButton, request);
    Enable(penniesInput, pennies);
    Enable(setBalance, balance);
    Enable(playGameButton, play);
    Enable(setXp, xpButton);
    Enable(xpInput, xp);
}

void TestGamesManager::ShowStatus(const std::string& status) {
    // The status is logged even when the scene has no status field.
    if (statusField) statusField->SetText(status);
    // Statuses are fixed texts: nothing of the player's reaches the log.
    logger.Info("Test scene: {0}", status);
}

void TestGamesManager::UnlockAllControls(const std::string& status) {
    ShowStatus(status);
    // Play is the one control left off: it is turned on by WaitingPlayGame, once a poll has
    // reported a match being played.
    SetControls(true, true, true, true, true, true, true, true, false, true, true);
}

void TestGamesManager::LockAllControls(const std::string& status) {
    ShowStatus(status);
    SetControls(false, false, false, false, false, false, false, false, false, false, false);
}

void TestGamesManager::WaitingConfirmCode(const std::string& status) {
    ShowStatus(status);
    // The code field is open together with the game, bots and request controls because
    // RequestLevel reads them in one go. Balance and XP are passed as unset, so after BeginLogin's
    // lock they stay off.
    SetControls(false, false, true, true, true, true, {}, {}, false, {}, {});
}

void TestGamesManager::WaitingPlayGame(const std::string& status) {
    ShowStatus(status);
    // The game dropdown goes off too, so the selection that PlayGameButtonPressed looks up cannot
    // be changed by hand here. Balance and XP keep the state of the previous control set.
    SetControls(false, false, false, false, false, false, {}, {}, true, {}, {});
}

// ---- sign-in

void TestGamesManager::BeginLoginButtonPressed() {
    // The task is tied to this component, unlike the scene loads further down, which are spawned
    // without an owner.
    Engine::Spawn(BeginLogin(), *this);
}

// Goes from the sign-out question through the logout to sending the code. A refusal or a failed
// sign-in unlocks the controls again; success opens the set for entering the code.
Engine::Task<void> TestGamesManager::BeginLogin() {
    LockAllControls("Beginning authentication chain");
    auto auth = ServiceLocator::Get<Common::Services::IAuthService>();
    // A signed-in player is signed out by the new sign-in: ask first.
    if (auth && auth->User().IsAuthenticated()) {
        // Stays -1 when no dialog manager is bound. That counts as a refusal, so a signed-in
        // player is not signed out without having been asked.
        int choice = -1;
        if (auto dialogs = ServiceLocator::Get<Common::Views::DialogManager>()) {
            // The name is the player's own text, so the whole message is escaped before the alert
            // shows it.
            const std::string name = StateData::LastUser().Username.value_or("the current player");
            choice = co_await dialogs->ShowAlertAsync(
                SIGN_OUT_TITLE, Engine::RichText::Escape("Signing in signs " + name + " out of this device."),
                {SIGN_OUT_BUTTON, CANCEL_BUTTON});
        }
        // The choice is the button's index in the list given to the alert: 0 is SIGN OUT, so
        // changing the button order means changing this test.
        if (choice != 0) {
            UnlockAllControls(LOGIN_CANCELLED);
            co_return;
        }
    }
    ShowStatus("Logging out current user");
    try {
        // Sent even when nobody was signed in. Its answer is not used, and a missing network
        // service just skips the step.
        if (networkApi)
            co_await networkApi->ExecuteRequest(std::make_shared<Requests::SessionFinishRequest>(),
                                                "BeginLoginButtonPressed", __FILE__, __LINE__);
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation has its own handler ahead of the general one, so a stopped task ends here
        // and does not carry on with the sign-in.
        throw;
    } catch (const std::exception& e) {
        // Signed out or not, the sign-in goes on.
        logger.Warn("Logging out before the test sign-in failed: {0}", e.what());
    }
    ShowStatus("Logging in user");
    try {
        auth = ServiceLocator::Get<Common::Services::IAuthService>();
        // Thrown inside the try so that a missing service ends like a failed login, with a log
        // entry and unlocked controls.
        if (!auth) throw std::logic_error("No identity service is bound");
        co_await auth->StartLoginAsync(phoneNumberInputField ? phoneNumberInputField->GetText() : std::string());
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        logger.Warn("The test sign-in failed: {0}", e.what());
        UnlockAllControls("Login failure");
        co_return;
    }
    WaitingConfirmCode("OTP code sent");
}

// ---- level request and polling

void TestGamesManager::RequestLevelButtonPressed() {
    Engine::Spawn(RequestLevel(), *this);
}

std::string TestGamesManager::SelectedGame() const {
    // Returns an empty text when there is no dropdown or its value is out of range. With no
    // options and a value of 0, the test 0 < 0 fails, so the list is not indexed.
    if (!gameDropdown) return {};
    const auto& options = gameDropdown->Options();
    const int at = gameDropdown->Value();
    return at >= 0 && at < static_cast<int>(options.size()) ? options[at].text : std::string();
}

// Confirms the code first, since the match is requested for the player it signs in. If either part
// fails, the controls are unlocked and no poll starts.
Engine::Task<void> TestGamesManager::RequestLevel() {
    LockAllControls("Beginning request chain");
    ShowStatus("Confirming OTP code");
    try {
        auto auth = ServiceLocator::Get<Common::Services::IAuthService>();
        if (!auth) throw std::logic_error("No identity service is bound");
        co_await auth->FinishLoginAsync(otpCodeInputField ? otpCodeInputField->GetText() : std::string());
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        logger.Warn("Confirming the test sign-in's code failed: {0}", e.what());
        UnlockAllControls("Confirm code failure");
        co_return;
    }
    ShowStatus("Login success");
    ShowStatus("Requesting level");
    Net::NWBasicRequestLevel level;
    level.GameType = SelectedGame();
    // The level is fixed to 1; just the game and the bots choice come from the screen. A missing
    // toggle means the request is not limited to bots.
    level.GameLevels = Quorvel::List<std::int32_t>{1};
    level.OnlyBots = matchBotsToggle && matchBotsToggle->IsOn();
    try {
        if (!networkApi) throw std::logic_error("No request pipeline is bound");
        auto user = co_await networkApi->ExecuteRequest(std::make_shared<Requests::MatchRequestLevelsRequest>(level),
                                                        "RequestLevelButtonPressed", __FILE__, __LINE__);
        ShowStatus("Request level success");
        // A response without a phone does not replace the stored user, so the last known one stays
        // in StateData.
        if (user.Phone) StateData::SetLastUser(user);
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const Net::NetworkException& e) {
        // Network errors are logged through Message() instead of what(); the outcome is the same
        // as for other errors.
        logger.Error("Requesting a level failed: {0}", e.Message());
        UnlockAllControls("Request level failure");
        co_return;
    } catch (const std::exception& e) {
        logger.Error("Requesting a level failed: {0}", e.what());
        UnlockAllControls("Request level failure");
        co_return;
    }
    // Reached after both requests succeeded. The controls are still locked from the start of this
    // step, and the poll now decides when they change.
    StartPolling();
}

void TestGamesManager::StartPolling() {
    // The member holds a single handle, so the earlier poll is stopped before it is overwritten.
    // Otherwise a second request would leave two loops changing the controls.
    Engine::Timing::KillCoroutine(poll);
    poll = Engine::Timing::RunCoroutine(PollUser(), GetGameObject(), Engine::Segment::Update, "TestGamesManager");
}

// Asks for the user until HandleUser returns false, a step fails or the coroutine is stopped.
Engine::Task<void> TestGamesManager::PollUser() {
    while (true) {
        std::optional<Net::NWUser> user;
        try {
            if (!networkApi) throw std::logic_error("No request pipeline is bound");
            user = co_await networkApi->ExecuteRequest(
                std::make_shared<Requests::GetUserRequest>(Net::NWUserProjection::standard), "GetUserData", __FILE__,
                __LINE__);
        } catch (const Engine::OperationCanceledException&) {
            throw;
        } catch (const std::exception& e) {
            logger.Warn("Polling the test player failed: {0}", e.what());
            // One failed request ends the polling without a retry; the unlocked controls let the
            // developer request a level again.
            UnlockAllControls("Error when getting user");
            co_return;
        }
        bool again = false;
        try {
            // The user is set by now, because the handlers above leave the coroutine.
            again = HandleUser(*user);
        } catch (const std::exception& e) {
            logger.Error("Error on reference to handle callback for Get User Data: {0}", e.what());
            co_return;
        }
        if (!again) co_return;
        // The wait starts after the answer is handled, so requests never overlap within one poll.
        // With a wait of 1 second and an answer that takes 0.3, requests start about 1.3 seconds
        // apart.
        co_await Engine::Timing::WaitForSeconds(timeBetweenRequests);
    }
}

bool TestGamesManager::HandleUser(const Net::NWUser& user) {
    // Stored before the controls change, so that when play is turned on, PlayGameButtonPressed
    // finds the sessions from this same poll.
    StateData::SetLastUser(user);
    using Net::PLAYER_STATUS;
    switch (user.Play.Status) {
        case PLAYER_STATUS::confirmed:
            LockAllControls("Confirmed and waiting for other user to be confirmed.");
            return true;
        case PLAYER_STATUS::playing:
            WaitingPlayGame("Ready to play Game!");
            // Polling goes on while the match is ready, so if the status changes before play is
            // pressed, a later poll turns the button off again.
            return true;
        case PLAYER_STATUS::waiting_opponent:
            LockAllControls("Still waiting for opponent.");
            return true;
        default:
            // A status not listed above means no match is pending: the poll ends and a new request
            // can be made.
            UnlockAllControls("User out of queue");
            return false;
    }
}

// ---- entering the game, leaving the scene

void TestGamesManager::PlayGameButtonPressed() {
    const std::string selected = SelectedGame();
    for (const auto& game : gamesToRequest) {
        // If no offered game has the selected name, the loop runs out and neither the status nor
        // the controls change.
        if (game.NWRequestString != selected) continue;
        const auto& user = StateData::LastUser();
        // The game scene loads the match named by ActiveGameData: the play
        // session the poll reported.
        auto active = std::make_shared<Net::ActiveGameData>();
        for (const auto& s : user.Sessions) {
            // Sessions without a game are skipped first, because an unset game would equal an
            // unset Play.Game and pick a session that names no match. The first session for the
            // current game wins.
            if (!s.Game || s.Game != user.Play.Game) continue;
            active->LoadedGameId = s.Game;
            active->SessionId = s.Id;
            active->PlaySessionType = s.Type;
            active->GameType = s.GameType;
            break;
        }
        // Checked before StateData is written, so a failed search leaves the earlier active game
        // in place.
        if (!active->LoadedGameId) {
            UnlockAllControls("The player has no play session to enter");
            return;
        }
        StateData::ActiveGameData = active;
        StateData::PreGameAccount = user.Account;
        // The game type comes from the polled play state, not from the dropdown entry. The shared
        // data is set above because the load may begin as soon as the task is spawned.
        Engine::Spawn(LoadInto(user.Play.GameType.value_or(""), true));
        return;
    }
}

void TestGamesManager::GoToTowerButtonPressed() {
    Engine::Spawn(LoadInto({}, false));
}

// The game type is taken by value because the coroutine outlives the call that started it; a
// reference to the caller's temporary would dangle after the first wait. It is read just when
// `game` is true.
Engine::Task<void> TestGamesManager::LoadInto(std::string gameType, bool game) {
    // Not owned by the scene: the navigator's load must not be cut off by
    // the scene it replaces.
    Engine::Ref<TestGamesManager> self(this);
    LockAllControls("Loading Scene");
    const bool loaded = game ? co_await Navigator::LoadGameAsync(gameType)
                             : co_await Navigator::LoadSceneAsync(NavLocations::LandingPage, nullptr);
    // The component may be destroyed during the load, so no member may be touched after the wait
    // until this check has passed.
    if (!self) co_return;
    if (loaded) {
        // Dropped before the transition so that another press of the back button does not start a
        // second load.
        backClick.Reset();
        Navigator::TransitionScene();
        co_return;
    }
    // Takes back what PlayGameButtonPressed stored, so a failed load leaves no active game behind.
    if (game) StateData::ActiveGameData.reset();
    UnlockAllControls("WaitingRequest");
}

// ---- balance and experience

void TestGamesManager::SetUserBalance() {
    // Parsed before the task starts. A missing field gives an empty text, which is refused like
    // any other text that is no number.
    auto pennies = WholeNumber<std::int64_t>(penniesInput ? penniesInput->GetText() : std::string());
    if (!pennies) {
        // Nothing is sent and the controls stay as they are; the status says
        // so rather than keeping the last request's (a success would read as
        // if this value had been set).
        logger.Error("Error on reference on setting Balance {0}", "the balance text is not a whole number");
        ShowStatus("Unsuccessfuly set balance");
        return;
    }
    Engine::Spawn(SetBalanceAsync(*pennies), *this);
}

Engine::Task<void> TestGamesManager::SetBalanceAsync(std::int64_t pennies) {
    LockAllControls("Setting user balance");
    // Assumes success; the handler below swaps the text, so both outcomes reach the same unlock at
    // the end.
    std::string result = "Successfully set balance";
    try {
        if (!networkApi) throw std::logic_error("No request pipeline is bound");
        auto user = co_await networkApi->ExecuteRequest(
            std::make_shared<Requests::SetBalanceRequest>(Net::NWSetUserBalance(pennies)), "SetUserBalance",
            __FILE__, __LINE__);
        if (user.Phone) StateData::SetLastUser(user);
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        logger.Error("Error on reference on setting Balance {0}", e.what());
        result = "Unsuccessfuly set balance";
    }
    UnlockAllControls(result);
}

Engine::Task<void> TestGamesManager::SetXpAsync() {
    // Read as 32 bits, so "2147483648" is refused here although the balance field accepts it.
    auto xp = WholeNumber<std::int32_t>(xpInput ? xpInput->GetText() : std::string());
    if (!xp) {
        // Like the balance: a text that is no whole number sends nothing.
        logger.Error("Error on reference on setting XP {0}", "the XP text is not a whole number");
        // Unlike the balance check, this goes through the unlocked control set, which also turns
        // play off.
        UnlockAllControls("Unsuccessfuly set xp");
        co_return;
    }
    LockAllControls("Setting user xp");
    std::string result = "Successfully set xp";
    try {
        if (!networkApi) throw std::logic_error("No request pipeline is bound");
        auto user = co_await networkApi->ExecuteRequest(std::make_shared<Requests::SetXpRequest>(Net::NWSetUserXp(*xp)),
                                                        "SetXpAsync", __FILE__, __LINE__);
        if (user.Phone) StateData::SetLastUser(user);
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        logger.Error("Error on reference on setting XP {0}", e.what());
        result = "Unsuccessfuly set xp";
    }
    UnlockAllControls(result);
}

void TestGamesManager::OnVerboseLoggingToggled(bool value) {
    // Without a config the change is dropped.
    if (auto* config = Common::Config::ApplicationConfig::Instance()) config->SetIsVerboseLoggingEnabled(value);
}

void TestGamesManager::QuitApp() {
    Engine::Application::Quit();
}

}  // namespace Quorvel::Testing
