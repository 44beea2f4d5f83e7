/*
 * Turns the steps of a match into what the player sees and hears. Each overridden step reads the
 * current record, gathers animations and hook tasks into a group or sequence, and awaits it
 * through Async, or through Settle where the match must continue even if the animation is cut.
 * SetReferences has to run before the other steps, because they use the HUD, timer, banner and
 * dots without testing them. Callbacks given to tasks and widgets can run later than the step that
 * made them, so they hold an Engine::Ref and test it first.
 */
#pragma once
// SceneGameManager<Traits>: the match engine with its presentation on the
// "Game" scene's shared pieces (HUD, round timer, banners, waiting dots,
// option panel, backgrounds, cabinet art). It takes the pieces from the
// loader's cache in SetReferences, and offers the mini-games the hooks that
// add their own animations at fixed points of a match; each hook returns a
// task-engine task that the engine runs inside its own steps (the defaults
// complete at once).
//
// One step of a sequence below runs its tasks together; the next step
// starts when it has finished.

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Task.h"
#include "engine/io/Preferences.h"
#include "src/Games/Scene/GameButton.h"
#include "src/Games/Scene/GameHud.h"
#include "src/Games/Scene/GameLoader.h"
#include "src/Games/Scene/GameManagerSO.h"
#include "src/Games/Scene/GuiTimer.h"
#include "src/Games/Scene/HudAvatar.h"
#include "src/Games/Scene/HudWidgets.h"
#include "src/Games/Scene/InGameOptionsDialog.h"
#include "src/Games/Scene/InGamePopupPanel.h"
#include "src/Games/Scene/PresentationTasks.h"
#include "src/Games/Shared/EventManager.h"
#include "src/Games/Shared/GameManagerBase.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/Records/EndGameStatus.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/SequenceTask.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/ITimeService.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/SoundManager.h"

namespace Quorvel::Games::Common {

// Where an override also runs its Base version, the position of that call matters: BeginGame,
// SubmitInteraction and Reconnected run it before touching the widgets, while EndRound and
// SetReconnectContinueGame run it last, after their animations have been awaited.
template <typename Traits>
class SceneGameManager : public GameManagerBase<Traits> {
public:
    using Base = GameManagerBase<Traits>;
    using Handler = typename Traits::InteractionHandler;
    using Tasks = Quorvel::Common::Sequencing::Tasks;
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;

    static constexpr const char* SUBMITTING_TEXT = "Submitting move...";
    // The option panel's count of the opponent's time ({0}: the time left).
    static constexpr const char* OPPONENT_TIMER_TEXT = "Opponent has {0} left to move";
    // The longest the answer's result waits for the timer to leave.
    static constexpr double TIMER_EXIT_LIMIT_SECONDS = 5;

    // ---- the scene's pieces (from the loader's cache) ----------------------
    Engine::Ref<GameHud> gameHud;
    Engine::Ref<GuiTimer> guiTimer;
    // One banner serves both the round's locked-choices text and the final result. WinnerFound
    // moves it to GameOverTextPosition, and BeginGame puts it back on the centre point when there
    // is one.
    Engine::Ref<CentralText> sharedCentralText;
    Engine::Ref<CentralText> centerSubtext;
    Engine::Ref<WaitingDots> waitingDots;
    // Optional, unlike the HUD, timer, banner and dots: SetReferences accepts a scene without it,
    // so each use tests it first. The same holds for centerSubtext, both round backgrounds and the
    // cabinet art.
    Engine::Ref<InGamePopupPanel> optionsPopupPanel;
    Engine::Ref<Quorvel::Common::Components::SimpleAnimationBehaviors> winBackground;
    Engine::Ref<Quorvel::Common::Components::SimpleAnimationBehaviors> lossBackground;
    Engine::Ref<CabinetArt> instructionBackground;
    Engine::Ref<Engine::Transform> TopSideOffScreenPoint, BottomOffScreenPoint, LeftOffScreenPoint,
        RightOffscreenPoint, CenterScreenPoint;
    std::optional<std::string> backgroundMusic;
    std::optional<std::string> lockedAndLoadedSFX;
    // Begins as a default configuration, so it can be read before SetReferences swaps in the
    // loader's.
    std::shared_ptr<const GameManagerSO> SharedGameConfig = std::make_shared<const GameManagerSO>();
    // The end-of-match banner's text (WinnerFound), with room for a name.
    std::string gameOverText = [] {
        std::string room;
        room.reserve(64);
        return room;
    }();
    // Read once the cabinet art starts to leave: when true, all audio is toggled just before the
    // begin sound is played.
    bool shouldUnmuteSound = false;
    // Set at the start of BeginRound and used by SetOptionPanel as the base of the opponent's
    // deadline, so a panel that shows that deadline relies on BeginRound having run for the round.
    Engine::DateTime roundStartedUtc;
    GameLoader* Loader() const { return gameLoader.Get(); }

