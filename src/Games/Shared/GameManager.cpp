/*
 * Runs one match from start to exit. StartGame gathers the session and users, builds the state
 * machine and enters LoadGame; MoveToState then cancels the current state and spawns the next.
 * When there is no machine or no such state, control goes to LeaveGame, which takes the match down
 * step by step and then completes leaveCompletion. A lost connection goes through Disconnected and
 * PausePlay to the loading screen, whose isTransitioningLoadingScreen flag keeps
 * RemoveDisconnectOverlay from hiding it before it has appeared.
 */
#include "src/Games/Shared/GameManager.h"

#include "engine/core/FramePool.h"
#include "engine/core/Runtime.h"
#include "engine/io/Preferences.h"
#include "src/Games/Shared/EventManager.h"
#include "src/Games/Shared/GameRunner.h"
#include "src/Games/Shared/GameState.h"
#include "src/Games/Shared/GameStateMachine.h"
#include "src/Shared/Analytics/MetaDataService.h"
#include "src/Shared/Networking/EnumTraits.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Records/NWPublicUser.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/SoundManager.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Games::Common {

using Quorvel::Common::StateData;
using Quorvel::Common::Services::ServiceLocator;
namespace Net = Quorvel::Common::Networking;

namespace {
// PausePlay shows this text when StateData has a recorded exception, and the next one otherwise.
constexpr const char* LOST_AFTER_FAILURE_TEXT = "Connection lost.\nRetrying...";
constexpr const char* LOST_TEXT = "Looks like we lost you.\nReloading your game...";
constexpr int OVERLAY_STEP_MS = 100;
}  // namespace

GameManager::GameManager() : Logger(Quorvel::Common::Utils::Logger::GetLogger<GameManager>()) {}

GameManager::~GameManager() = default;

void GameManager::HandleInteraction() {
    // Set before the event is raised, so its handlers already see the interaction as pending.
    interactionPending = true;
    OnHandleInteraction.Invoke();
}

void GameManager::OnTimerEnded() {
    OnHandleRoundTimerEnd.Invoke();
}

Net::GameStatus GameManager::GameStatus() const {
    // Needs a record from GameData; RoundNumber, IsShortTimerMatch and ResolveRound read through
    // here and share that precondition.
    return GameData()->GetGameStatus();
}

int GameManager::RoundNumber() const {
    return GameStatus().RoundNumber;
}

bool GameManager::PlayerHasLoadedGame() const {
    auto player = GameData()->GetPlayer();
    return player && player->GetPlayerHasLoadedGame();
}

bool GameManager::IsShortTimerMatch() const {
    auto status = GameStatus();
    // A match without a main timer is not short, while one exactly at the limit is.
    return status.MainTimer && *status.MainTimer <= SHORT_TIMER_MATCH_MAXIMUM;
}

GameStateType GameManager::CurrentGameStateType() const {
    return currentGameState ? currentGameState->Type() : GameStateType::None;
}

std::string GameManager::GameStateName() const {
    return std::string(GameStateTypeName(CurrentGameStateType()));
}

Quorvel::Common::Views::ScreenManager* GameManager::ScreenManager() const {
    return ServiceLocator::Get<Quorvel::Common::Views::ScreenManager>().get();
}

void GameManager::StartGame() {
    GameRunner::Create();
    const std::string typeName = Net::EnumToString(GameType());
    if (auto meta = ServiceLocator::Get<Quorvel::Common::Analytics::MetaDataService>())
        meta->AddMetaData("GameType", typeName, Quorvel::Common::Analytics::MetaDataCategory::Game);
    Logger.Info("{0} was loaded", typeName);
    if (auto& active = StateData::ActiveGameData) gameId = active->LoadedGameId;
    session = {};
    // This reset session stays in place when no entry of the user's list has this gameId;
    // otherwise the first match replaces it.
    session.ResetState();
    const auto& user = StateData::LastUser();
    for (const auto& s : user.Sessions) {
        if (s.Game == gameId) {
            session = s;
            break;
        }
    }
    // The users are set as a pair: without an opponent's name, neither is set here.
    if (session.OpponentUsername && !session.OpponentUsername->empty()) {
        auto player = std::make_shared<Net::NWPublicUser>();
        player->Username = user.Username;
        player->SetPictureURL(user.Profile.PictureURL);
        auto opponent = std::make_shared<Net::NWPublicUser>();
        opponent->Username = session.OpponentUsername;
        opponent->SetPictureURL(session.OpponentPictureURL);
        SetUsers(player, opponent);
    }
    stateMachine = GameStateMachine::CreateFrom(*this);
    if (!stateMachine) {
        Logger.Error("Unknown game mode");
        LeaveGame();
        return;
    }
    OnStartGame();
    MoveToState(GameStateType::LoadGame);
}

