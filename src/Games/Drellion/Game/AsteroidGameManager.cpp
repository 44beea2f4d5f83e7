/*
 * Drives a match of the asteroid game through framework hooks that turn the current record into
 * animation tasks. SetReferences must run first: it throws if a required scene object is absent,
 * and the later hooks dereference those objects without checking. Small readers such as State,
 * Field and ScrollDistance turn missing or null record values into plain numbers for the hooks. A
 * round hook makes immediate changes while it is being called, leaves later ones to OnStarted and
 * Then callbacks, and returns a task. CurrentGameData is the shared input: OnResolveRound takes
 * the choices from the previous round's data but fuel, field and scores from the current data, so
 * the record must already have moved on when it runs.
 */
#include "src/Games/Drellion/Game/AsteroidGameManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/scene/GameObject.h"
#include "src/Games/Drellion/Game/AsteroidGameArt.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Sequencing/SequenceTask.h"

namespace Quorvel::Games::AsteroidGame {

using ::Quorvel::Common::SoundManager;
using ::Quorvel::Common::Networking::NWNulls;
using ::Quorvel::Games::Common::GameLoader;

namespace {
// Maps the record's null marker to 0 so that the marker never enters a sum or reaches a fuel meter
// as a number.
int OrZero(std::int32_t v) {
    return NWNulls::IsNull(v) ? 0 : v;
}
}  // namespace

void AsteroidGameManager::Register() {
    AsteroidGameArt::Register();
    GameLoader::RegisterManagerOf<AsteroidGameManager>(::Quorvel::Games::Common::GameTypes::AsteroidGame);
}

// Order matters within this method: the base class takes its references first, then the game's own
// objects are looked up by template name, and the check at the end covers the result.
void AsteroidGameManager::SetReferences(GameLoader& gameLoader) {
    Logger = ::Quorvel::Common::Utils::Logger(std::string("Quorvel.Games.AsteroidGame"));
    SceneGameManager::SetReferences(gameLoader);
    centerTextOne = gameLoader.GetGameAssetInstance<CentralText>("CentralTextLeft");
    centerTextTwo = gameLoader.GetGameAssetInstance<CentralText>("CentralTextRight");
    asteroidManager = gameLoader.GetGameAssetInstance<AsteroidManager>("AsteroidManager");
    centerBoosts = gameLoader.GetGameAssetInstance<CenterBoosts>("CenterBoosts");
    tokenSpawner = gameLoader.GetGameAssetInstance<::Quorvel::Games::Common::TokenSpawner>("TokenSpawner");
    centerDividerDots = gameLoader.GetGameAssetInstance<Behaviors>("CenterDivider");
    playerPanel = gameLoader.GetGameAssetInstance<PlayerPanel>("PlayerPanel");
    playerShip = gameLoader.GetGameAssetInstance<PlayerShip>("PlayerShip");
    boostsLocked = gameLoader.GetPlainAsset("BoostsLocked");
    miningActive = gameLoader.GetPlainAsset("MiningActive");
    // The two fades come from one "Fades" object. If it is absent, both stay unset and the check
    // below throws.
    if (auto* fades = gameLoader.GetGameAssetInstance<BackgroundFades>("Fades")) {
        topFade = fades->TopFade;
        bottomFade = fades->BottomFade;
    }
    // The two sound clips are left out of this check because they are optional: PlayOnce accepts
    // an empty clip name.
    if (!centerTextOne || !centerTextTwo || !asteroidManager || !centerBoosts || !tokenSpawner ||
        !centerDividerDots || !playerPanel || !playerShip || !topFade || !bottomFade)
        throw std::runtime_error(
            "The asteroid game lacks one of its banners, field, markers, spawner, divider, "
            "panel, ship or fades.");
}

void AsteroidGameManager::OnStartGame() {
    // The callback outlives this call, so it holds a Ref and tests it before use. The other
    // callbacks in this class follow the same pattern.
    Engine::Ref<AsteroidGameManager> self(this);
    playerPanel->Init([self](GameButton& pressed) {
        if (self) self->HandleInteraction(pressed);
    });
}

// Puts the scene into its starting state, with the panel as the one part switched on here. The
// rest is switched on later: the banners in SetupCenterText, the divider and ship in PrepareBoard,
// the row markers when the fly-in ends, and the fades in OnRemoveInstructions.
void AsteroidGameManager::OnBeginGame() {
    asteroidManager->Init();
    for (auto* fade : {topFade.Get(), bottomFade.Get()}) {
        fade->Init();
        fade->SetEnabled(false);
    }
    centerTextOne->SetEnabled(false);
    centerTextTwo->SetEnabled(false);
    centerDividerDots->Init();
    centerDividerDots->SetEnabled(false);
    centerBoosts->SetEnabled(false);
    playerPanel->SetEnabled(true);
    playerShip->Init();
    playerShip->SetEnabled(false);
    // Places the ship below the screen before PrepareBoard launches it. Without the point, the
    // ship keeps its current position.
    if (BottomOffScreenPoint)
        playerShip->GetGameObject().GetTransform().SetPosition(BottomOffScreenPoint->Position());
    tokenSpawner->Init();
}

// ---- what the record says ---------------------------------------------------

const AsteroidPlayerState* AsteroidGameManager::State(bool player, bool current) const {
    // Returns null as soon as a link is missing: the side, its round, or that round's state. The
    // pointer belongs to CurrentGameData, so use it at once and do not keep it across a record
    // change.
    const auto& side = player ? CurrentGameData.Data.Player : CurrentGameData.Data.Opponent;
    if (!side) return nullptr;
    const auto& round = current ? side->CurrentRoundData : side->PreviousRoundData;
    return round ? round->PlayerState.get() : nullptr;
}

const AsteroidGameState* AsteroidGameManager::Field() const {
    const auto& round = CurrentGameData.Data.CurrentRoundData;
    return round ? round->GameState.get() : nullptr;
}

int AsteroidGameManager::RoundNumberOfRecord() const {
    // The round's own number wins; the match status supplies it when the record has no current
    // round.
    const auto& round = CurrentGameData.Data.CurrentRoundData;
    return round ? round->RoundNumber : CurrentGameData.Data.GameStatus.RoundNumber;
}

// An empty result means that the player has not chosen, which differs from a chosen boost of 0.
// Callers rely on this to decide between offering the buttons and showing a locked choice.
std::optional<int> AsteroidGameManager::CurrentBoost() const {
    const auto& player = CurrentGameData.Data.Player;
    if (!player || !player->CurrentRoundData || !player->CurrentRoundData->Interaction) return std::nullopt;
    const int boost = player->CurrentRoundData->Interaction->Button;
    if (NWNulls::IsNull(boost)) return std::nullopt;
    return boost;
}

// Unlike CurrentBoost, this folds "no choice" into 0, which suits flight and row arithmetic. Code
// that must tell the two apart has to look at the Interaction itself, as OnSetupPreviousRound
// does.
int AsteroidGameManager::PreviousBoost(bool player) const {
    const auto& side = player ? CurrentGameData.Data.Player : CurrentGameData.Data.Opponent;
    if (!side || !side->PreviousRoundData || !side->PreviousRoundData->Interaction) return 0;
    return OrZero(side->PreviousRoundData->Interaction->Button);
}

int AsteroidGameManager::CurrentFuel(bool player) const {
    const auto* s = State(player, true);
    return s ? OrZero(s->Fuel) : 0;
}

int AsteroidGameManager::PreviousFuel(bool player) const {
    const auto* s = State(player, false);
    return s ? OrZero(s->Fuel) : 0;
}

// Collects the values of the player's active buttons in record order. A missing state or a null
// list gives an empty result, and null entries are skipped.
std::vector<int> AsteroidGameManager::AvailableBoosts() const {
    std::vector<int> boosts;
    const auto* s = State(true, true);
    if (!s || s->Buttons.IsNull()) return boosts;
    for (std::size_t i = 0; i < s->Buttons.Count(); ++i)
        if (const auto& b = s->Buttons[i]; b && b->IsActive) boosts.push_back(b->Value);
    return boosts;
}

// The sum is made in int. MalformedReason bounds the same sum in 64 bits, so it fits for a record
// that passed that check.
int AsteroidGameManager::ScrollDistance() const {
    const auto* f = Field();
    return f ? OrZero(f->DistanceTraveled) + OrZero(f->AutoProgression) : 0;
}

// A value below 1 is bad news on the player's asteroid and good news on the opponent's. For
// example, 0 gives "OUCH..." for the player's and "GOOD FOR YOU!" for the opponent's, while 5
// gives "GREAT!" and "UH-OH...".
const char* AsteroidGameManager::ResultText(bool isPlayers, std::int64_t value) {
    if (isPlayers) return value < 1 ? OUCH_TEXT : GREAT_TEXT;
    return value < 1 ? GOOD_FOR_YOU_TEXT : UH_OH_TEXT;
}

// Must stay in step with ResultText, because the banner text and the outcome sound are shown
// together: a loss here is exactly the case that reads "OUCH..." or "UH-OH...".
bool AsteroidGameManager::IsLoss(bool isPlayers, std::int64_t value) {
    return isPlayers ? value < 1 : value >= 1;
}

// The ship's resting place is the bottom row of the field; without a bottom row it falls back to a
// default vector.
Engine::Vector3 AsteroidGameManager::HomePosition() const {
    return asteroidManager->BottomRow() ? asteroidManager->BottomRow()->Position() : Engine::Vector3{};
}

void AsteroidGameManager::PlayOnce(const std::optional<std::string>& clip) const {
    if (auto sound = SoundManager::Instance) sound->PlaySingle(clip);
}

std::optional<std::string> AsteroidGameManager::MalformedReason(const Record& record) const {
    // The base check has to come first: the next line dereferences Player and relies on a record
    // without one having been turned away.
    if (auto reason = SceneGameManager::MalformedReason(record)) return reason;
    const auto& mine = record.Data.Player->CurrentRoundData;
    if (!mine || !mine->PlayerState) return std::string("the player's round has no state");
    const auto& round = record.Data.CurrentRoundData;
    if (!round || !round->GameState) return std::string("the round has no field");
    // The scroll places the list's entries on rows: it is counted in rows of
    // that list, so it is never negative, a list it would scroll past cannot
    // be placed (the last round's list is empty and scrolls nothing), and no
    // round scrolls further than the field's pool of rows.
    const auto& field = *round->GameState;
    // Each part is tested on its own, since a sum could hide a negative: 3 and -1 add up to a
    // plausible 2. Null parts pass because they count as 0.
    for (const std::int32_t part : {field.DistanceTraveled, field.AutoProgression})
        if (!NWNulls::IsNull(part) && part < 0)
            return fmt::format("the field's scroll has a negative part ({})", part);
    // Widened to 64 bits before adding, so that two large parts cannot overflow before the limit
    // is tested.
    const std::int64_t scroll =
        static_cast<std::int64_t>(OrZero(field.DistanceTraveled)) + OrZero(field.AutoProgression);
    const std::size_t count = field.NextAsteroids.IsNull() ? 0 : field.NextAsteroids.Count();
    // Without a field object the pool size is unknown, so the limit becomes the largest 32-bit
    // value, which still keeps ScrollDistance within int.
    const std::int64_t rows =
        asteroidManager ? asteroidManager->asteroidPoolSize : std::numeric_limits<std::int32_t>::max();
    // With a list of 2, a scroll of 2 passes and 3 is rejected. With an empty list, 3 passes as
    // long as the pool has at least 3 rows. The cast to unsigned is sound because negative parts
    // were refused above.
    if (scroll > rows || (count > 0 && static_cast<std::uint64_t>(scroll) > count))
        return fmt::format("the field scrolls {} rows of a list of {}", scroll, count);
    return std::nullopt;
}

// ---- match preparation ------------------------------------------------------

AsteroidGameManager::FutureRef<> AsteroidGameManager::SetupCenterText() {
    centerTextOne->SetEnabled(true);
    centerTextTwo->SetEnabled(true);
    // Side labels make sense for someone playing, so other viewers get empty banners. The banners
    // still animate, which keeps the sequence the same for both.
    const bool mine = IsShowingAsFirstPerson();
    centerTextOne->SetText(mine ? "YOUR \n SIDE" : "");
    centerTextTwo->SetText(mine ? "THEIR \n SIDE" : "");
    return Tasks::All({centerTextOne->AnimateOn(), centerTextTwo->AnimateOn()});
}

// Sets the meters, places the asteroids, then builds two stages: everything flies in, and after
// that the divider and side banners leave while the panel comes on.
AsteroidGameManager::FutureRef<> AsteroidGameManager::PrepareBoard() {
    centerDividerDots->SetEnabled(true);
    playerShip->SetEnabled(true);
    playerPanel->SetPlayerFuel(CurrentFuel(true));
    playerPanel->SetOpponentFuel(CurrentFuel(false));
    playerPanel->RefreshFuelIcons(CurrentFuel(true), CurrentFuel(false));

    const auto* field = Field();
    const auto& entries = field ? field->NextAsteroids : AsteroidManager::Entries{};
    const std::size_t count = entries.IsNull() ? 0 : entries.Count();
    std::size_t first = 0;
    // From round 2 on, the first entries of the list have already been scrolled past, so placement
    // starts after them. With a scroll of 4 and a list of 12, first is 4 and 8 asteroids are
    // placed. When the previous round is to be replayed, placement starts at entry 0 instead.
    if (!ShouldReplayPreviousRound() && RoundNumberOfRecord() >= 2)
        first = static_cast<std::size_t>(ScrollDistance());
    // Keeps the subtraction below from wrapping around, as both numbers are unsigned. With first
    // equal to count, nothing is placed.
    if (first > count) {
        Logger.Warn("The field's list has {0} entries, fewer than its scroll of {1}; the field starts empty.",
                    count, first);
        first = count;
    }
    const int placed = static_cast<int>(count - first);
    asteroidManager->SetTargetPositionForAsteroids(entries, placed, true, first);

    Engine::Ref<AsteroidGameManager> self(this);
    auto flyIn = Tasks::All({playerShip->LaunchShip(HomePosition()),
                             asteroidManager->MoveAsteroidsDown(static_cast<int>(count)),
                             centerDividerDots->AnimateOn()});
    // The row markers are initialised from the field, so this waits until the asteroids have
    // finished moving in. Their animation is not part of the returned sequence.
    flyIn->Then([self] {
        if (!self) return;
        self->centerBoosts->SetEnabled(true);
        self->centerBoosts->Init(*self->asteroidManager);
        self->centerBoosts->AnimateOn();
    });
    const float hold = SharedGameConfig->TimeToShowCenterText;
    auto settle = Tasks::All({centerDividerDots->AnimateOff(), centerTextOne->AnimateOff(hold),
                              centerTextTwo->AnimateOff(hold), playerPanel->AnimateOn()});
    auto sequence = Tasks::Sequence();
    sequence->Append(flyIn);
    sequence->Append(settle);
    // Once the side labels are gone, the left banner moves to the screen centre, where
    // OnResolveRound uses it for the result. The right banner and the divider are no longer needed
    // and are switched off.
    sequence->Then([self] {
        if (!self) return;
        if (self->CenterScreenPoint)
            self->centerTextOne->GetGameObject().GetTransform().SetPosition(
                self->CenterScreenPoint->Position());
        self->centerDividerDots->SetEnabled(false);
        self->centerTextTwo->SetEnabled(false);
    });
    return sequence;
}

AsteroidGameManager::FutureRef<> AsteroidGameManager::OnRemoveInstructions() {
    // The fades are enabled before they animate. Their tasks are not returned, so the empty tween
    // does not cover them.
    for (auto* fade : {topFade.Get(), bottomFade.Get()}) {
        fade->SetEnabled(true);
        fade->AnimateOn();
    }
    return Tasks::EmptyTween();
}

// Restores the panel to the moment after the previous round's choices were made: old fuel, the
// player's old choice locked, and the opponent's choice still hidden.
AsteroidGameManager::FutureRef<> AsteroidGameManager::OnSetupPreviousRound() {
    auto all = Tasks::All({playerPanel->AnimateOnPlayerSelection(), playerPanel->AnimatePlayerChoiceLocked(),
                           playerPanel->AnimatePlayerFuel(PreviousFuel(true)),
                           playerPanel->AnimateOpponentFuel(PreviousFuel(false))});
    Engine::Ref<AsteroidGameManager> self(this);
    all->Then([self] {
        if (!self) return;
        auto& panel = *self->playerPanel;
        panel.SetPlayerFuel(self->PreviousFuel(true));
        panel.SetOpponentFuel(self->PreviousFuel(false));
        panel.ChangeOpponentSelection(-1);
        const auto& player = self->CurrentGameData.Data.Player;
        // Reads the Interaction directly because PreviousBoost would report 0 for a round in which
        // the player chose nothing, and a boost of 0 would then appear as selected.
        const bool played = player && player->PreviousRoundData && player->PreviousRoundData->Interaction &&
                            !NWNulls::IsNull(player->PreviousRoundData->Interaction->Button);
        if (!played) {
            panel.ChangePlayerSelection(-1);
            return;
        }
        auto* button = panel.GetButton(self->PreviousBoost(true));
        // A selection of -1 stands for no choice. It is also used when the panel has no button for
        // the recorded boost.
        panel.ChangePlayerSelection(button ? button->ButtonValue() : -1);
        panel.ToggleWaitingForOpponent(false);
        self->ShowOpponentSelection();
    });
    return all;
}

// ---- each round --------------------------------------------------------------

AsteroidGameManager::FutureRef<> AsteroidGameManager::OnPrepareRound() {
    const auto boosts = AvailableBoosts();
    tokenSpawner->ResetTokens();
    if (winBackground) winBackground->SetEnabled(false);
    if (lossBackground) lossBackground->SetEnabled(false);
    playerPanel->SetPlayerFuel(CurrentFuel(true));
    playerPanel->SetOpponentFuel(CurrentFuel(false));
    playerPanel->ChangeOpponentSelection(-1);
    auto sequence = Tasks::Sequence();
    // A first-person player whose boost is already in the record gets the locked selection back
    // instead of the buttons. Everyone else starts with an empty selection and the buttons the
    // record allows.
    const auto chosen = CurrentBoost();
    if (!chosen || !IsShowingAsFirstPerson()) {
        playerPanel->ChangePlayerSelection(-1);
        sequence->Append(playerPanel->SetButtonEnabledStates(boosts));
    } else {
        playerPanel->ChangePlayerSelection(*chosen);
        playerPanel->ToggleWaitingForOpponent(false);
        sequence->Append(playerPanel->AnimateOnPlayerSelection());
        sequence->Append(playerPanel->AnimatePlayerChoiceLocked());
        sequence->Append(ShowOpponentSelection());
    }
    Engine::Ref<PlayerShip> ship = playerShip;
    sequence->Then([ship] {
        if (ship) ship->PlayShipIdol();
    });
    return sequence;
}

AsteroidGameManager::FutureRef<> AsteroidGameManager::OnBeginRound() {
    asteroidManager->ResetUsableAsteroids();
    // The choice was already restored by OnPrepareRound, so neither the buttons nor the waiting
    // loops are started.
    if (CurrentBoost()) return Tasks::EmptyTween();
    Engine::Ref<PlayerPanel> panel = playerPanel;
    auto icon = playerPanel->AnimateOnPlayerSelection();
    // The waiting loops start with the icon's animation, not when the task is built, so they do
    // not run ahead of it.
    icon->OnStarted([panel] {
        if (!panel) return;
        panel->TogglePlayerSelectionWaitingChoice(true);
        panel->ToggleWaitingForPlayer(true);
    });
    return Tasks::All({icon, playerPanel->AnimateOnAllButtons()});
}

AsteroidGameManager::FutureRef<> AsteroidGameManager::LockPlayerChoice(int value) {
    playerPanel->ChangePlayerSelection(value);
    Engine::Ref<PlayerPanel> panel = playerPanel;
    // The choice-locked trigger is set as the task is made.
    playerPanel->TogglePlayerSelectionWaitingChoice(false);
    auto locked = playerPanel->AnimatePlayerChoiceLocked();
    locked->OnStarted([panel, value] {
        if (!panel) return;
        panel->ToggleWaitingForPlayer(false);
        panel->ToggleWaitingForOpponent(true);
        // Set again when the task starts, so the icon shows this value even if the selection
        // changed after the task was made.
        panel->ChangePlayerSelection(value);
    });
    return locked;
}

AsteroidGameManager::FutureRef<> AsteroidGameManager::ShowOpponentSelection() {
    Engine::Ref<PlayerPanel> panel = playerPanel;
    auto opponent = playerPanel->AnimateOnOpponentSelection();
    // The waiting states are switched once the opponent's icon is on. OnPreResolveRound switches
    // the two that are turned on here back off.
    opponent->Then([panel] {
        if (!panel) return;
        panel->TogglePlayerSelectionWaitingChoice(false);
        panel->ToggleOpponentSelectionWaitingChoice(true);
        panel->TogglePlayerSelectionWaitingReveal(true);
    });
    return opponent;
}

AsteroidGameManager::FutureRef<> AsteroidGameManager::OnSubmitInteraction(GameButton& selection) {
    auto off = playerPanel->AnimateOffAllButtons();
    return Tasks::All({off, LockPlayerChoice(selection.ButtonValue()), ShowOpponentSelection()});
}

Engine::Task<void> AsteroidGameManager::OnForceInteraction() {
    // With no boost in the record, -1 is locked in, so the player's icon shows no choice.
    co_await Async(LockPlayerChoice(CurrentBoost().value_or(-1)));
}

AsteroidGameManager::FutureRef<> AsteroidGameManager::OnEndRound() {
    playerPanel->ToggleWaitingForPlayer(false);
    playerShip->StopShipIdol();
    return playerPanel->AnimateOffAllButtons();
}

AsteroidGameManager::FutureRef<> AsteroidGameManager::OnPreResolveRound() {
    // Ends the waiting states begun by OnBeginRound, LockPlayerChoice and ShowOpponentSelection,
    // so that none of them is left running during the reveal.
    playerPanel->ToggleWaitingForOpponent(false);
    playerPanel->ToggleWaitingForPlayer(false);
    playerPanel->ToggleOpponentSelectionWaitingChoice(false);
    playerPanel->TogglePlayerSelectionWaitingReveal(false);
    return Tasks::All({playerPanel->BothChoicesLocked(), playerPanel->AnimateOpponentChoiceLocked()});
}

AsteroidGameManager::FutureRef<> AsteroidGameManager::OnGameEndedFromNonSubmission() {
    playerPanel->ToggleWaitingForOpponent(false);
    playerPanel->TogglePlayerSelectionWaitingReveal(false);
    playerPanel->ToggleOpponentSelectionWaitingChoice(false);
    return Tasks::EmptyTween();
}

// Builds the whole resolution in advance as one sequence. Numbers, positions and asteroid data are
// read now, while the callbacks change the panel, sounds and scores when their step is reached.
AsteroidGameManager::FutureRef<> AsteroidGameManager::OnResolveRound() {
    const int p = PreviousBoost(true);
    const int o = PreviousBoost(false);
    const int d = ScrollDistance();
    // The new scores are held back here and reach the HUD when the tokens have landed.
    const int playerScore = CurrentGameData.Data.Player ? CurrentGameData.Data.Player->Score : 0;
    const int opponentScore = CurrentGameData.Data.Opponent ? CurrentGameData.Data.Opponent->Score : 0;
    Engine::Ref<AsteroidGameManager> self(this);
    Engine::Ref<PlayerPanel> panel = playerPanel;
    auto& field = *asteroidManager;

    // 1-2. The reveal.
    playerPanel->ChangePlayerSelection(p);
    auto opponentReveal = playerPanel->AnimateOpponentRevealChoice();
    // The opponent's boost is put on the icon when the reveal starts, so it does not show early
    // while the sequence is being prepared.
    opponentReveal->OnStarted([self, panel, o] {
        if (self) self->PlayOnce(self->boostsLocked);
        if (panel) panel->ChangeOpponentSelection(o);
    });
    auto reveal =
        Tasks::All({playerPanel->RevealChoices(), playerPanel->AnimatePlayerRevealChoice(), opponentReveal});

    // 3. The player's flight.
    auto playerFlight = Tasks::All(
        {playerShip->ThrustToY(p, field.GetRowPosition(p)), playerPanel->AnimatePlayerFuel(CurrentFuel(true)),
         playerPanel->AnimatePlayerEnactChoice(), playerPanel->PlayerSelectionEnacted()});

    // 4-5. The mined asteroid and the opponent's flight.
    const int minedRow = p + o;
    Engine::Ref<Asteroid> mined = field.GetAsteroidAtRow(minedRow);
    auto opponentFlight =
        Tasks::All({playerShip->ThrustToY(o, field.GetRowPosition(minedRow)),
                    playerPanel->AnimateOpponentFuel(CurrentFuel(false)),
                    playerPanel->AnimateOpponentEnactChoice(), playerPanel->OpponentSelectionEnacted()});

    auto sequence = Tasks::Sequence();
    sequence->Append(reveal);
    // With a player boost of 1 or 2, blast-off comes before the player's flight. With 0 and an
    // opponent boost above 0, it is inserted after that flight has been appended. With both at 0
    // there is no blast-off.
    if (p >= 1) {
        sequence->Append(playerShip->PlayBlastOff());
        sequence->Append(playerFlight);
    } else {
        sequence->Append(playerFlight);
        if (o > 0) sequence->Insert(playerShip->PlayBlastOff());
    }
    sequence->Append(opponentFlight);

    // 6. Where the payout goes.
    const bool isPlayers = mined && mined->GetAsteroidData().IsPlayers;
    auto* hud = isPlayers ? gameHud->playerHud.Get() : gameHud->opponentHud.Get();
    const Engine::Vector3 hudPoint = hud ? hud->GetTokenPosition() : Engine::Vector3{};
    // Mining and payout need an asteroid that exists and is shown. Otherwise both are skipped, but
    // the advance below still runs, so the field and scores keep up with the record.
    if (mined && mined->IsShown()) {
        opponentFlight->Then([panel] {
            if (panel) panel->ToggleMining(true);
        });
        // A copy, so the banner, sound and token count describe the asteroid as it stood when the
        // sequence was built.
        const AsteroidData data = mined->GetAsteroidData();
        const std::int64_t v = data.Value;
        const std::string text = IsShowingAsFirstPerson() ? ResultText(data.IsPlayers, v) : "";
        const auto outcomeSound =
            IsLoss(data.IsPlayers, v) ? SharedGameConfig->RoundLostSFX : SharedGameConfig->RoundWinSFX;
        const Engine::Vector3 at = mined->GetGameObject().GetTransform().Position();

        // 7. Mining.
        auto mine = mined->MineAsteroidTask();
        mine->OnStarted([self] {
            if (self) self->PlayOnce(self->miningActive);
        });
        auto mining = Tasks::Sequence();
        mining->Append(playerShip->DeployScanGridTask(at));
        mining->Append(mine);
        mining->Then([panel] {
            if (panel) panel->ToggleMining(false);
        });
        sequence->Append(mining);

        // 8. The payout: the value flies as tokens, whatever the asteroid's kind.
        const int tokens = static_cast<int>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<int>::max()));
        auto release = mined->ReleaseAsteroidTask();
        release->OnStarted([self, mined, data] {
            if (!self || !mined) return;
            mined->TurnOffAsteroidValues();
            if (data.IsPlayers && data.Value > 0) self->PlayOnce(self->SharedGameConfig->RayburstSFX);
        });
        // The left banner shows the result; an animation of a hidden banner would never end.
        centerTextOne->SetEnabled(true);
        auto banner = centerTextOne->AnimateOn();
        Engine::Ref<CentralText> left = centerTextOne;
        // The text is set as the banner starts, together with its sound, so the result is not
        // given away during the flights.
        banner->OnStarted([self, left, text, outcomeSound] {
            if (left) left->SetText(text);
            if (self) self->PlayOnce(outcomeSound);
        });
        auto payout = Tasks::Sequence();
        payout->Append(Tasks::All(
            {tokenSpawner->FanOutTokens(tokens, at), release, playerShip->RetractScanGrid(), banner}));
        payout->Append(centerTextOne->AnimateOff(SharedGameConfig->TimeToShowCenterText));
        sequence->Append(payout);
    } else {
        Logger.Warn("The ship reached row {0}, which holds no asteroid; nothing is mined.", minedRow);
    }

    // 9. The advance.
    std::vector<FutureRef<>> advance{playerPanel->NextAsteroid()};
    const auto* state = Field();
    // With no list for the next round, the asteroids and the ship stay where they are; the panel
    // and tokens still finish.
    if (state && !state->NextAsteroids.IsNull() && state->NextAsteroids.Count() > 0) {
        field.SetTargetPositionForAsteroids(state->NextAsteroids, d, false);
        // The moves are given at least 2 rows while the targets use the real scroll: d = 0 gives 2
        // here, and d = 3 gives 3.
        const int rows = std::max(d, 2);
        advance.push_back(field.MoveAsteroidsDown(rows));
        advance.push_back(playerShip->ReturnToCenter(HomePosition(), static_cast<float>(rows)));
    }
    // Runs even when nothing was mined, because its Then callback is what brings the HUD scores up
    // to date.
    auto flight = tokenSpawner->MoveTokensToHud(hudPoint);
    flight->Then([self, playerScore, opponentScore] {
        if (!self) return;
        self->gameHud->SetPlayerScores(playerScore, opponentScore);
        self->PlayOnce(self->SharedGameConfig->TokenCollectedSFX);
    });
    advance.push_back(flight);
    sequence->Append(Tasks::All(advance));
    return sequence;
}