    // Takes the shared pieces from the loader's cache.
    virtual void SetReferences(GameLoader& loader) {
        gameLoader = &loader;
        SharedGameConfig = loader.SharedGameConfig();
        this->RequestSettings.ApiRequestTimeoutInSeconds = SharedGameConfig->ApiRequestTimeoutInSeconds;
        this->RequestSettings.MaxEventRetries = SharedGameConfig->MaxEventRetries;
        // The points and the round backgrounds are optional groups. When the loader lacks one, its
        // members are left as they were, and the code that reads them falls back to the origin or
        // skips the effect.
        if (auto* points = loader.GetGameAssetInstance<OffScreenPoints>("OffScreenPoints")) {
            TopSideOffScreenPoint = points->TopSideOffScreenPoint;
            BottomOffScreenPoint = points->BottomOffScreenPoint;
            LeftOffScreenPoint = points->LeftOffScreenPoint;
            RightOffscreenPoint = points->RightOffscreenPoint;
            CenterScreenPoint = points->CenterScreenPoint;
        }
        if (auto* backgrounds = loader.GetGameAssetInstance<RoundBackground>("RoundBackground")) {
            winBackground = backgrounds->WinBackground;
            lossBackground = backgrounds->LossBackground;
        }
        gameHud = loader.GetGameAssetInstance<GameHud>("GameHud");
        waitingDots = loader.GetGameAssetInstance<WaitingDots>("WaitingDots");
        guiTimer = loader.GetGameAssetInstance<GuiTimer>("GuiTimer");
        sharedCentralText = loader.GetGameAssetInstance<CentralText>("SharedCentralText");
        centerSubtext = loader.GetGameAssetInstance<CentralText>("CentralSubText");
        optionsPopupPanel = loader.GetGameAssetInstance<InGamePopupPanel>("PopupPanel");
        instructionBackground = loader.GetGameAssetInstance<CabinetArt>("CabinetArt");
        backgroundMusic = loader.GetPlainAsset("BackgroundMusic");
        lockedAndLoadedSFX = loader.GetPlainAsset("ResolveRoundSfx");
        // These four are used without a test throughout the match, so a scene without one of them
        // is refused here, before any callback is wired to the widgets.
        if (!gameHud || !guiTimer || !sharedCentralText || !waitingDots)
            throw std::runtime_error("The game scene lacks its HUD, timer, banner or waiting dots.");
        // The timer's end reaches the match through the game event bus.
        guiTimer->raiseTimerComplete = [] {
            EventManager::Instance().TriggerEvent(GameEvents::TimerComplete);
        };
        if (gameHud->gameOptions) {
            // The button keeps this callback, so it holds a Ref that is tested at the click. The
            // music's name is read at that moment too, not copied now.
            Engine::Ref<SceneGameManager> self(this);
            gameHud->gameOptions->onOptionsClicked = [self] {
                if (self) InGameOptionsDialog::Open(*self, self->backgroundMusic);
            };
        }
    }

    // ---- hooks of the mini-games --------------------------------------------
    virtual std::string NormalActionText() const = 0;
    // SetRoundText picks this text when the main timer is below 1, which includes a record that
    // has no main timer at all.
    virtual std::string QuickActionText() const = 0;
    // Runs before the base's own start and before BeginGame has reset any shared widget, so
    // changes made here to the banner, timer or dots can be overwritten by the lines that follow
    // it.
    virtual void OnBeginGame() {}
    virtual FutureRef<> OnSetupPreviousRound() { return Tasks::EmptyTween(); }
    // Asked for only when the record holds current round data. Its task is awaited through Settle,
    // so if it is cut or takes longer than ten seconds the match goes on with a log entry.
    virtual FutureRef<> OnRemoveInstructions() { return Tasks::EmptyTween(); }
    virtual FutureRef<> SetupCenterText() { return Tasks::EmptyTween(); }
    virtual FutureRef<> PrepareBoard() { return Tasks::EmptyTween(); }
    virtual FutureRef<> OnPrepareRound() { return Tasks::EmptyTween(); }
    // Used as a local position for three pieces: the waiting dots at the start, the timer in
    // BeginRound and the option panel. An override therefore moves all three.
    virtual Engine::Vector3 PlayerTimerPoint() const {
        return Loader() ? Loader()->PlayerTimerPosition() : Engine::Vector3{};
    }
    // Called in each BeginRound, also when the player has nothing to do and the timer stays away.
    // Its task shares the step with the timer's entrance.
    virtual FutureRef<> OnBeginRound() { return Tasks::EmptyTween(); }
    virtual FutureRef<> OnEndRound() { return Tasks::EmptyTween(); }
    // Called once whether or not the waiting dots are shown; only its place in the sequence
    // differs.
    virtual FutureRef<> OnPlaceWaitingInstructions() { return Tasks::EmptyTween(); }
    virtual Engine::Vector3 GetWaitingInstructionsPosition() const {
        return Loader() ? Loader()->WaitTimerPosition() : Engine::Vector3{};
    }
    virtual std::string GetWaitingInstructionsText() const { return "Waiting for Opponent"; }
    virtual FutureRef<> OnPreResolveRound() { return Tasks::EmptyTween(); }
    virtual FutureRef<> OnResolveRound() { return Tasks::EmptyTween(); }
    // Stands in for the banner and OnResolveRound when the match ended without a submission.
    // OnPreResolveRound still runs beside it.
    virtual FutureRef<> OnGameEndedFromNonSubmission() { return Tasks::EmptyTween(); }
    virtual std::string ChoicesLockedText() const { return "CHOICES LOCKED!"; }
    // A world position, unlike PlayerTimerPoint and GetWaitingInstructionsPosition, whose results
    // are applied as local ones.
    virtual Engine::Vector3 GameOverTextPosition() const {
        return CenterScreenPoint ? CenterScreenPoint->Position() : Engine::Vector3{};
    }
    virtual std::string PlayerIsWinnerText() const { return "YOU WON!"; }
    // The winner's username replaces {0}: "Ana" gives "Ana" with "WON" on the next line, and a
    // missing name leaves the first line empty. The pattern is parsed at run time, so a malformed
    // one in an override compiles and throws only when the match ends.
    virtual std::string PlayerIsLoserText() const { return "{0}\nWON"; }
    virtual std::string TieGameText() const { return "TIE GAME!"; }
    virtual FutureRef<> OnGameOver() { return Tasks::EmptyTween(); }
    virtual FutureRef<> OnSubmitInteraction(Handler&) { return Tasks::EmptyTween(); }
    virtual FutureRef<> OnSetReconnectContinueGame() { return Tasks::EmptyTween(); }