void GameManager::MoveToState(GameStateType state) {
    if (currentGameState) currentGameState->Cancel();
    // A missing machine and an unknown state both give null, so the match is left instead of
    // standing still without a state.
    currentGameState = stateMachine ? stateMachine->GetGameState(state) : nullptr;
    if (!currentGameState) {
        LeaveGame();
        return;
    }
    Engine::Spawn(currentGameState->Execute(), *this);
}

Engine::Task<void> GameManager::BeginGame() {
    // A quiet moment before the rounds: the coroutine frame pool is filled
    // to the most frames of each size ever alive at once, so the match's
    // frames (its end, which runs once, among them) take no heap.
    Engine::detail::TopUpFramePool();
    // The match's one listener; it goes when the match ends (the manager is destroyed).
    timerListening =
        EventManager::Instance().StartListening(GameEvents::TimerComplete, [this] { OnTimerEnded(); });
    currentEventFailures = 0;
    currentAnswerFailures = 0;
    CanInteract = false;
    IsWaiting = false;
    isDisconnected = false;
    gamePrepared = false;
    ResetCurrentGameData();
    co_return;
}

void GameManager::EndGame() {
    // A missing key reads as 0, so the first match to end stores 1.
    Engine::Preferences::SetInt("gamesBeforeAd", Engine::Preferences::GetInt("gamesBeforeAd", 0) + 1);
}

void GameManager::SetUsers(std::shared_ptr<Net::IPublicUser> player,
                           std::shared_ptr<Net::IPublicUser> opponent) {
    playerUser = std::move(player);
    opponentUser = std::move(opponent);
}

void GameManager::OnApplicationPause(bool paused) {
    if (!currentGameState) return;
    if (paused)
        currentGameState->ApplicationLostFocus();
    else
        currentGameState->ApplicationGainedFocus();
}

void GameManager::LeaveGame() {
    if (leaving) return;  // one hand-over per match
    // Nothing here sets the flag back, so later calls, such as one from a failed MoveToState,
    // start no second teardown.
    leaving = true;
    Engine::Spawn(LeaveGameSteps(), *this);
}