AsteroidGameManager::FutureRef<> AsteroidGameManager::OnGameOver() {
    // The closing moves are gathered in place: the frame that ends the match
    // makes no list of its own for them.
    FutureRef<> step[6];
    std::size_t parts = 0;
    // Parts that are missing or inactive are left out, since an animation on a hidden object might
    // never finish and would hold up the closing task.
    auto live = [](const Engine::Component* c) { return c && c->GetGameObject().ActiveInHierarchy(); };
    if (live(bottomFade.Get())) step[parts++] = bottomFade->AnimateOff();
    if (live(topFade.Get())) step[parts++] = topFade->AnimateOff();
    if (live(playerPanel.Get())) {
        playerPanel->ToggleWaitingForPlayer(false);
        playerPanel->ToggleWaitingForOpponent(false);
        step[parts++] = playerPanel->AnimateOff();
    }
    if (live(centerBoosts.Get())) step[parts++] = centerBoosts->AnimateOff();
    if (live(playerShip.Get()) && TopSideOffScreenPoint)
        step[parts++] = playerShip->ThrustToY(3, TopSideOffScreenPoint->Position().y);
    if (live(asteroidManager.Get())) step[parts++] = asteroidManager->MoveAllAsteroidsOffScreen();
    auto all = Tasks::All();
    // The array has room for the six possible moves, and the span covers just the ones filled in.
    // Adding another closing move means enlarging the array.
    all->Init(std::span<const FutureRef<>>(step, parts));
    return all;
}