    // ---- the match's presentation -------------------------------------------
    static constexpr float CENTER_SUBTEXT_FONT_SIZE = 15;

    // The match's first look: the banner and the cabinet art in the centre,
    // the player panels hidden until the record fills them, the timer ready,
    // the round backgrounds hidden and the waiting dots coming in at the
    // player's timer. Nothing here is waited for.
    Engine::Task<void> BeginGame() override {
        OnBeginGame();
        co_await Base::BeginGame();
        // Emptied before the banner is enabled, so a text left from earlier cannot appear for a
        // moment.
        sharedCentralText->SetText("");
        if (CenterScreenPoint)
            sharedCentralText->GetGameObject().GetTransform().SetPosition(CenterScreenPoint->Position());
        sharedCentralText->SetEnabled(true);
        gameHud->Init();
        for (auto* panel : {gameHud->playerHud.Get(), gameHud->opponentHud.Get()})
            if (panel) panel->SetEnabled(false);
        guiTimer->Init();
        guiTimer->SetEnabled(true);
        for (auto* background : {winBackground.Get(), lossBackground.Get()}) {
            if (!background) continue;
            background->Init();
            background->SetEnabled(false);
        }
        if (centerSubtext) {
            centerSubtext->SetEnabled(false);
            if (auto* text = centerSubtext->Text()) text->SetFontSize(CENTER_SUBTEXT_FONT_SIZE);
        }
        if (instructionBackground) {
            if (CenterScreenPoint)
                instructionBackground->GetGameObject().GetTransform().SetPosition(
                    CenterScreenPoint->Position());
            instructionBackground->GetGameObject().SetActive(true);
            if (auto* art = instructionBackground->AnimationBehaviors.Get()) {
                art->Init();
                art->AnimateOn();
            }
        }
        waitingDots->Init();
        waitingDots->GetGameObject().GetTransform().SetLocalPosition(PlayerTimerPoint());
        waitingDots->AnimateInDots();
    }

    // Uses Settle instead of Async because a cancelled hook must not stop the match here: the
    // outcome is only logged and the step returns normally.
    Engine::Task<void> RemoveInstructions() override {
        if (gameHud->prizeAmount) gameHud->prizeAmount->SetText(PrizeText(IsSpecialEventMatch()));
        std::vector<FutureRef<>> steps;
        if (this->CurrentGameData.Data.CurrentRoundData) steps.push_back(OnRemoveInstructions());
        const bool completed = co_await PresentationTasks::Settle(Tasks::All(steps));
        if (!completed) {
            this->Logger.Warn("RemoveInstructions sequence was canceled.");
            this->Logger.Error("RemoveInstructions sequence was not completed properly.");
        }
    }

    Engine::Task<void> FinishLoadingGame() override {
        std::vector<FutureRef<>> parts;
        // The exit of the art and dots belongs to the first load only. Once loadingCompleted is
        // set, a later call has an empty list of parts and plays neither the exit nor its sounds
        // again.
        if (!this->loadingCompleted) {
            if (instructionBackground && instructionBackground->AnimationBehaviors) {
                auto exit = instructionBackground->AnimationBehaviors->AnimateOff();
                Engine::Ref<SceneGameManager> self(this);
                // The begin sound goes with the start of the exit and the music with its
                // completion, so the music does not start over the opening sound's first moment.
                // The audio is toggled before the sound is played, so that the sound already meets
                // the new setting.
                exit->OnStarted([self] {
                    if (!self) return;
                    auto sound = Quorvel::Common::SoundManager::Instance;
                    if (self->shouldUnmuteSound && sound) sound->ToggleAllAudio();
                    if (sound) sound->PlaySingle(self->SharedGameConfig->GameBeginSFX);
                });
                exit->Then([self] {
                    if (self && Quorvel::Common::SoundManager::Instance)
                        Quorvel::Common::SoundManager::Instance->PlayBackgroundMusic(self->backgroundMusic);
                });
                parts.push_back(exit);
            }
            parts.push_back(waitingDots->AnimateOutDots());
        }
        this->loadingCompleted = true;
        co_await Async(Tasks::All(parts));
    }

    Engine::Task<void> PrepareGame(bool showSecondaryPrizeBanner) override {
        // A braced list is evaluated from left to right, so the player panels are already filled
        // with names and scores when SetupCenterText and PrepareBoard are called. The three tasks
        // then run together.
        std::vector<FutureRef<>> parts{SetupGameHud(showSecondaryPrizeBanner), SetupCenterText(),
                                       PrepareBoard()};
        co_await Async(Tasks::All(parts));
    }

    FutureRef<> SetupGameHud(bool showSecondaryPrizeBanner) {
        Engine::Ref<SceneGameManager> self(this);
        // The prize amount and the options button come in HUDSetupDelay after the panels.
        auto later = Tasks::Chain(
            {[delay = SharedGameConfig->HUDSetupDelay] { return FutureRef<>(Tasks::Wait(delay)); },
             [self, showSecondaryPrizeBanner]() -> FutureRef<> {
                 if (!self) return Tasks::EmptyTween();
                 std::vector<FutureRef<>> both;
                 if (self->gameHud->prizeAmount)
                     both.push_back(self->gameHud->prizeAmount->AnimateIn(showSecondaryPrizeBanner));
                 both.push_back(self->gameHud->EnableGameOptions());
                 return Tasks::All(both);
             }});
        return Tasks::All({SetupPlayerHud(), later});
    }