Engine::Task<void> GameManager::LeaveGameSteps() {
    // Every step runs even when one fails: a failure is logged and the next goes on.
    auto step = [this](const char* name, auto&& action) {
        // The action is a plain call, so work that must be awaited cannot go through this helper;
        // the overlay removal below has its own try for that reason.
        try {
            action();
        } catch (const std::exception& e) {
            Logger.Error("Leaving the match: {0} failed: {1}", name, e);
        }
    };
    // The time scale is global, so a value set during the match would carry over to whatever runs
    // next.
    step("time scale", [] { Engine::Time::SetTimeScale(1.0); });
    step("state", [this] {
        // Cancelled ahead of the later steps, which take away the tweens, screens and audio a
        // state may be using.
        if (currentGameState) currentGameState->Cancel();
    });
    step("tasks", [] { Quorvel::Common::Sequencing::Tasks::KillActiveTasks(); });
    try {
        // Bounded: a loading screen that never finishes appearing cannot hold the exit.
        // The removal is this manager's: it ends with it rather than polling
        // its flag after the game scene is gone.
        Engine::TaskCompletionSource<void> removal;
        // The lambda captures nothing and takes its inputs as parameters: those are copied into
        // the coroutine's frame, whereas captures would live in the closure, which is gone when
        // this block ends.
        auto run = [](Engine::Task<void> task,
                      Engine::TaskCompletionSource<void> done) -> Engine::Task<void> {
            try {
                co_await task;
                done.SetResult();
            } catch (const Engine::OperationCanceledException&) {
                // Cancellation and failure are passed on as well, so the wait below ends at once
                // instead of lasting until its limit.
                done.TrySetCanceled();
            } catch (...) {
                done.TrySetException(std::current_exception());
            }
        };
        // Spawned apart from the wait, so the time limit cuts short only the waiting; the removal
        // itself may go on. False skips its extra second.
        Engine::Spawn(run(RemoveDisconnectOverlay(false), removal), *this);
        Engine::CancellationTokenSource bound;
        bound.CancelAfter(LEAVE_OVERLAY_WAIT_MS);
        co_await removal.Wait(bound.Token());
    } catch (const std::exception& e) {
        Logger.Warn("Leaving the match: the disconnect overlay did not go: {0}", e);
    }
    step("screens", [this] {
        if (auto* screens = ScreenManager()) screens->Clear();
    });
    step("audio", [] {
        if (auto sound = Quorvel::Common::SoundManager::Instance) sound->KillAllAudio();
    });
    step("pictures", [this] {
        if (auto assets = ServiceLocator::Get<Quorvel::Common::Services::IAssetService>()) {
            // Requests are cancelled before the unloading, so that one still under way does not
            // bring a picture in afterwards.
            assets->CancelTransientImageRequests();
            auto url = [](const std::shared_ptr<Net::IPublicUser>& u) {
                return u ? u->GetPictureURL().value_or("") : std::string();
            };
            assets->UnloadAsset(url(playerUser));
            assets->UnloadAsset(url(opponentUser));
        }
    });
    step("log", [this] { Logger.Info("Exiting {0}", Net::EnumToString(GameType())); });
    step("runner", [this] {
        auto data = GameData();
        auto name = [](const std::shared_ptr<Net::IPublicUser>& u) {
            return u ? u->GetUsername() : std::optional<std::string>();
        };
        std::optional<std::string> specialEventId;
        if (auto& active = StateData::ActiveGameData) specialEventId = active->AdhocSpecialEventId;
        // The hand-over is the last step, so whatever the runner shows next is not wiped by the
        // clearing of screens, audio and pictures above.
        if (auto runner = GameRunner::ActiveGameRunner()) {
            runner->LeaveGame(data->GetGameStatus(), data->GetId(), data->GetLevel(), data->GetLevelValue(),
                              data->GetStatus(), name(opponentUser), name(playerUser), data->GetIsBot(),
                              specialEventId);
        }
    });
    timerListening.Reset();
    // Completed after the steps whether or not they failed, so anyone waiting for the exit is
    // released.
    leaveCompletion.TrySetResult();
}

void GameManager::OnDestroy() {
    isDestroyed = true;
    // The listener captures this manager, so it has to be off the bus before the manager is gone,
    // even when LeaveGame never ran.
    timerListening.Reset();
    if (currentGameState) currentGameState->Cancel();
}

// ---- presentation defaults ----------------------------------------------

Engine::Task<void> GameManager::RemoveInstructions() {
    co_return;
}
Engine::Task<void> GameManager::PrepareGame(bool) {
    co_return;
}
Engine::Task<void> GameManager::PrepareRound() {
    IsWaiting = false;
    co_return;
}
Engine::Task<void> GameManager::BeginRound() {
    co_return;
}
void GameManager::SetRoundText() {}
Engine::Task<void> GameManager::OnInteraction() {
    CanInteract = false;
    co_return;
}
Engine::Task<void> GameManager::EndRound(bool) {
    // Counted locally, apart from the RoundNumber in the match record.
    ++roundIndex;
    co_return;
}
Engine::Task<void> GameManager::PlaceWaitingInstructions(bool) {
    IsWaiting = true;
    co_return;
}
Engine::Task<bool> GameManager::ResolveRound() {
    co_return GameStatus().IsGameOver;
}
Engine::Task<void> GameManager::WinnerFound() {
    co_return;
}
Engine::Task<void> GameManager::FinishLoadingGame() {
    loadingCompleted = true;
    co_return;
}
Engine::Task<void> GameManager::SetupPreviousRound() {
    showingPreviousRound = true;
    co_return;
}