// Rebuilds the screen for a round in progress without the opening animations, and gives the same
// end state as PrepareBoard and OnRemoveInstructions: the left banner centred, the right banner
// and divider off, and the fades on.
AsteroidGameManager::FutureRef<> AsteroidGameManager::OnSetReconnectContinueGame() {
    const int chosen = CurrentBoost().value_or(-1);
    const auto boosts = AvailableBoosts();
    const auto* field = Field();
    asteroidManager->Reconnect(field ? field->NextAsteroids : AsteroidManager::Entries{}, ScrollDistance(),
                               RoundNumberOfRecord());
    for (auto* fade : {topFade.Get(), bottomFade.Get()}) {
        fade->SetEnabled(true);
        fade->Reconnect();
    }
    if (CenterScreenPoint)
        centerTextOne->GetGameObject().GetTransform().SetPosition(CenterScreenPoint->Position());
    centerTextOne->SetEnabled(true);
    centerTextOne->Reconnect();
    centerTextTwo->SetEnabled(false);
    centerTextTwo->Reconnect();
    if (centerSubtext) centerSubtext->Reconnect();
    centerDividerDots->SetEnabled(false);
    centerDividerDots->Reconnect();
    centerBoosts->SetEnabled(true);
    // After a fresh start PrepareBoard may not have run, so the markers may still need the field
    // they are built from. Otherwise they only need to be restored.
    if (centerBoosts->HasBeenInitialized()) {
        centerBoosts->Reconnect();
    } else {
        centerBoosts->Init(*asteroidManager);
        centerBoosts->AnimateOn();
    }
    playerShip->SetEnabled(true);
    playerShip->Reconnect(HomePosition());
    playerPanel->SetEnabled(true);
    // Passes -1 when no boost is recorded, so the panel can tell an open choice from a chosen 0.
    playerPanel->Reconnect(boosts, CurrentFuel(true), CurrentFuel(false), chosen);
    tokenSpawner->Reconnect();
    playerShip->PlayShipIdol();
    return Tasks::EmptyTween();
}

}  // namespace Quorvel::Games::AsteroidGame