    FutureRef<> SetupPlayerHud() {
        const auto& data = this->CurrentGameData.Data;
        // Missing data becomes neutral values: no user or username shows an empty name, and a side
        // without current round data shows 0. The score comes from the current round's data here,
        // while a reconnection reads the side's own Score.
        auto fill = [&](PlayerHud* panel, const auto& user, const auto& side) {
            if (!panel) return;
            panel->SetEnabled(true);
            panel->SetUsernameText(user && user->GetUsername() ? *user->GetUsername() : std::string());
            panel->SetTotalScore(data.GameStatus.WinningScore);
            panel->SetPlayerScore(side && side->CurrentRoundData ? side->CurrentRoundData->Score : 0);
        };
        fill(gameHud->playerHud.Get(), this->playerUser, data.Player);
        fill(gameHud->opponentHud.Get(), this->opponentUser, data.Opponent);
        RequestPictures();
        return Tasks::All({gameHud->playerHud->AnimateOn(), gameHud->opponentHud->AnimateOn()});
    }

    // A side whose RequiresAction is false has nothing left to submit, so its panel is shown as
    // locked in from the start. If the player must act and the opponent need not, the step holds
    // the hook and the opponent's lock only.
    Engine::Task<void> PrepareRound() override {
        if (gameHud->gameOptions) gameHud->gameOptions->SetEnabled();
        sharedCentralText->SetText("");
        // Must be lowered for each round: PlaceWaitingInstructions returns at once while it is
        // set, so the waiting display would otherwise not be built again.
        this->IsWaiting = false;
        const auto& data = this->CurrentGameData.Data;
        std::vector<FutureRef<>> step{OnPrepareRound()};
        if (data.Player && !data.Player->RequiresAction)
            step.push_back(gameHud->playerHud->LockedInAnimateIn());
        if (data.Opponent && !data.Opponent->RequiresAction)
            step.push_back(gameHud->opponentHud->LockedInAnimateIn());
        co_await Async(Tasks::All(step));
    }

    void SetRoundText() override {
        // An absent timer becomes -1 and counts like 0, giving the quick text. From 1 upwards the
        // normal text is used.
        const int mainTimer = this->CurrentGameData.Data.GameStatus.MainTimer.value_or(-1);
        guiTimer->SetInstructions(mainTimer >= 1 ? NormalActionText() : QuickActionText());
        SetRoundTimers();
    }

    // The round's countdown as the server counts it: the record's timers are
    // what was left when it was read, so the time since then is gone too, and
    // input closes when the server's time for the round ends.
    void SetRoundTimers() {
        const auto& status = this->CurrentGameData.Data.GameStatus;
        int mainTimer = status.MainTimer.value_or(-1);
        // A match that is not live gets no alert time at all (0), whereas a live record without an
        // alert value passes -1 on. The subtraction below skips both, since it touches only values
        // above 0.
        int alert = status.IsLive ? status.AlertTimer.value_or(-1) : 0;
        const double sinceRead = Engine::Time::RealtimeSinceStartup() - this->recordReceivedAt;
        // Seconds become milliseconds. The cap of 86400000, one day, is applied while the value is
        // still a double, so even a very old record cannot overflow the cast to int, and a
        // negative difference counts as no time gone.
        int gone = sinceRead > 0 ? static_cast<int>(std::min(sinceRead * 1000.0, 86400000.0)) : 0;
        // Elapsed time eats the main timer first and only the remainder reaches the alert. With
        // 10000 main, 5000 alert and 12 seconds gone, main drops to 0, 2000 is left over and the
        // alert becomes 3000. The min calls keep both from falling below 0.
        if (mainTimer > 0) {
            const int fromMain = std::min(gone, mainTimer);
            mainTimer -= fromMain;
            gone -= fromMain;
        }
        if (alert > 0) alert -= std::min(gone, alert);
        // The record's null marker is replaced by 0 so that it is never handed to the timer as a
        // length. The total is passed on undiminished, because elapsed time is taken only from the
        // two running parts.
        const int total =
            status.PossibleTimer == Quorvel::Common::Networking::NWNulls::INT ? 0 : status.PossibleTimer;
        guiTimer->SetTimerValues(total, mainTimer, alert);
    }

    Engine::Task<void> BeginRound() override {
        auto time = Quorvel::Common::Services::ServiceLocator::Get<Quorvel::Common::Services::ITimeService>();
        // The service's clock is preferred; the system's UTC time is used only when no time
        // service is registered.
        roundStartedUtc = time ? time->UTCNow() : Engine::DateTime::UtcNow();
        const auto& player = this->CurrentGameData.Data.Player;
        FutureRef<> first = Tasks::EmptyTween();
        // The timer comes in only if the player has a move to make. Otherwise the first part stays
        // an empty task and the step lasts as long as the hook.
        if (player && player->RequiresAction) {
            guiTimer->ToggleTimerBar(this->IsShortTimerMatch());
            guiTimer->PauseTimer(false);
            first = guiTimer->AnimateOn();
            Engine::Ref<SceneGameManager> self(this);
            Engine::Ref<GuiTimer> timer = guiTimer;
            const auto point = PlayerTimerPoint();
            // Runs when the entrance starts, not when it is requested. The remaining time is
            // worked out again just before BeginTimer, so any wait between the two is deducted and
            // does not give the player extra time.
            auto start = [self, timer, point] {
                if (!timer) return;
                timer->GetGameObject().GetTransform().SetLocalPosition(point);
                // It counts from now what the server has left of the round.
                if (self) self->SetRoundTimers();
                timer->BeginTimer();
            };
            // A timer that is already up may return a finished task. Its start is handled directly
            // here, so the countdown does not depend on a start callback from a task that is over.
            if (first->IsComplete()) {
                start();  // already on screen: it starts counting now
            } else {
                first->OnStarted(start);
            }
        }
        std::vector<FutureRef<>> parts{first, OnBeginRound()};
        co_await Async(Tasks::All(parts));
    }

