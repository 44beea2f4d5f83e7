/*
 * Drives a match in which both sides spend water to send a monkey up a tree, turning each game
 * record into ordered animations on the board. SetReferences and OnBeginGame gather and prepare
 * the pieces, OnPrepareRound moves the prizes and refills the meters, OnBeginRound opens the input
 * and OnResolveRound plays the outcome. The hooks return futures that describe the work, and
 * callbacks inside them change state when their step is reached. Current round data feeds the
 * round being played, previous round data the one being resolved or replayed.
 * OnSetReconnectContinueGame skips the animations and sets the board directly.
 */
#include "src/Games/Jabberlow/Game/ShootingGalleryManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "src/Games/Jabberlow/Game/ShootingGalleryArt.h"
#include "src/Shared/Sequencing/SequenceTask.h"
#include "src/Shared/Sequencing/WaitTask.h"

namespace Quorvel::Games::ShootingGallery {

using ::Quorvel::Games::Common::GameLoader;
namespace Net = ::Quorvel::Common::Networking;

void ShootingGalleryManager::Register() {
    ShootingGalleryArt::Register();
    GameLoader::RegisterManagerOf<ShootingGalleryManager>(
        ::Quorvel::Games::Common::GameTypes::ShootingGalleryGame);
}

// The + in the format forces a sign. Gains of 3 and 3 give "+3 water" for both players, while 2
// and 0 give "+2 water for you" and "+0 water for your opponent".
std::string ShootingGalleryManager::RechargeText(int playerGain, int opponentGain) {
    if (playerGain == opponentGain) return fmt::format("{:+} water\nfor both players", playerGain);
    return fmt::format("{:+} water for you\n{:+} water for your opponent", playerGain, opponentGain);
}

void ShootingGalleryManager::SetReferences(GameLoader& gameLoader) {
    Logger = ::Quorvel::Common::Utils::Logger(std::string("Quorvel.Games.ShootingGallery"));
    SceneGameManager::SetReferences(gameLoader);
    auto side = [&](const char* name, Engine::Ref<WaterCannon>& cannon, Engine::Ref<WaterMeter>& meter,
                    Engine::Ref<WaterTarget>& target) {
        // A missing asset leaves the three references null instead of failing here. The check at
        // the end of the method then reports any gap in the board at once.
        if (auto* elements = gameLoader.GetGameAssetInstance<CannonElements>(name)) {
            cannon = elements->WaterCannon;
            meter = elements->WaterMeter;
            target = elements->WaterTarget;
        }
    };
    side("OpponentElements", opponentWaterCannon, opponentWaterMeter, opponentWaterTarget);
    side("PlayerElements", playerWaterCannon, playerWaterMeter, playerWaterTarget);
    centerText = gameLoader.GetGameAssetInstance<CentralText>("CentralText");
    waterSelectionButton = gameLoader.GetGameAssetInstance<GameButton>("FireButton");
    opponentMonkey = gameLoader.GetGameAssetInstance<Monkey>("OpponentMonkey");
    playerMonkey = gameLoader.GetGameAssetInstance<Monkey>("PlayerMonkey");
    prizeManager = gameLoader.GetGameAssetInstance<PrizeManager>("PrizeManager");
    flourishOne = gameLoader.GetGameAssetInstance<FlourishCreator>("RayBurst1");
    flourishTwo = gameLoader.GetGameAssetInstance<FlourishCreator>("RayBurst2");
    sunrays = gameLoader.GetGameAssetInstance<::Quorvel::Games::Common::Sunrays>("SunRays");
    // Sounds are not part of the final check, so the game also runs without them.
    chargingWaterMeterSFX = gameLoader.GetPlainAsset("ChargeWaterSfx");
    revealWaterMeterSFX = gameLoader.GetPlainAsset("RevealWaterSfx");
    conveyorBeltSFX = gameLoader.GetPlainAsset("ConveyorBeltSfx");
    monkeyGetsTopSFX = gameLoader.GetPlainAsset("MonkeySummitSfx");
    monkeyClimbDownSFX = gameLoader.GetPlainAsset("MonkeyClimbDownSfx");
    monkeyGivesUpSFX = gameLoader.GetPlainAsset("MonkeyGiveUpSfx");
    monkeyStartClimbSFX = gameLoader.GetPlainAsset("MonkeyStartClimbSfx");
    monkeyEndGameCelebrationSFX = gameLoader.GetPlainAsset("MonkeyWinCelebrationSfx");
    mysteryTokenRevealSFX = gameLoader.GetPlainAsset("MysteryTokenRevealSfx");
    // Later methods use these pieces without testing them, so a board with one of them absent must
    // stop here.
    if (!playerWaterMeter || !opponentWaterMeter || !playerWaterCannon || !opponentWaterCannon ||
        !playerWaterTarget || !opponentWaterTarget || !centerText || !waterSelectionButton || !playerMonkey ||
        !opponentMonkey || !prizeManager || !flourishOne || !flourishTwo || !sunrays)
        throw std::runtime_error("The shooting gallery lacks a piece of its board.");
}

void ShootingGalleryManager::PlaySound(const std::optional<std::string>& clip) const {
    // Without a sound manager the call does nothing, so callers need not check for one.
    if (auto sound = ::Quorvel::Common::SoundManager::Instance) sound->PlaySingle(clip);
}

// Returns -1 when any link on the way to the number is absent. Zero cannot serve for this, as an
// empty tank is a real amount, so callers test for -1 or for >= 0 before they use the result.
int ShootingGalleryManager::WaterOf(const std::shared_ptr<Side>& side, bool previous) {
    if (!side) return -1;
    const auto& round = previous ? side->PreviousRoundData : side->CurrentRoundData;
    return round && round->PlayerState ? round->PlayerState->Water : -1;
}

// Follows the same -1 convention as WaterOf. Here -1 means that no choice is recorded, whereas 0
// is a choice of no water.
int ShootingGalleryManager::ValueOf(const std::shared_ptr<Side>& side, bool previous) {
    if (!side) return -1;
    const auto& round = previous ? side->PreviousRoundData : side->CurrentRoundData;
    return round && round->Interaction ? round->Interaction->Value : -1;
}

Quorvel::List<ShootingGalleryPrizeData> ShootingGalleryManager::LaidOut(const ShootingGalleryGameState& state,
                                                                        int roundNumber) {
    Quorvel::List<ShootingGalleryPrizeData> out = Quorvel::List<ShootingGalleryPrizeData>::Empty();
    if (state.NextPrizes.IsNull()) return out;
    // After round 1 the list still starts with the prizes the row is about to move past. With
    // entries A, B, C, D and a progression of 1, round 1 lays out all four and later rounds B, C,
    // D. A negative progression counts as 0, and one beyond the list gives an empty result.
    const std::size_t from =
        roundNumber == 1 ? 0 : static_cast<std::size_t>(std::max(0, state.AutoProgression));
    for (std::size_t i = from; i < state.NextPrizes.Count(); ++i) out.Add(state.NextPrizes[i]);
    return out;
}

std::optional<std::string> ShootingGalleryManager::MalformedReason(const Record& record) const {
    // The base class has the first say, and its reason is passed on unchanged. The round state is
    // tested here because OnRemoveInstructions reads through CurrentRoundData without a check of
    // its own.
    if (auto reason = SceneGameManager::MalformedReason(record)) return reason;
    const auto& round = record.Data.CurrentRoundData;
    if (!round || !round->GameState) return std::string("the record has no round state");
    return std::nullopt;
}

void ShootingGalleryManager::OnBeginGame() {
    centerText->SetEnabled(false);
    // The pool has to exist before any layout. The board then stays hidden until
    // OnRemoveInstructions fills it.
    prizeManager->Init();
    prizeManager->SetEnabled(false);
    Engine::Ref<ShootingGalleryManager> self(this);
    waterSelectionButton->Init(false, [self](GameButton& pressed) {
        if (!self) return;
        // The marker freezes with the tap itself, not when the round's input loop next looks.
        if (self->CanInteract) self->playerWaterMeter->StopWaterFluctuation();
        // The freeze has to come before this call. GetSpecificInteractionValue and
        // OnSubmitInteraction both read the marker, and one still moving could give them two
        // different amounts.
        self->HandleInteraction(pressed);
    });
    sunrays->Init();
    sunrays->SetEnabled(false);
    playerWaterMeter->Init();
    opponentWaterMeter->Init();
    // Each cannon is given the position of its own side's target, so the targets must already
    // stand in their final place.
    playerWaterCannon->Init(playerWaterTarget->GetGameObject().GetTransform().Position());
    opponentWaterCannon->Init(opponentWaterTarget->GetGameObject().GetTransform().Position());
    playerWaterTarget->Init();
    opponentWaterTarget->Init();
    for (auto* monkey : {playerMonkey.Get(), opponentMonkey.Get()}) {
        monkey->Init();
        monkey->SetEnabled(false);
    }
}

ShootingGalleryManager::FutureRef<> ShootingGalleryManager::OnRemoveInstructions() {
    const auto& data = CurrentGameData.Data;
    const auto& state = data.CurrentRoundData->GameState;
    const int autoProgression = state ? state->AutoProgression : 1;
    const int maxWater = state ? state->MaxWater : Net::NWNulls::INT;
    const int playerWater = WaterOf(data.Player, false);
    const int opponentWater = WaterOf(data.Opponent, false);
    // When the previous round is to be replayed, the board must first show that round's prizes.
    // The current ones follow later, in OnPrepareRound.
    const auto& shown = ShouldReplayPreviousRound() && data.PreviousRoundData ? data.PreviousRoundData
                                                                              : data.CurrentRoundData;
    prizeManager->SetEnabled(true);
    // The distance is set before the layout because SetTargetNextPositions uses it to work out how
    // many stacks fit and from which column each one enters.
    prizeManager->SetMoveDistance(autoProgression);
    if (shown && shown->GameState)
        prizeManager->SetTargetNextPositions(LaidOut(*shown->GameState, shown->RoundNumber));
    // A missing (or unusable) maximum keeps the meters' own scale.
    if (maxWater > 0) {
        playerWaterMeter->SetMaxWaterLevel(maxWater);
        opponentWaterMeter->SetMaxWaterLevel(maxWater);
    }
    // Levels come after the maximum so that they are set against the right scale. An unknown
    // amount leaves the meter as it is.
    if (playerWater != -1) playerWaterMeter->SetWaterLevel(playerWater);
    if (opponentWater != -1) opponentWaterMeter->SetWaterLevel(opponentWater);
    return Tasks::EmptyTween();
}

ShootingGalleryManager::FutureRef<> ShootingGalleryManager::SetupCenterText() {
    centerText->SetEnabled(true);
    centerText->SetText(START_TEXT);
    auto on = centerText->AnimateOn();
    Engine::Ref<CentralText> banner = centerText;
    // The text is set again when the animation starts, so anything written to the banner in
    // between does not show.
    on->OnStarted([banner] {
        if (banner) banner->SetText(START_TEXT);
    });
    return on;
}

ShootingGalleryManager::FutureRef<> ShootingGalleryManager::PrepareBoard() {
    playerMonkey->SetEnabled(true);
    opponentMonkey->SetEnabled(true);
    flourishOne->SetEnabled(true);
    flourishTwo->SetEnabled(true);
    auto sequence = Tasks::Sequence();
    // Both monkeys walk on while the start text leaves, so the step lasts as long as the slowest
    // of the three.
    sequence->Append(Tasks::All({playerMonkey->MoveMonkeyOnScreen(), opponentMonkey->MoveMonkeyOnScreen(),
                                 centerText->AnimateOff(SharedGameConfig->TimeToShowCenterText)}));
    return sequence;
}

ShootingGalleryManager::FutureRef<> ShootingGalleryManager::OnSetupPreviousRound() {
    const auto& data = CurrentGameData.Data;
    // The replay reads previous round values throughout, since the current ones already belong to
    // the round that comes after it.
    const int playerWater = WaterOf(data.Player, true);
    const int opponentWater = WaterOf(data.Opponent, true);
    const int chosen = ValueOf(data.Player, true);
    const auto& previous = data.PreviousRoundData;
    const int autoProgression =
        previous && previous->GameState ? previous->GameState->AutoProgression : prizeManager->moveDistance;
    Engine::Ref<ShootingGalleryManager> self(this);
    auto sequence = Tasks::Sequence();
    std::vector<FutureRef<>> first{prizeManager->MovePrizesOver(autoProgression)};
    // A meter joins the step only if its amount is known and differs from what it shows, so an
    // unchanged meter does not play an empty movement.
    if (playerWater >= 0 && playerWater != playerWaterMeter->currentWater)
        first.push_back(playerWaterMeter->ShowWaterMeterMovement(playerWater, rechargeWaterTime));
    if (opponentWater >= 0 && opponentWater != opponentWaterMeter->currentWater)
        first.push_back(opponentWaterMeter->ShowWaterMeterMovement(opponentWater, rechargeWaterTime));
    sequence->Append(Tasks::All(std::move(first)));
    if (prizeManager->MysteryValueOnDeck()) {
        auto& t = flourishOne->GetGameObject().GetTransform();
        t.SetPosition(prizeManager->MysteryFlourishPosition());
        t.SetLocalScale(flouishSizeShowMystery);
        auto flourish = flourishOne->Flourish();
        // Here the value appears once the flourish has ended, whereas OnPrepareRound reveals it as
        // the flourish starts.
        flourish->Then([self] {
            if (self) self->prizeManager->RevealMysteryValues();
        });
        sequence->Append(flourish);
    }
    auto drop = prizeManager->DropTopPrize();
    // The levels are set outright after the drop, so the meters end on the recorded amounts
    // whatever the movement before them did.
    drop->Then([self, playerWater, opponentWater] {
        if (!self) return;
        if (playerWater >= 0) self->playerWaterMeter->SetWaterLevel(playerWater);
        if (opponentWater >= 0) self->opponentWaterMeter->SetWaterLevel(opponentWater);
    });
    sequence->Append(drop);
    // Last, the marker goes to the amount the player chose in that round. With no recorded choice
    // the selection is left alone.
    sequence->Then([self, chosen] {
        if (!self || chosen == -1) return;
        self->playerWaterMeter->SetCurrentSelectionValue(chosen);
        self->playerWaterMeter->ToggleSelection(true);
    });
    return sequence;
}

ShootingGalleryManager::FutureRef<> ShootingGalleryManager::OnPrepareRound() {
    const auto& data = CurrentGameData.Data;
    const int playerWater = WaterOf(data.Player, false);
    const int opponentWater = WaterOf(data.Opponent, false);
    const auto& round = data.CurrentRoundData;
    const auto& state = round ? round->GameState : nullptr;
    const int autoProgression = state ? state->AutoProgression : prizeManager->moveDistance;
    // Round 1 was already laid out by OnRemoveInstructions and only needs its move. For later
    // rounds the distance must again be set before the layout reads it.
    if (round && state && round->RoundNumber != 1) {
        prizeManager->SetMoveDistance(autoProgression);
        prizeManager->SetTargetNextPositions(LaidOut(*state, round->RoundNumber));
    }
    Engine::Ref<ShootingGalleryManager> self(this);
    std::vector<FutureRef<>> first;
    // These comparisons and the differences in the note use the levels the meters show now, so
    // they are taken before the refill movements are created further down. A meter at 4 with a
    // recorded amount of 7 gives a note of +3.
    const bool playerChanged = playerWater >= 0 && playerWater != playerWaterMeter->currentWater;
    const bool opponentChanged = opponentWater >= 0 && opponentWater != opponentWaterMeter->currentWater;
    lastRechargeNote.clear();
    if ((playerChanged || opponentChanged) && centerSubtext) {
        // The note tells the water really given back, which the meters show.
        lastRechargeNote =
            RechargeText(playerChanged ? playerWater - playerWaterMeter->currentWater : 0,
                         opponentChanged ? opponentWater - opponentWaterMeter->currentWater : 0);
        centerSubtext->SetEnabled(true);
        centerSubtext->GetGameObject().GetTransform().SetLocalPosition(
            PlayerTimerPoint() + Engine::Vector3{0, RECHARGE_NOTE_RISE, 0});
        centerSubtext->SetText(lastRechargeNote);
        first.push_back(centerSubtext->AnimateOn());
    }
    auto move = prizeManager->MovePrizesOver(autoProgression);
    move->OnStarted([self] {
        if (self) self->PlaySound(self->conveyorBeltSFX);
    });
    first.push_back(move);
    // The refill runs in the same step as the conveyor, so the mystery reveal or the drop waits
    // for whichever takes longer.
    if (playerChanged)
        first.push_back(playerWaterMeter->ShowWaterMeterMovement(playerWater, rechargeWaterTime));
    if (opponentChanged)
        first.push_back(opponentWaterMeter->ShowWaterMeterMovement(opponentWater, rechargeWaterTime));
    auto sequence = Tasks::Sequence();
    sequence->Append(Tasks::All(std::move(first)));
    // The flag was set by the layout for the front stack alone. Revealing clears it, so the same
    // mystery is not announced twice.
    if (prizeManager->MysteryValueOnDeck()) {
        auto& t = flourishOne->GetGameObject().GetTransform();
        t.SetPosition(prizeManager->MysteryFlourishPosition());
        t.SetLocalScale(flouishSizeShowMystery);
        // The flourish may still be switched off from the end of the last round, so it is enabled
        // before it plays.
        flourishOne->SetEnabled(true);
        auto flourish = flourishOne->Flourish();
        flourish->OnStarted([self] {
            if (!self) return;
            self->prizeManager->RevealMysteryValues();
            self->PlaySound(self->mysteryTokenRevealSFX);
        });
        sequence->Append(flourish);
    }
    // The drop runs on its own; the last link waits for it, within a bound.
    prizeManager->prizeDropped = false;
    // The drop is started from a callback on an empty link instead of being appended. Its own
    // future is then not part of the sequence, and a drop that never ends cannot hold up the
    // round. The flag is lowered first so that a value left from the last round does not end the
    // wait early.
    auto dropStart = Tasks::EmptyTween();
    dropStart->Then([self, playerWater, opponentWater] {
        if (!self) return;
        auto drop = self->prizeManager->DropTopPrize();
        drop->Then([self, playerWater, opponentWater] {
            if (!self) return;
            // The flourish goes away once the prize has landed. The meters are set to the exact
            // amounts and the refill note, if there is one, fades out.
            self->flourishOne->SetEnabled(false);
            if (playerWater >= 0) self->playerWaterMeter->SetWaterLevel(playerWater);
            if (opponentWater >= 0) self->opponentWaterMeter->SetWaterLevel(opponentWater);
            if (self->centerSubtext)
                self->centerSubtext->AnimateOff(self->SharedGameConfig->TimeToShowCenterText);
        });
    });
    sequence->Append(dropStart);
    const float limit = prizeDropTimeLimit;
    sequence->Append(Tasks::WaitUntil<Engine::Ref<ShootingGalleryManager>>(
        self, [limit](Engine::Ref<ShootingGalleryManager>& me, float elapsed) {
            // A finished drop is tested before the time limit, so one that ends just as the limit
            // passes causes no warning. If the manager is gone, the wait ends too, as there is
            // nothing left to watch.
            if (!me || me->prizeManager->PrizeDropped()) return true;
            if (elapsed < limit) return false;
            me->Logger.Warn(
                fmt::format("The prize drop did not end within {:g} s; the round goes on.", limit));
            return true;
        }));
    return sequence;
}

ShootingGalleryManager::FutureRef<> ShootingGalleryManager::OnBeginRound() {
    const auto& player = CurrentGameData.Data.Player;
    if (player && player->RequiresAction) {
        auto on = waterSelectionButton->AnimateOn();
        Engine::Ref<ShootingGalleryManager> self(this);
        // Input opens as the button starts to appear, not when it has arrived. The marker begins
        // to move at the same moment, so there is something to choose from as soon as a tap
        // counts.
        auto open = [self] {
            if (!self) return;
            self->playerWaterMeter->BeginWaterFluctuation();
            self->waterSelectionButton->SetInputEnabled(true);
        };
        // An animation that is already complete has its start behind it, so the opening step is
        // run directly instead of being attached to that start.
        if (on->IsComplete())
            open();
        else
            on->OnStarted(open);
        return on;
    }
    // When no action is required, the meter shows the recorded answer with its marker at rest, or
    // 0 if there is none.
    const int value = ValueOf(player, false);
    playerWaterMeter->StopWaterFluctuation();
    playerWaterMeter->SetCurrentSelectionValue(value == -1 ? 0 : value);
    playerWaterMeter->ToggleSelection(true);
    return Tasks::EmptyTween();
}

ShootingGalleryManager::FutureRef<> ShootingGalleryManager::OnSubmitInteraction(GameButton&) {
    // Stopping first makes the reading on the next line final. That value is fixed as the
    // selection, and GetSpecificInteractionValue takes its result from the same meter.
    playerWaterMeter->StopWaterFluctuation();
    playerWaterMeter->SetCurrentSelectionValue(playerWaterMeter->GetCurrentWaterSelection());
    playerWaterMeter->ToggleSelection(true);
    return Tasks::All({playerWaterMeter->ShowSelectionVisual(), waterSelectionButton->AnimateOff()});
}

int ShootingGalleryManager::GetSpecificInteractionValue(const GameButton&) const {
    return playerWaterMeter->GetCurrentWaterSelection();
}

// The answer comes from the record and not from the marker, because the player did not stop the
// marker at a chosen place. The coroutine has nothing to wait for and finishes in one go.
Engine::Task<void> ShootingGalleryManager::OnForceInteraction() {
    playerWaterMeter->StopWaterFluctuation();
    const int value = ValueOf(CurrentGameData.Data.Player, false);
    playerWaterMeter->SetCurrentSelectionValue(value == -1 ? 0 : value);
    playerWaterMeter->ToggleSelection(true);
    co_return;
}

ShootingGalleryManager::FutureRef<> ShootingGalleryManager::OnEndRound() {
    waterSelectionButton->SetInputEnabled(false);
    // The marker's own value is the starting point, and the record replaces it in two cases. If
    // the marker reads 5 but the player needs no action and the record holds 3, the meter shows 3.
    int value = playerWaterMeter->GetCurrentWaterSelection();
    const auto& player = CurrentGameData.Data.Player;
    const int recorded = ValueOf(player, false);
    const auto& active = ::Quorvel::Common::StateData::ActiveGameData;
    if (active && active->PlaySessionType == Net::UserPlaySessionType::watchable &&
        IsShowingAsFirstPerson()) {
        // In a watched match no input is made here, so the marker's position means nothing and a
        // missing answer counts as 0.
        value = recorded == -1 ? 0 : recorded;
    } else if (player && !player->RequiresAction && recorded != -1) {
        // A round answered before the match was entered again never opened its
        // input here: the meter shows the answer the server holds.
        value = recorded;
    }
    if (IsShowingAsFirstPerson()) {
        playerWaterMeter->StopWaterFluctuation();
        playerWaterMeter->SetCurrentSelectionValue(value);
        playerWaterMeter->ToggleSelection(true);
    }
    return Tasks::EmptyTween();
}

ShootingGalleryManager::FutureRef<> ShootingGalleryManager::OnPreResolveRound() {
    // OnPrepareRound switches the first flourish off after the drop, and OnResolveRound plays
    // both, so they are enabled again in between.
    flourishOne->SetEnabled(true);
    flourishTwo->SetEnabled(true);
    auto sequence = Tasks::Sequence();
    sequence->Append(
        Tasks::All({playerWaterMeter->ShowEnactHighlight(), opponentWaterMeter->ShowEnactHighlight()}));
    return sequence;
}

ShootingGalleryManager::FutureRef<> ShootingGalleryManager::OnResolveRound() {
    const auto& data = CurrentGameData.Data;
    // The round being resolved is found in the previous round data. A missing choice is raised
    // from -1 to 0 so that the water sums and fractions below stay valid.
    const int playerChoice = std::max(0, ValueOf(data.Player, true));
    const int opponentChoice = std::max(0, ValueOf(data.Opponent, true));
    Net::WinnableRoundResult result{};
    if (data.PreviousRoundData && data.PreviousRoundData->RoundResult)
        result = *data.PreviousRoundData->RoundResult;
    const bool tie = result.IsTie;
    const bool showPlayerWinner = result.PlayerIsWinner && !tie;
    const bool showOpponentWinner = !result.PlayerIsWinner && !tie;
    // The larger choice sets the scale, so that side climbs the whole tree. Choices of 6 and 3
    // give fractions of 1 and 0.5. If both are 0 the scale is 1, which avoids a division by zero
    // and leaves both monkeys at the foot.
    const int larger = std::max(playerChoice, opponentChoice);
    const float scale = larger == 0 ? 1.0f : static_cast<float>(larger);
    const float playerFraction = static_cast<float>(playerChoice) / scale;
    const float opponentFraction = static_cast<float>(opponentChoice) / scale;
    const float playerClimbTime = playerMonkey->CalculateTimeToMovePercentUpTree(playerFraction);
    const float opponentClimbTime = opponentMonkey->CalculateTimeToMovePercentUpTree(opponentFraction);
    // The levels are taken now, while the sequence is being built, because the sprays need what
    // remains after the choice: 10 before and 6 chosen leaves 4.
    const int playerWaterBefore = playerWaterMeter->currentWater;
    const int opponentWaterBefore = opponentWaterMeter->currentWater;
    std::string verdict;
    std::optional<std::string> verdictSound;
    Engine::Ref<::Quorvel::Common::Components::SimpleAnimationBehaviors> background;
    if (tie) {
        verdict = "TIE ROUND, NO COINS";
        verdictSound = SharedGameConfig->RoundTieSFX;
    } else if (result.PlayerIsWinner) {
        verdict = "GREAT!";
        verdictSound = SharedGameConfig->RoundWinSFX;
        background = winBackground;
    } else {
        verdict = "UH OH...";
        verdictSound = SharedGameConfig->RoundLostSFX;
        background = lossBackground;
    }
    // The wording speaks to the player, so it is blanked when the match is not shown from the
    // player's view.
    if (!IsShowingAsFirstPerson()) verdict.clear();
    playerWaterMeter->SetCurrentSelectionValue(playerChoice);
    opponentWaterMeter->SetCurrentSelectionValue(opponentChoice);

    Engine::Ref<ShootingGalleryManager> self(this);
    // The whole outcome is assembled here in six steps. Values copied into the callbacks are fixed
    // at this point, while anything read through self is read when its step runs.
    auto S = Tasks::Sequence();
    // 1: the chosen amounts light up.
    auto highlight = playerWaterMeter->HighlightSelectedAmount();
    highlight->OnStarted([self] {
        if (self) self->PlaySound(self->chargingWaterMeterSFX);
    });
    S->Append(Tasks::All({highlight, opponentWaterMeter->HighlightSelectedAmount()}));
    // 2: they are revealed.
    auto reveal =
        Tasks::All({flourishOne->Flourish(), flourishTwo->Flourish(), playerWaterMeter->RemoveSelectionTrim(),
                    opponentWaterMeter->RemoveSelectionTrim()});
    // The flourishes are placed when the reveal starts and not while the sequence is built, so
    // they use the arrow positions that result from the highlight step.
    reveal->OnStarted([self] {
        if (!self) return;
        self->PlaySound(self->revealWaterMeterSFX);
        auto& one = self->flourishOne->GetGameObject().GetTransform();
        one.SetPosition(self->playerWaterMeter->GetSelectionArrowPos());
        one.SetLocalScale(self->flourishSizeShowAnswer);
        auto& two = self->flourishTwo->GetGameObject().GetTransform();
        two.SetPosition(self->opponentWaterMeter->GetSelectionArrowPos());
        two.SetLocalScale(self->flourishSizeShowAnswer);
        self->playerWaterMeter->ToggleSelection(true);
        self->opponentWaterMeter->ToggleSelection(true);
    });
    S->Append(reveal);
    // 3: the climbs and the sprays.
    auto playerClimb = playerMonkey->MoveMonkeyUpTree(playerFraction, showPlayerWinner);
    // Just one of the two climbs carries the starting sound. They run together, so a second copy
    // would double it.
    playerClimb->OnStarted([self] {
        if (self) self->PlaySound(self->monkeyStartClimbSFX);
    });
    playerClimb->Then([self, showPlayerWinner] {
        if (self) self->PlaySound(showPlayerWinner ? self->monkeyGetsTopSFX : self->monkeyGivesUpSFX);
    });
    auto opponentClimb = opponentMonkey->MoveMonkeyUpTree(opponentFraction, showOpponentWinner);
    opponentClimb->Then([self, showOpponentWinner] {
        if (self) self->PlaySound(showOpponentWinner ? self->monkeyGetsTopSFX : self->monkeyGivesUpSFX);
    });
    // The spray is given the climb's duration, so the water sinks while the monkey rises and both
    // end together. Target and cannon are switched on at the start and off at the end of that same
    // future.
    auto spray = [](WaterMeter& meter, int left, float time, Engine::Ref<WaterTarget> target,
                    Engine::Ref<WaterCannon> cannon) {
        auto use = meter.UseWater(left, time);
        use->OnStarted([target, cannon] {
            if (target) target->ToggleSpinning(true);
            if (cannon) cannon->ToggleParticles(true);
        });
        use->Then([target, cannon] {
            if (target) target->ToggleSpinning(false);
            if (cannon) cannon->ToggleParticles(false);
        });
        return use;
    };
    S->Append(Tasks::All({playerClimb,
                          spray(*playerWaterMeter, playerWaterBefore - playerChoice, playerClimbTime,
                                playerWaterTarget, playerWaterCannon),
                          opponentClimb,
                          spray(*opponentWaterMeter, opponentWaterBefore - opponentChoice, opponentClimbTime,
                                opponentWaterTarget, opponentWaterCannon)}));
    // 4: the verdict.
    std::vector<FutureRef<>> verdictParts;
    if (result.PlayerIsWinner) verdictParts.push_back(flourishOne->Flourish());
    verdictParts.push_back(prizeManager->ShowPrizes());
    verdictParts.push_back(centerText->AnimateOn());
    // A sequence of its own around the verdict gives a single starting point at which text, sound
    // and flourish position are set before the parts play.
    auto shown = Tasks::Sequence();
    shown->Append(Tasks::All(std::move(verdictParts)));
    shown->OnStarted([self, verdict, verdictSound] {
        if (!self) return;
        // The first flourish was last used at the player's meter, so it is moved to the prize and
        // resized.
        auto& one = self->flourishOne->GetGameObject().GetTransform();
        one.SetPosition(self->prizeManager->GetPrizePosition());
        one.SetLocalScale(self->flourishSizeShowPrize);
        self->centerText->SetEnabled(true);
        self->centerText->SetText(verdict);
        self->PlaySound(verdictSound);
    });
    std::vector<FutureRef<>> fourth{shown};
    // There is no background for a tie, nor when none is assigned, and the verdict then plays
    // without one.
    if (background) {
        background->SetEnabled(true);
        fourth.push_back(background->AnimateOn());
    }
    S->Append(Tasks::All(std::move(fourth)));
    // 5: a pause on the verdict.
    S->Append(Tasks::Wait(pauseShowResolution));
    // 6: back down, and the prize to its winner.
    auto down = playerMonkey->MoveMonkeyDownTree(playerFraction, showPlayerWinner);
    // As with the climb up, one sound covers both monkeys.
    down->OnStarted([self] {
        if (self) self->PlaySound(self->monkeyClimbDownSFX);
    });
    std::vector<FutureRef<>> last{centerText->AnimateOff(SharedGameConfig->TimeToShowCenterText), down,
                                  opponentMonkey->MoveMonkeyDownTree(opponentFraction, showOpponentWinner)};
    if (tie) {
        // Nobody wins a tie, so the tokens leave the screen and the scores are not touched in this
        // step.
        last.push_back(prizeManager->MoveTokensOffScreen());
    } else {
        auto* panel = result.PlayerIsWinner ? gameHud->playerHud.Get() : gameHud->opponentHud.Get();
        const Engine::Vector3 to = panel ? panel->GetTokenPosition() : Engine::Vector3{};
        auto flight = prizeManager->MovePrizeToHud(to);
        // Scores change when the tokens arrive, so the number on the panel rises together with the
        // sound. They are read from the game data at that moment, with 0 for an absent side.
        flight->Then([self] {
            if (!self) return;
            const auto& d = self->CurrentGameData.Data;
            self->gameHud->SetPlayerScores(d.Player ? d.Player->Score : 0,
                                           d.Opponent ? d.Opponent->Score : 0);
            self->PlaySound(self->SharedGameConfig->TokenCollectedSFX);
        });
        last.push_back(flight);
        if (background) last.push_back(background->AnimateOff());
    }
    S->Append(Tasks::All(std::move(last)));
    S->Then([self] {
        if (!self) return;
        for (auto* b : {self->winBackground.Get(), self->lossBackground.Get()})
            if (b) b->SetEnabled(false);
        self->flourishOne->SetEnabled(false);
        self->flourishTwo->SetEnabled(false);
        // This returns the front stack to the pool and allows a new layout. Without it,
        // SetTargetNextPositions in the next round would return early and the old row would stay.
        // It runs last because the token flights still act on that stack.
        self->prizeManager->ResetUseableTargets();
    });
    return S;
}

Engine::Vector3 ShootingGalleryManager::GameOverTextPosition() const {
    return centerText ? centerText->GetGameObject().GetTransform().Position() : Engine::Vector3{};
}

ShootingGalleryManager::FutureRef<> ShootingGalleryManager::OnGameOver() {
    const auto& status = CurrentGameData.Data.GameStatus;
    // A monkey that is missing or switched off takes no part in the ending.
    auto shownAndOn = [](const Engine::Ref<Monkey>& m) { return m && m->IsEnabled(); };
    auto sequence = Tasks::Sequence();
    std::vector<FutureRef<>> parts;
    Engine::Ref<ShootingGalleryManager> self(this);
    if (status.IsWinner) {
        parts.push_back(sunrays->AnimateIn());
        if (shownAndOn(playerMonkey)) {
            auto win = playerMonkey->MoveToWinPosition();
            win->Then([self] {
                if (self) self->PlaySound(self->monkeyEndGameCelebrationSFX);
            });
            parts.push_back(win);
        }
        if (shownAndOn(opponentMonkey)) parts.push_back(opponentMonkey->DeactivateMonkey());
        // The rays are switched on and centred behind the banner's position when the sequence
        // starts, so they do not show ahead of time.
        sequence->OnStarted([self] {
            if (!self) return;
            self->sunrays->SetEnabled(true);
            self->sunrays->ToggleSpinning(true);
            self->sunrays->GetGameObject().GetTransform().SetPosition(
                self->centerText->GetGameObject().GetTransform().Position());
        });
    } else if (!status.IsTie) {
        if (shownAndOn(playerMonkey)) parts.push_back(playerMonkey->DeactivateMonkey());
        if (shownAndOn(opponentMonkey)) parts.push_back(opponentMonkey->MoveToWinPosition());
    }
    // A tie adds no parts, and neither does a loss with both monkeys hidden. An empty future lets
    // the caller go on at once.
    if (parts.empty()) return Tasks::EmptyTween();
    sequence->Append(Tasks::All(std::move(parts)));
    return sequence;
}

ShootingGalleryManager::FutureRef<> ShootingGalleryManager::OnSetReconnectContinueGame() {
    const auto& data = CurrentGameData.Data;
    const int value = ValueOf(data.Player, false);
    const int playerWater = WaterOf(data.Player, false);
    const int opponentWater = WaterOf(data.Opponent, false);
    const auto& round = data.CurrentRoundData;
    const auto& state = round ? round->GameState : nullptr;
    // A missing or non-positive maximum keeps the scale the meter already has.
    const int maxWater = state && state->MaxWater > 0 ? state->MaxWater : playerWaterMeter->maxWater;
    const int autoProgression = state ? state->AutoProgression : 1;
    const int roundNumber = round ? round->RoundNumber : 1;
    centerText->SetEnabled(true);
    centerText->Reconnect();
    // Effects are switched off and reset, since a break in the connection may have caught them
    // halfway through an animation.
    for (auto* f : {flourishOne.Get(), flourishTwo.Get()}) {
        f->SetEnabled(false);
        f->Reconnect();
    }
    sunrays->SetEnabled(false);
    sunrays->Reconnect();
    playerWaterCannon->Reconnect();
    opponentWaterCannon->Reconnect();
    playerWaterTarget->Reconnect();
    opponentWaterTarget->Reconnect();
    for (auto* m : {playerMonkey.Get(), opponentMonkey.Get()}) {
        m->SetEnabled(true);
        m->Reconnect();
    }
    // The row is placed directly in its columns, and a front mystery is revealed without a
    // flourish. The progression is passed on for the round after this one.
    prizeManager->SetEnabled(true);
    prizeManager->Reconnect(
        state ? LaidOut(*state, roundNumber) : Quorvel::List<ShootingGalleryPrizeData>::Empty(),
        autoProgression);
    // Unknown amounts show as an empty meter. The player's recorded choice is restored, while the
    // opponent's meter always gets -1, so no choice of theirs is shown.
    playerWaterMeter->Reconnect(maxWater, playerWater < 0 ? 0 : playerWater, value);
    opponentWaterMeter->Reconnect(maxWater, opponentWater < 0 ? 0 : opponentWater, -1);
    // The first argument is true only if the record holds no answer yet, so a player who has
    // already chosen is not asked again.
    return waterSelectionButton->Reconnect(value == -1, true);
}

}  // namespace Quorvel::Games::ShootingGallery