void GameManager::SetOptionPanel(std::string messageText, std::string buttonText,
                                 std::function<void()> onButtonClicked, bool showOpponentTimer) {
    optionPanel = {std::move(messageText), std::move(buttonText), std::move(onButtonClicked),
                   showOpponentTimer};
    // Each panel gets a fresh completion; one already resolved by an earlier press would end the
    // next wait at once.
    optionSelection.emplace();
}

Engine::Task<void> GameManager::AnimateOptionsPanelOut() {
    co_return;
}
Engine::Task<void> GameManager::AnimateOptionsPaneIn() {
    co_return;
}

Engine::Task<bool> GameManager::AwaitOptionPanelSelection() {
    if (!optionSelection) optionSelection.emplace();
    // A copy is awaited, so a SetOptionPanel call during the wait does not replace the object this
    // coroutine is suspended on.
    auto selection = *optionSelection;
    const bool pressed = co_await selection;
    co_return pressed;
}

void GameManager::PressOptionPanelButton() {
    // Copied because the handler may itself call SetOptionPanel, which would overwrite the
    // function while it runs.
    auto handler = optionPanel.onButtonClicked;
    if (handler) handler();
    if (optionSelection) optionSelection->TrySetResult(true);
}

void GameManager::NoteRecordReceived() {
    recordReceivedAt = Engine::Time::RealtimeSinceStartup();
}

void GameManager::Disconnected() {
    // A repeated call while disconnected skips the pause and its loading screen but still resets
    // the game data.
    if (!isDisconnected) PausePlay();
    ResetCurrentGameData();
}

void GameManager::PausePlay() {
    isDisconnected = true;
    CanInteract = false;
    Quorvel::Common::Sequencing::Tasks::KillActiveTasks();
    if (auto sound = Quorvel::Common::SoundManager::Instance) {
        sound->KillAllAudio();
        // Killing stops what is playing now; muting keeps later sounds quiet until
        // SetReconnectContinueGame turns the audio on.
        sound->MuteAllAudio();
    }
    ShowLoadingScreen(StateData::HasRecordedException() ? LOST_AFTER_FAILURE_TEXT : LOST_TEXT);
}

Engine::Task<void> GameManager::Reconnected() {
    isDisconnected = false;
    // Sets the same flag as FinishLoadingGame, so a match resumed this way counts as loaded.
    loadingCompleted = true;
    co_return;
}

Engine::Task<void> GameManager::SetReconnectGameOver() {
    auto status = GameStatus();
    // The tie is tested first, so a record flagged as both tie and win reads as tied.
    const char* text = status.IsTie      ? "This game has already ended.\nYou Tied."
                       : status.IsWinner ? "This game has already ended.\nYou Won."
                                         : "This game has already ended.\nYou Lost.";
    if (auto* screens = ScreenManager()) screens->ChangeLoadingText(text);
    // Holds the text on screen long enough to be read before the caller goes on.
    co_await Engine::DelaySeconds(TimeToHoldEndGameSeconds());
}

Engine::Task<void> GameManager::SetReconnectContinueGame() {
    if (auto sound = Quorvel::Common::SoundManager::Instance) sound->TurnOnAllAudio();
    co_return;
}

void GameManager::ShowLoadingScreen(const std::string& text) {
    auto* screens = ScreenManager();
    if (!screens) return;
    // Set before ShowLoading, so a callback that runs at once still leaves it false, and after the
    // null check, since without a screen manager nothing would clear it.
    isTransitioningLoadingScreen = true;
    // The loading screen may outlive this manager; the reference then tests false and the callback
    // does nothing.
    Engine::Ref<GameManager> self(this);
    screens->ShowLoading(text, [self] {
        if (self) self->isTransitioningLoadingScreen = false;
    });
}

// Looks at the flag every OVERLAY_STEP_MS: a transition that ends after 250 ms is noticed at about
// 300. The loop has no limit of its own, which is why LeaveGameSteps bounds its wait.
Engine::Task<void> GameManager::RemoveDisconnectOverlay(bool shouldDelay) {
    while (isTransitioningLoadingScreen) co_await Engine::Delay(OVERLAY_STEP_MS);
    if (auto* screens = ScreenManager()) co_await screens->HideLoading();
    if (shouldDelay) co_await Engine::Delay(1000);
}

Engine::Task<void> GameManager::OnForceInteraction() {
    co_return;
}

}  // namespace Quorvel::Games::Common