    Engine::Task<void> OnInteraction() override {
        if (optionsPopupPanel) AnimateOptionsOut();
        // Lowered before the first co_await, so the flag is already down while the hook's
        // animation plays. The panel's exit above is started but not waited for.
        this->CanInteract = false;
        guiTimer->PauseTimer(true);
        guiTimer->SetInstructions(SUBMITTING_TEXT);
        if (auto sound = Quorvel::Common::SoundManager::Instance) {
            // The running effects are stopped before the press sound is played; in the reverse
            // order the press sound would be stopped as well.
            sound->KillAllSingleSFX();
            sound->PlaySingle(SharedGameConfig->ButtonPressedSFX);
        }
        if (this->InteractionHandler) co_await Async(OnSubmitInteraction(*this->InteractionHandler));
    }

    // The answer's post; once the server has taken it, the timer leaves. A
    // failure or cut of that exit leaves the result as it is: the answer is
    // in, so a retry must not post it again.
    Engine::Task<DataResponseType> SubmitInteraction() override {
        const DataResponseType result = co_await Base::SubmitInteraction();
        // Any other result leaves the timer on screen and goes straight back to the caller. After
        // Ok the result can be held back by at most about TIMER_EXIT_LIMIT_SECONDS, since Settle
        // gives up then.
        if (result == DataResponseType::Ok) {
            try {
                const bool left =
                    co_await PresentationTasks::Settle(guiTimer->AnimateOff(), TIMER_EXIT_LIMIT_SECONDS);
                if (!left) this->Logger.Warn("The timer's exit after the answer did not finish.");
            } catch (const Engine::OperationCanceledException&) {
                throw;
            } catch (const std::exception& e) {
                this->Logger.Warn("The timer's exit after the answer failed: {0}", e);
            }
        }
        co_return result;
    }

    Engine::Task<void> EndRound(bool showOptionsPanel) override {
        this->CanInteract = false;
        guiTimer->PauseTimer(false);
        // Not awaited: the panel comes in while OnEndRound plays. The base's end of round, in
        // contrast, waits until that hook has finished.
        if (showOptionsPanel) AnimateOptionsIn();
        co_await Async(OnEndRound());
        co_await Base::EndRound(showOptionsPanel);
    }

    Engine::Task<void> PlaceWaitingInstructions(bool showWaitingDots) override {
        // A repeated call during the same wait does nothing, so the lock and timer animations are
        // not played twice. PrepareRound and SetReconnectContinueGame lower the flag again.
        if (this->IsWaiting) co_return;
        co_await Base::PlaceWaitingInstructions(showWaitingDots);
        auto sequence = Tasks::Sequence();
        sequence->Append(Tasks::All({gameHud->playerHud->LockedInAnimateIn(), guiTimer->AnimateOff()}));
        if (!showWaitingDots) sequence->Insert(OnPlaceWaitingInstructions());
        if (showWaitingDots) {
            Engine::Ref<SceneGameManager> self(this);
            // The same timer leaves in the step before, so its entrance is requested inside a
            // chained function. Calling AnimateOn directly here would request it while the
            // sequence is still being built, before that exit has played.
            auto timerOn = Tasks::Chain(
                {[]() -> FutureRef<> { return Tasks::EmptyTween(); },
                 [self]() -> FutureRef<> {
                     if (!self) return Tasks::EmptyTween();
                     auto on = self->guiTimer->AnimateOn();
                     auto place = [self] {
                         if (!self) return;
                         // The timer is moved in local space first, then its resulting world
                         // position is given to the dots. Reading it back in this order puts both
                         // at the same spot even if they have different parents.
                         auto& t = self->guiTimer->GetGameObject().GetTransform();
                         t.SetLocalPosition(self->GetWaitingInstructionsPosition());
                         self->waitingDots->GetGameObject().GetTransform().SetPosition(t.Position());
                         self->guiTimer->ToggleTimerBar(false);
                         self->guiTimer->SetInstructions(self->GetWaitingInstructionsText());
                     };
                     if (on->IsComplete()) {
                         place();
                     } else {
                         on->OnStarted(place);
                     }
                     return on;
                 }});
            sequence->Append(
                Tasks::All({timerOn, waitingDots->AnimateInDots(), OnPlaceWaitingInstructions()}));
        }
        co_await Async(sequence);
    }

