#pragma once
// GameManager: the non-generic face of a mini-game's match engine, and the
// only face the in-game states see. GameManagerBase<Traits> implements the
// record keeping and the server calls over the game's own records; a game's
// manager (and the game scene) fill in the presentation.
//
// Sections:
//   1. flags and events the states read and set
//   2. the record, read through IGameData
//   3. the match's life: start, state changes, leaving, app pause
//   4. server calls (pure; GameManagerBase)
//   5. presentation (virtual; the defaults complete at once)
//
// Everything runs on the main loop. The states are owned by the manager's
// state machine; their runs are spawned with the manager as owner, so
// destroying the manager ends every run still pending.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "src/Games/Shared/DataResponseType.h"
#include "src/Games/Shared/GameStateType.h"
#include "src/Shared/Networking/Records/GameStatus.h"
#include "src/Shared/Networking/Records/GameTypes.h"
#include "src/Shared/Networking/Records/IGameData.h"
#include "src/Shared/Networking/Records/INWGameEvent.h"
#include "src/Shared/Networking/Records/IPublicUser.h"
#include "src/Shared/Networking/Records/NWGameAnswer.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Views {
class ScreenManager;
}

namespace Quorvel::Games::Common {

class GameState;
class GameStateMachine;

class GameManager : public Quorvel::Common::Components::QuorvelComponent {
public:
    // The largest main round timer (ms) that still makes a short-timer match.
    static constexpr int SHORT_TIMER_MATCH_MAXIMUM = 300000;

    GameManager();
    ~GameManager() override;

    // The request tunables of the match (the loader sets them from the game config).
    struct GameRequestSettings {
        int MaxEventRetries = 5;
        int ApiRequestTimeoutInSeconds = 2;
    };
    GameRequestSettings RequestSettings;

    // ---- 1. flags and events ----------------------------------------------
    Quorvel::Common::Networking::NWGameAnswer CurrentGameAnswer;
    // Whether a press of the player's input counts as the round's choice.
    bool CanInteract = false;
    // The player chose while CanInteract was set / the round timer ran out.
    Engine::Event<> OnHandleInteraction;
    Engine::Event<> OnHandleRoundTimerEnd;
    bool IsDestroyed() const { return isDestroyed; }
    bool IsDisconnected() const { return isDisconnected; }
    void SetIsDisconnected(bool value) { isDisconnected = value; }
    bool IsShowingAsFirstPerson() const { return isShowingAsFirstPerson; }
    void SetIsShowingAsFirstPerson(bool value) { isShowingAsFirstPerson = value; }
    // Raises OnHandleInteraction / OnHandleRoundTimerEnd. A press is also
    // kept as pending until a state takes it (TakePendingInteraction), so a
    // press made while input is open but no state listens yet is not lost.
    void HandleInteraction();
    bool TakePendingInteraction() {
        const bool pending = interactionPending;
        interactionPending = false;
        return pending;
    }
    void OnTimerEnded();

    // ---- 2. the record ----------------------------------------------------
    // A copy of the current record; never null (an empty record before any load).
    virtual std::shared_ptr<const Quorvel::Common::Networking::IGameData> GameData() const = 0;
    Quorvel::Common::Networking::GameStatus GameStatus() const;
    int RoundNumber() const;
    bool PlayerHasLoadedGame() const;
    virtual bool IsBot() const = 0;
    virtual bool BotPlayDisabled() const = 0;
    bool IsShortTimerMatch() const;
    // Whether the round played last is shown again before play goes on.
    virtual bool ShouldReplayPreviousRound() const = 0;
    Quorvel::Common::Networking::NWUser::PlaySession Session() const { return session; }
    const std::optional<std::string>& GameId() const { return gameId; }
    GameStateType CurrentGameStateType() const;
    std::string GameStateName() const;
    Quorvel::Common::Views::ScreenManager* ScreenManager() const;
    virtual GameTypes GameType() const = 0;
    const std::shared_ptr<Quorvel::Common::Networking::IPublicUser>& PlayerUser() const { return playerUser; }
    const std::shared_ptr<Quorvel::Common::Networking::IPublicUser>& OpponentUser() const {
        return opponentUser;
    }

    // ---- 3. the match's life ----------------------------------------------
    // Makes the runner, the session and the state machine, then enters LoadGame.
    void StartGame();
    // Cancels the current state and starts the given one (not awaited);
    // leaves the match when the machine has no such state.
    void MoveToState(GameStateType state);
    // Resets the engine for a new match's presentation and listens to the round timer.
    virtual Engine::Task<void> BeginGame();
    // Ends the client's part of the match (started, not awaited).
    virtual void LeaveGame();
    // Counts the game for ads ("gamesBeforeAd" + 1).
    void EndGame();
    void SetUsers(std::shared_ptr<Quorvel::Common::Networking::IPublicUser> player,
                  std::shared_ptr<Quorvel::Common::Networking::IPublicUser> opponent);
    // The app was paused / resumed: forwarded to the current state.
    void OnApplicationPause(bool paused) override;
    // The state machine of this match; null before StartGame or for an unknown mode.
    GameStateMachine* StateMachine() const { return stateMachine.get(); }
    GameState* CurrentGameState() const { return currentGameState; }
    // The task of the running LeaveGame, for those who must see it through (tests).
    const Engine::TaskCompletionSource<>& LeaveGameCompletion() const { return leaveCompletion; }