    Engine::Task<bool> ResolveRound() override {
        const auto& data = this->CurrentGameData.Data;
        const bool isGameOver = data.GameStatus.IsGameOver;
        // A side counts as having submitted only if its previous round data exists and carries an
        // interaction; a missing side or missing round data counts as no submission.
        auto submitted = [](const auto& side) {
            return side && side->PreviousRoundData && side->PreviousRoundData->Interaction;
        };
        if (gameHud->scrim) gameHud->scrim->GetGameObject().SetActive(false);
        std::vector<FutureRef<>> first{OnPreResolveRound(), gameHud->playerHud->LockedInAnimateIn(),
                                       gameHud->opponentHud->LockedInAnimateIn()};
        if (optionsPopupPanel) first.push_back(optionsPopupPanel->AnimateOut());
        // The timer and dots are sent away only for a live match. Otherwise they are left out of
        // the step.
        if (data.GameStatus.IsLive) {
            first.push_back(guiTimer->AnimateOff());
            first.push_back(waitingDots->AnimateOutDots());
        }
        // This path returns before the banner's task is created, so neither the locked text nor
        // OnResolveRound appears. It returns true, the same answer that an ordinary last round
        // gives through IsGameOver.
        if (GameManagerCalls::GameEndedFromNonsubmission(isGameOver, submitted(data.Player),
                                                         submitted(data.Opponent))) {
            first.push_back(OnGameEndedFromNonSubmission());
            co_await Async(Tasks::All(first));
            co_return true;
        }
        auto banner = sharedCentralText->AnimateOn();
        Engine::Ref<SceneGameManager> self(this);
        banner->OnStarted([self] {
            if (!self) return;
            // When an earlier round is being replayed, the banner stays empty and silent once. The
            // flag is cleared here, so the next round resolved shows the locked text and plays its
            // sound.
            if (self->showingPreviousRound) {
                self->showingPreviousRound = false;
                self->sharedCentralText->SetText("");
                return;
            }
            self->sharedCentralText->SetText(self->ChoicesLockedText());
            // The scene's own sound wins; the shared configuration's is used when the loader
            // supplied none.
            if (auto sound = Quorvel::Common::SoundManager::Instance)
                sound->PlaySingle(self->lockedAndLoadedSFX ? self->lockedAndLoadedSFX
                                                           : self->SharedGameConfig->ChoicesLockedSFX);
        });
        first.push_back(banner);
        auto sequence = Tasks::Sequence();
        sequence->Append(Tasks::All(first));
        // Starts together with the banner's exit, so ResolveDelay is counted from the end of the
        // first step. The hook is called only after that delay, and the sequence ends when the
        // slower of the two has finished.
        auto resolve = Tasks::Chain(
            {[delay = SharedGameConfig->ResolveDelay] { return FutureRef<>(Tasks::Wait(delay)); },
             [self]() -> FutureRef<> { return self ? self->OnResolveRound() : Tasks::EmptyTween(); }});
        sequence->Append(
            Tasks::All({sharedCentralText->AnimateOff(SharedGameConfig->TimeToShowCenterText), resolve}));
        co_await Async(sequence);
        // The lock marks are released only after the whole sequence, so they stay up while the
        // round resolves. Their exits are not waited for.
        gameHud->playerHud->LockedInAnimateOut();
        gameHud->opponentHud->LockedInAnimateOut();
        co_return this->CurrentGameData.Data.GameStatus.IsGameOver;
    }

    Engine::Task<void> WinnerFound() override {
        const auto& data = this->CurrentGameData.Data;
        // A failure to show the scores is only logged, because the result banner and the end of
        // the match must still follow.
        try {
            gameHud->playerHud->SetPlayerScore(data.Player ? data.Player->Score : 0);
            gameHud->opponentHud->SetPlayerScore(data.Opponent ? data.Opponent->Score : 0);
        } catch (const std::exception& e) {
            this->Logger.Warn("Could not show the final scores: {0}", e);
        }
        if (optionsPopupPanel) optionsPopupPanel->AnimateOut();
        if (gameHud->scrim) gameHud->scrim->GetGameObject().SetActive(false);
        sharedCentralText->GetGameObject().GetTransform().SetPosition(GameOverTextPosition());
        const auto& status = data.GameStatus;
        // The banner's text is written into the manager's own buffer, which
        // keeps its room from one match to the next, and the sound is named
        // through the shared configuration: the frame that ends the match
        // copies neither.
        std::string& text = gameOverText;
        text.clear();
        // A pointer to a member names the clip without copying it. Each of the three branches
        // below sets it, so it is not null when the callback reads through it.
        GameManagerSO::Clip GameManagerSO::*sound = nullptr;
        // Stays null for a tie, which has no background of its own; the result part is then an
        // empty task and only the banner and the hook take up time.
        Engine::Ref<Quorvel::Common::Components::SimpleAnimationBehaviors> background;
        // Writes into the buffer before it returns, so the view of the local username is not used
        // after that name is gone.
        auto formatLoser = [&text, this](const auto& user) {
            const std::optional<std::string> username = user ? user->GetUsername() : std::nullopt;
            fmt::format_to(std::back_inserter(text), fmt::runtime(PlayerIsLoserText()),
                           username ? std::string_view(*username) : std::string_view());
        };
        // A match that ended with neither side's move has no winner: it is
        // shown as the tie it amounts to, never as the opponent's win.
        const bool nobodyWon =
            !status.IsWinner &&
            ParseEndGameStatus(status.WinStatus ? std::string_view(*status.WinStatus) : std::string_view()) ==
                EndGameStatus::NoPlayerSubmission;
        if (status.IsTie || nobodyWon) {
            text.append(TieGameText());
            sound = &GameManagerSO::GameTieSFX;
        } else if (status.IsWinner) {
            // "YOU WON!" fits only when the viewer is the player. If the match is shown from
            // outside, the player's win is written with the player's name, in the same pattern as
            // an opponent's win.
            if (this->IsShowingAsFirstPerson()) {
                text.append(PlayerIsWinnerText());
            } else {
                formatLoser(this->playerUser);
            }
            background = winBackground;
            sound = &GameManagerSO::GameWinSFX;
        } else {
            formatLoser(this->opponentUser);
            background = lossBackground;
            sound = &GameManagerSO::GameLostSFX;
        }
        auto banner = sharedCentralText->AnimateOn();
        Engine::Ref<CentralText> central = sharedCentralText;
        Engine::Ref<SceneGameManager> self(this);
        // The text is set when the banner starts, from the member buffer reached through self. The
        // local reference to that buffer is not captured, as it would be unusable once the manager
        // is gone.
        banner->OnStarted([central, self] {
            if (central && self) central->SetText(self->gameOverText);
        });
        FutureRef<> result = Tasks::EmptyTween();
        if (background) {
            background->SetEnabled(true);
            result = background->AnimateOn();
        }
        // Holds its own share of the configuration, so the clip stays readable even if the manager
        // is destroyed before the task starts.
        result->OnStarted([config = SharedGameConfig, sound] {
            if (auto s = Quorvel::Common::SoundManager::Instance) s->PlaySingle((*config).*sound);
        });
        co_await Async(Tasks::All({banner, result, OnGameOver()}));
        // The hold is counted from the end of the animations, so a longer OnGameOver delays the
        // end without shortening the time the result stays up.
        co_await Engine::DelaySeconds(SharedGameConfig->TimeToHoldEndGame);
    }

    Engine::Task<void> SetupPreviousRound() override {
        co_await Base::SetupPreviousRound();
        const auto& data = this->CurrentGameData.Data;
        // The panels show the scores as they stood in the previous round, with 0 for a side that
        // has none, so that resolving the replayed round does not begin from its outcome.
        auto previous = [](const auto& side) {
            return side && side->PreviousRoundData ? side->PreviousRoundData->Score : 0;
        };
        gameHud->SetPlayerScores(previous(data.Player), previous(data.Opponent));
        std::vector<FutureRef<>> group{gameHud->playerHud->LockedInAnimateIn(),
                                       gameHud->opponentHud->LockedInAnimateIn()};
        if (optionsPopupPanel) group.push_back(AnimateOptionsIn());
        group.push_back(OnSetupPreviousRound());
        co_await Async(Tasks::All(group));
    }

    void SetOptionPanel(std::string messageText, std::string buttonText,
                        std::function<void()> onButtonClicked, bool showOpponentTimer) override {
        Base::SetOptionPanel(messageText, buttonText, onButtonClicked, showOpponentTimer);
        // Without a panel there is no button to press, so the callback runs at once; a caller
        // waiting for that press would otherwise get no answer.
        if (!optionsPopupPanel) {
            if (onButtonClicked) onButtonClicked();
            return;
        }
        optionsPopupPanel->GetGameObject().GetTransform().SetLocalPosition(PlayerTimerPoint());
        optionsPopupPanel->SetMessageTopText(messageText);
        optionsPopupPanel->SetButtonText(buttonText);
        Engine::Ref<SceneGameManager> self(this);
        // The engine's own handler runs the callback and ends its selection.
        optionsPopupPanel->SetButtonHandler([self] {
            if (self) self->PressOptionPanelButton();
        });
        const int mainTimer = this->CurrentGameData.Data.GameStatus.MainTimer.value_or(0);
        // The deadline is the round's start plus the record's main timer: a start at 12:00:00 and
        // 30000 milliseconds give 12:00:30. Without a positive timer the bottom text is not
        // touched.
        if (showOpponentTimer && mainTimer > 0) {
            const auto until = roundStartedUtc + Engine::TimeSpan::FromMilliseconds(mainTimer);
            optionsPopupPanel->SetMessageBottomText(OPPONENT_TIMER_TEXT, until);
        }
    }
    Engine::Task<void> AnimateOptionsPaneIn() override { co_await Async(AnimateOptionsIn()); }
    Engine::Task<void> AnimateOptionsPanelOut() override { co_await Async(AnimateOptionsOut()); }

    double TimeToHoldEndGameSeconds() const override { return SharedGameConfig->TimeToHoldEndGame; }

    // The round's countdown stops with play; the reconnection starts a new one.
    void PausePlay() override {
        Base::PausePlay();
        if (guiTimer) guiTimer->PauseTimer(false);
    }

    // The exit is awaited through Settle, so a timer animation that is cut or hangs delays the
    // reconnected match by the limit at most.
    Engine::Task<void> Reconnected() override {
        co_await Base::Reconnected();
        co_await PresentationTasks::Settle(guiTimer->AnimateOff(), TIMER_EXIT_LIMIT_SECONDS);
    }