    // ---- 4. server calls --------------------------------------------------
    virtual void SetGameEvent(std::shared_ptr<Quorvel::Common::Networking::INWGameEvent> eventPayload) = 0;
    virtual Engine::Task<DataResponseType> SubmitGameEvent() = 0;
    virtual Engine::Task<DataResponseType> SubmitInteraction() = 0;
    virtual Engine::Task<DataResponseType> RequestGameData() = 0;
    virtual Engine::Task<DataResponseType> RequestWatchableGameData() = 0;
    virtual Engine::Task<void> AcknowledgeResults() = 0;
    virtual void ResetGameData() = 0;
    virtual void ResetInteractionData() = 0;
    // Forgets what is known of the round's answer post (a recovery read the
    // record afresh): the failure count, and in the typed base its delivery.
    virtual void ResetAnswerDelivery() { currentAnswerFailures = 0; }

    // ---- 5. presentation --------------------------------------------------
    virtual Engine::Task<void> RemoveInstructions();
    virtual Engine::Task<void> PrepareGame(bool showSecondaryPrizeBanner);
    virtual Engine::Task<void> PrepareRound();
    virtual Engine::Task<void> BeginRound();
    virtual void SetRoundText();
    // The player's choice: stops input, then the game's submission hook.
    virtual Engine::Task<void> OnInteraction();
    virtual Engine::Task<void> EndRound(bool showOptionsPanel);
    virtual Engine::Task<void> PlaceWaitingInstructions(bool showWaitingDots);
    // Completes with true when the match is over.
    virtual Engine::Task<bool> ResolveRound();
    virtual Engine::Task<void> WinnerFound();
    virtual Engine::Task<void> FinishLoadingGame();
    virtual Engine::Task<void> SetupPreviousRound();
    // The option panel: a message, a button and the button's handler.
    virtual void SetOptionPanel(std::string messageText, std::string buttonText,
                                std::function<void()> onButtonClicked, bool showOpponentTimer);
    virtual Engine::Task<void> AnimateOptionsPanelOut();
    virtual Engine::Task<void> AnimateOptionsPaneIn();
    // Completes with true once the panel's button was pressed.
    virtual Engine::Task<bool> AwaitOptionPanelSelection();
    // The panel's button was pressed: runs its handler and ends the await.
    void PressOptionPanelButton();
    virtual void Disconnected();
    // Marks the match disconnected, stops input and shows the disconnect overlay.
    virtual void PausePlay();
    // Whether the match's board and HUD were set up (PrepareGame ran since
    // BeginGame); a recovery into a round sets them up first when not.
    bool IsGamePrepared() const { return gamePrepared; }
    void MarkGamePrepared() { gamePrepared = true; }
    // How long a reconnection into a finished match shows its result (s).
    virtual double TimeToHoldEndGameSeconds() const { return 2.0; }
    virtual Engine::Task<void> Reconnected();
    virtual Engine::Task<void> SetReconnectGameOver();
    virtual Engine::Task<void> SetReconnectContinueGame();
    // Removes the disconnect overlay (waiting while it is still appearing).
    virtual Engine::Task<void> RemoveDisconnectOverlay(bool shouldDelay);
    virtual void ShowLoadingScreen(const std::string& text);
    virtual Engine::Task<void> OnForceInteraction();

    // What the option panel was last set to (tests, the scene's panel).
    struct OptionPanelSettings {
        std::string messageText;
        std::string buttonText;
        std::function<void()> onButtonClicked;
        bool showOpponentTimer = false;
    };
    const OptionPanelSettings& OptionPanel() const { return optionPanel; }

    // How long the leaving waits at most for the disconnect overlay to go (ms).
    static constexpr int LEAVE_OVERLAY_WAIT_MS = 5000;

protected:
    void OnDestroy() override;
    // The game's hook at the end of StartGame, before LoadGame is entered.
    virtual void OnStartGame() {}
    // The record's own reset and accessors, by the typed base.
    virtual void ResetCurrentGameData() = 0;
    // The body of LeaveGame; every step runs even when one fails.
    Engine::Task<void> LeaveGameSteps();

    Quorvel::Common::Utils::Logger Logger;
    std::optional<std::string> gameId;
    Quorvel::Common::Networking::NWUser::PlaySession session{};
    std::shared_ptr<Quorvel::Common::Networking::IPublicUser> playerUser;
    std::shared_ptr<Quorvel::Common::Networking::IPublicUser> opponentUser;
    int currentEventFailures = 0;
    int currentAnswerFailures = 0;
    bool IsWaiting = false;
    bool loadingCompleted = false;
    bool showingPreviousRound = false;
    bool isTransitioningLoadingScreen = false;
    // When the record in CurrentGameData came from the server (unscaled
    // seconds): its timers count from then, as the server counts them.
    double recordReceivedAt = 0;
    void NoteRecordReceived();
    // The round shown by a replay; EndRound adds one after each round (an
    // override of EndRound calls the base).
    int roundIndex = 0;

private:
    std::unique_ptr<GameStateMachine> stateMachine;
    GameState* currentGameState = nullptr;
    Engine::Subscription timerListening;
    OptionPanelSettings optionPanel;
    std::optional<Engine::TaskCompletionSource<bool>> optionSelection;
    Engine::TaskCompletionSource<> leaveCompletion;
    bool leaving = false;
    bool gamePrepared = false;
    bool interactionPending = false;
    bool isDestroyed = false;
    bool isDisconnected = false;
    bool isShowingAsFirstPerson = true;
};

}  // namespace Quorvel::Games::Common