    Engine::Task<void> SetReconnectContinueGame() override {
        const auto& data = this->CurrentGameData.Data;
        // Sets a floor for the step: the group cannot finish before MinReconnectTime, however
        // quickly the widgets are restored.
        std::vector<FutureRef<>> step{Tasks::Wait(SharedGameConfig->MinReconnectTime)};
        this->IsWaiting = false;
        this->CanInteract = false;
        if (auto* prize = gameHud->prizeAmount.Get()) {
            prize->AnimateIn(false);
            prize->SetText(PrizeText(IsSpecialEventMatch()));
        }
        if (gameHud->gameOptions) {
            gameHud->gameOptions->GetGameObject().SetActive(true);
            gameHud->gameOptions->SetEnabled();
        }
        // Reconnect receives name, winning score and score in one call, in place of the separate
        // setters and entrance used by SetupPlayerHud. The score is the side's own Score, or 0
        // without a side.
        auto snap = [&](PlayerHud* panel, const auto& user, const auto& side) {
            if (!panel) return;
            panel->SetEnabled(true);
            panel->Reconnect(user && user->GetUsername() ? *user->GetUsername() : std::string(),
                             data.GameStatus.WinningScore, side ? side->Score : 0);
        };
        snap(gameHud->playerHud.Get(), this->playerUser, data.Player);
        snap(gameHud->opponentHud.Get(), this->opponentUser, data.Opponent);
        RequestPictures();
        for (auto* b : {winBackground.Get(), lossBackground.Get()}) {
            if (!b) continue;
            b->Reconnect();
            // Zero width and height keep the background from being seen after its reset, while its
            // object can remain active.
            b->GetGameObject().GetTransform().SetLocalScale({0, 0, 1});
        }
        if (instructionBackground && instructionBackground->AnimationBehaviors) {
            instructionBackground->AnimationBehaviors->Reconnect();
            instructionBackground->GetGameObject().SetActive(false);
        }
        guiTimer->SetEnabled(true);
        Engine::Ref<GuiTimer> timer = guiTimer;
        auto off = guiTimer->AnimateOff();
        // The timer is reset only after its exit has completed; doing it here directly would reset
        // it while that animation is still to play.
        off->Then([timer] {
            if (timer) timer->Reconnect();
        });
        step.push_back(off);
        waitingDots->SetEnabled(true);
        waitingDots->Reconnect();
        if (centerSubtext) {
            centerSubtext->SetEnabled(false);
            centerSubtext->Reconnect();
        }
        sharedCentralText->SetEnabled(true);
        sharedCentralText->Reconnect();
        step.push_back(OnSetReconnectContinueGame());
        co_await Async(Tasks::All(step));
        if (auto sound = Quorvel::Common::SoundManager::Instance) {
            sound->TurnOnAllAudio();
            // Music that is already the right track is left running, so a reconnection does not
            // restart it from the beginning.
            if (sound->MusicClip() != backgroundMusic) sound->PlayBackgroundMusic(backgroundMusic);
        }
        // Comes last, so the base continues the match only after the widgets are restored and the
        // minimum time has passed.
        co_await Base::SetReconnectContinueGame();
    }

protected:
    FutureRef<> AnimateOptionsIn() {
        if (!optionsPopupPanel) return Tasks::EmptyTween();
        auto in = optionsPopupPanel->AnimateIn();
        Engine::Ref<GameHud> hud = gameHud;
        // The scrim appears as the panel starts to enter, and AnimateOptionsOut hides it only once
        // the panel has left, so it covers the whole time the panel is visible. A finished
        // entrance is handled directly, as in BeginRound.
        auto showScrim = [hud] {
            if (hud) hud->EnableScrim();
        };
        if (in->IsComplete()) {
            showScrim();
        } else {
            in->OnStarted(showScrim);
        }
        return in;
    }
    FutureRef<> AnimateOptionsOut() {
        // An empty task instead of null lets callers put the result in a group or await it without
        // a test.
        if (!optionsPopupPanel) return Tasks::EmptyTween();
        auto out = optionsPopupPanel->AnimateOut();
        Engine::Ref<GameHud> hud = gameHud;
        out->Then([hud] {
            if (hud && hud->scrim) hud->scrim->GetGameObject().SetActive(false);
        });
        return out;
    }
    // The prize reads as an event's (no money) for a match of an ad-hoc event,
    // or, without one, for a match of a tournament style (a replay from the
    // recent games knows only its style).
    static bool IsSpecialEventMatch() {
        const auto& active = Quorvel::Common::StateData::ActiveGameData;
        // With no active game data the prize is treated as ordinary. An ad-hoc event id that is
        // present but empty does not count as an event, and the style then decides.
        if (!active) return false;
        if (active->AdhocSpecialEventId && !active->AdhocSpecialEventId->empty()) return true;
        return Quorvel::Common::Services::SpecialEventsService::IsSpecialEvent(active->GameStyle);
    }
    std::string PrizeText(bool isSpecialEvent) const {
        auto currency =
            Quorvel::Common::Services::ServiceLocator::Get<Quorvel::Common::Services::CurrencyService>();
        // The prize is twice the level's value, so 500 gives 1000. Without a currency service the
        // bare number is shown, with no symbol and no event form.
        const std::int64_t prize = 2 * this->CurrentGameData.LevelValue;
        return currency ? currency->ToLocalizedDefault(prize, isSpecialEvent) : std::to_string(prize);
    }
    // Each panel's avatar asks for its user's picture (not waited for).
    void RequestPictures() {
        // A missing panel is skipped by itself, so the other side's picture is still requested.
        if (auto* panel = gameHud->playerHud.Get()) HudAvatar::RequestPicture(*panel, this->playerUser.get());
        if (auto* panel = gameHud->opponentHud.Get())
            HudAvatar::RequestPicture(*panel, this->opponentUser.get());
    }
    // Turns a task into something a coroutine can await. Unlike Settle it is given no time limit,
    // so steps that must not be held up by an animation use Settle instead.
    static auto Async(FutureRef<> f) { return Quorvel::Common::Sequencing::Extensions::Async::Async(f); }

private:
    Engine::Ref<GameLoader> gameLoader;
};

}  // namespace Quorvel::Games::Common
