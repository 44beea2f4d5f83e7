/*
 * Runs the mining game's board: it collects the scene's pieces, then turns the game record into
 * animation tasks for each phase of a round. The lane, role and state readers take a previous
 * flag; choosing and preparing use the current round, while the replayed setup and the reveal use
 * the previous one. PlaceMinersAndCarts stores each miner's role in IsAttacking, which the texts,
 * the timer places and the end of the round read later. SetReferences must come first, then the
 * Init calls in OnStartGame and OnBeginGame. Callbacks hold a Ref to the manager and test it,
 * since they may run after it is gone.
 */
#include "src/Games/Ombrith/Game/OmbrithManager.h"

#include "engine/scene/GameObject.h"
#include "src/Games/Ombrith/Game/OmbrithArt.h"
#include "src/Shared/Sequencing/AllTask.h"
#include "src/Shared/Sequencing/SequenceTask.h"
#include "src/Shared/SoundManager.h"

namespace Quorvel::Games::Ombrith {

using ::Quorvel::Games::Common::GameLoader;

namespace {

// Does nothing without a sound manager. An empty clip is not filtered here but handed on as it is,
// so callers can pass an optional asset directly.
void Play(const std::optional<std::string>& clip) {
    if (auto sound = Quorvel::Common::SoundManager::Instance) sound->PlaySingle(clip);
}

// Turns an absent piece into an exception that names it, so the result is never null and the rest
// of the class can use these pieces without testing them.
template <typename T>
T* Require(GameLoader& loader, const char* name) {
    auto* found = loader.GetGameAssetInstance<T>(name);
    if (!found) throw std::runtime_error(std::string("The mining game's scene has no \"") + name + "\".");
    return found;
}

}  // namespace

// The templates are filed before the manager type, so they exist by the time a loader creates this
// game.
void OmbrithManager::Register() {
    OmbrithArt::Register();
    GameLoader::RegisterManagerOf<OmbrithManager>(::Quorvel::Games::Common::GameTypes::OmbritGame);
}

void OmbrithManager::SetReferences(GameLoader& gameLoader) {
    Logger = ::Quorvel::Common::Utils::Logger(std::string("Quorvel.Games.Ombrith"));
    SceneGameManager::SetReferences(gameLoader);
    // Every piece is needed: a board without one cannot be shown, so the load fails here.
    tokenCrystals = Require<TokenCrystals>(gameLoader, "TokenCrystals");
    // Checked at once, because the carts, piles and click areas are all set up from these
    // crystals.
    tokenCrystals->RequireLanes();
    bat = Require<Bat>(gameLoader, "Bat");
    mineCarts = Require<MineCartsManager>(gameLoader, "CartManager");
    waterfallSplashPS = Require<SplashEffect>(gameLoader, "WaterfallSplash");
    opponentMiner = Require<Miner>(gameLoader, "OpponentMiner");
    playerMiner = Require<Miner>(gameLoader, "PlayerMiner");
    prizeManager = Require<PrizeManager>(gameLoader, "PrizeManager");
    rayburstFlourish = Require<::Quorvel::Games::Common::FlourishCreator>(gameLoader, "RayBurst");
    centerText = Require<::Quorvel::Games::Common::CentralText>(gameLoader, "CenterText");
    interactionManager = Require<ClickAreaManager>(gameLoader, "InteractionArea");
    playerSelectionEffect = Require<SplashEffect>(gameLoader, "SelectionEffect");
    // Plain assets do not go through Require, so an absent sound does not stop the load here.
    largeSplash = gameLoader.GetPlainAsset("LongSplash");
    shortSplash = gameLoader.GetPlainAsset("ShortSplash");
    playerTurnStart = gameLoader.GetPlainAsset("PlayerTurnStart");
}

// Hands the click areas the crystals they line up with and a callback for a touched area. The
// callback keeps a Ref and tests it, so a touch arriving after the manager is gone is dropped.
void OmbrithManager::OnStartGame() {
    Engine::Ref<OmbrithManager> self(this);
    interactionManager->Init(*tokenCrystals, [self](InteractionArea& area) {
        if (self) self->HandleInteraction(area);
    });
}

// Brings the pieces to their resting state before the first round. Carts and piles take their
// lanes from the crystals, so those must be loaded already. Both effects and the ray burst are put
// out here, and the miners are hidden after their Init until PrepareBoard or a reconnect enables
// them.
void OmbrithManager::OnBeginGame() {
    playerMiner->Init();
    opponentMiner->Init();
    centerText->SetEnabled(true);
    mineCarts->Init(*tokenCrystals);
    prizeManager->Init(*tokenCrystals);
    bat->Init();
    playerSelectionEffect->Stop();
    waterfallSplashPS->Stop();
    rayburstFlourish->SetEnabled(false);
    // The miners come on with the board.
    playerMiner->SetEnabled(false);
    opponentMiner->SetEnabled(false);
}

// ---- the record -------------------------------------------------------------

int OmbrithManager::PlayerLane(bool previous) const {
    // Follows side, round and interaction, and gives -1 as soon as one is absent, so -1 means no
    // recorded choice. With nullptr as one branch the conditional makes a temporary, whose life
    // the const reference extends to the end of the function.
    const auto& side = CurrentGameData.Data.Player;
    const auto& round = side ? (previous ? side->PreviousRoundData : side->CurrentRoundData) : nullptr;
    return round && round->Interaction ? round->Interaction->Value : -1;
}

int OmbrithManager::OpponentLane(bool previous) const {
    const auto& side = CurrentGameData.Data.Opponent;
    const auto& round = side ? (previous ? side->PreviousRoundData : side->CurrentRoundData) : nullptr;
    return round && round->Interaction ? round->Interaction->Value : -1;
}

// An absent role reads as defending. MalformedReason rejects a record whose current round has no
// role, so for that round the default does not pass for a real answer.
bool OmbrithManager::PlayerAttacks(bool previous) const {
    const auto& side = CurrentGameData.Data.Player;
    const auto& round = side ? (previous ? side->PreviousRoundData : side->CurrentRoundData) : nullptr;
    return round && round->PlayerState && round->PlayerState->IsAttacker;
}

// Returns a bare pointer into CurrentGameData, so it is valid only while the record keeps that
// round. The callers read it while building a sequence and let callbacks capture copied values
// instead.
const OmbrithGameState* OmbrithManager::RoundState(bool previous) const {
    const auto& round =
        previous ? CurrentGameData.Data.PreviousRoundData : CurrentGameData.Data.CurrentRoundData;
    return round ? round->GameState.get() : nullptr;
}

// The base check runs first, and the direct use of record.Data.Player after it depends on that
// check having refused a record without a player. An empty result means the record can be played.
std::optional<std::string> OmbrithManager::MalformedReason(const Record& record) const {
    if (auto reason = SceneGameManager::MalformedReason(record)) return reason;
    const auto& round = record.Data.Player->CurrentRoundData;
    if (!round || !round->PlayerState) return std::string("the player's round has no role");
    return std::nullopt;
}

// Gives the lane's x, or nothing if the piles do not know the lane. Callers leave out the move in
// that case.
std::optional<float> OmbrithManager::LaneX(int lane) const {
    return prizeManager ? prizeManager->GetLanePosition(lane) : std::nullopt;
}

// ---- the board --------------------------------------------------------------

OmbrithManager::FutureRef<> OmbrithManager::SetupCenterText() {
    // The text is chosen when the animation starts, not when it is built, so it matches the role
    // held at that moment. Someone who is not shown the game in first person gets an empty banner.
    centerText->SetEnabled(true);
    auto on = centerText->AnimateOn();
    Engine::Ref<OmbrithManager> self(this);
    on->OnStarted([self] {
        if (!self) return;
        std::string text;
        if (self->IsShowingAsFirstPerson())
            text = self->PlayerAttacks(false) ? START_ATTACK_TEXT : START_DEFENSE_TEXT;
        self->centerText->SetText(text);
    });
    return on;
}

OmbrithManager::FutureRef<> OmbrithManager::PrepareBoard() {
    playerMiner->SetEnabled(true);
    opponentMiner->SetEnabled(true);
    return centerText->AnimateOff(SharedGameConfig->TimeToShowCenterText);
}

// Reads the role from the miner rather than from the record, so it is right only after
// PlaceMinersAndCarts has set it; without a miner the defending text is used.
std::string OmbrithManager::NormalActionText() const {
    return playerMiner && playerMiner->IsAttacking ? "Choose which coins to mine"
                                                   : "Choose a spot to try to steal";
}

std::string OmbrithManager::QuickActionText() const {
    return playerMiner && playerMiner->IsAttacking ? "Choose which coins to mine Quickly!"
                                                   : "Choose where to steal Quickly!";
}

// Takes the row's world position into the space of the timer's parent and adds the offset there,
// since the offset is in that space's units. A row at (110, 60) with offset (-110, -700) gives (0,
// -640). Without a row or timer the bare offset is returned. Depth is dropped to 0 on both sides
// of the conversion.
Engine::Vector3 OmbrithManager::TimerPointOver(const Engine::Transform* row, Engine::Vector3 offset) const {
    if (!row || !guiTimer) return offset;
    const Engine::Transform* parent = guiTimer->GetGameObject().GetTransform().Parent();
    const Engine::Vector3 world = row->Position();
    // The framework places the timer by its local position.
    const Engine::Vector3 local = parent ? parent->InverseTransformPoint({world.x, world.y, 0}) : world;
    return {local.x + offset.x, local.y + offset.y, 0};
}

Engine::Vector3 OmbrithManager::PlayerTimerPoint() const {
    if (!interactionManager) return SceneGameManager::PlayerTimerPoint();
    const bool attacking = playerMiner && playerMiner->IsAttacking;
    return attacking ? TimerPointOver(interactionManager->PlayerAttackPosition(),
                                      interactionManager->attackTimerOffset)
                     : TimerPointOver(interactionManager->PlayerDefensePosition(),
                                      interactionManager->defenseTimerOffset);
}

// Mirrors PlayerTimerPoint with the rows swapped: an attacking player waits on the defence row's
// point and a defending player on the attack row's, that is, where the other side is choosing.
Engine::Vector3 OmbrithManager::GetWaitingInstructionsPosition() const {
    if (!interactionManager) return SceneGameManager::GetWaitingInstructionsPosition();
    const bool attacking = playerMiner && playerMiner->IsAttacking;
    return attacking ? TimerPointOver(interactionManager->PlayerDefensePosition(),
                                      interactionManager->defenseTimerOffset)
                     : TimerPointOver(interactionManager->PlayerAttackPosition(),
                                      interactionManager->attackTimerOffset);
}

// There is one splash effect for the whole board, so a new call moves it away from wherever it was
// last playing. It is moved before it is played so that it starts in the right place. The sound
// plays even without the effect.
void OmbrithManager::PlaySplashAt(Engine::Vector3 where, const std::optional<std::string>& sound) {
    if (waterfallSplashPS) {
        waterfallSplashPS->MoveTo(where);
        waterfallSplashPS->Play();
    }
    Play(sound);
}

void OmbrithManager::ShowSelection(int lane, bool attacker) {
    if (lane == ::Quorvel::Common::Networking::NWNulls::INT || lane < 0)
        return;  // no choice: nothing to show
    // The lane alone is not enough, as each lane has a point on the attack row and one on the
    // defence row; attacker picks between them. A lane without a point shows nothing.
    auto at = interactionManager->GetInteractionPosition(lane, attacker);
    if (!at || !playerSelectionEffect) return;
    playerSelectionEffect->MoveTo(*at);
    playerSelectionEffect->Play();
}

// The splash and its sound start with the call itself, while the walk to the lane and the hiding
// run side by side in the returned task. The splash goes to the waterfall entry, or to the defence
// stand if the miner has none. Passing withSound as false keeps the splash but not its sound, as
// the replayed setup does.
OmbrithManager::FutureRef<> OmbrithManager::HideAtLane(Miner& miner, Direction side, float laneX,
                                                       std::optional<Engine::Vector3> from, bool withSound) {
    Engine::Vector3 entry =
        miner.WaterfallEntry() ? miner.WaterfallEntry()->Position() : miner.GetDefensePosition();
    PlaySplashAt(entry, withSound ? shortSplash : std::nullopt);
    return Tasks::All({miner.MoveMinerDefenseToLane(side, laneX, from), miner.HideBehindWaterfall()});
}

// Lays out the opening of a round for both the live and the replayed path. It sets IsAttacking and
// the facing at once, then returns a sequence the caller extends. The player always faces right
// and the opponent left, whichever of them attacks.
OmbrithManager::FutureRef<OmbrithManager::SequenceTask> OmbrithManager::PlaceMinersAndCarts(
    bool attacker, const OmbrithGameState* state) {
    playerMiner->IsAttacking = attacker;
    opponentMiner->IsAttacking = !attacker;
    playerMiner->FlipCharacter(Direction::Right);
    opponentMiner->FlipCharacter(Direction::Left);
    Miner& attackerMiner = attacker ? *playerMiner : *opponentMiner;
    Miner& defenderMiner = attacker ? *opponentMiner : *playerMiner;
    auto sequence = Tasks::Sequence();
    static const Quorvel::List<std::int64_t> kNoLanes;
    // Append opens a new step and Insert joins the latest one, so the piles, both miners and the
    // carts come on together. A round without a state drops an empty list; it is static so that
    // the reference handed over stays valid after this function returns.
    sequence->Append(prizeManager->SetAndDropLaneValues(state ? state->Lanes : kNoLanes));
    sequence->Insert(attackerMiner.PlaceMinerAttack());
    sequence->Insert(defenderMiner.PlaceMinerDefense());
    sequence->Insert(mineCarts->BringOnMineCarts(attacker ? Direction::Left : Direction::Right));
    return sequence;
}

// Joins the bat to whatever step was appended last, so where the caller places this call decides
// when the bat flies in. Without deflection data the bat is left as it is; with a lane that has no
// position it is reset but does not fly.
void OmbrithManager::BringBatOn(const OmbrithGameState* state, SequenceTask& sequence) {
    if (!state || !state->DeflectionData) return;
    bat->ToggleDizzy(false);
    bat->ToggleIdle(true);
    auto x = LaneX(state->DeflectionData->Lane);
    if (!x) return;
    auto swoop = bat->SwoopBatOnScreen(*x, FromDirection(state->DeflectionData->Direction));
    Engine::Ref<Bat> b = bat;
    // Hovering begins only once the swoop has ended, so that the two do not move the bat at the
    // same time.
    swoop->Then([b] {
        if (b) b->ToggleFloating(true);
    });
    sequence.Insert(swoop);
}

// Builds the live round: pieces come on, then the player's intro with its turn sound and the bat
// beside it, then the hiding if a choice was already made. The sequence carries copies of lane and
// role, so its ending does not read the record again.
OmbrithManager::FutureRef<> OmbrithManager::OnPrepareRound() {
    const int lane = PlayerLane(false);
    const bool attacker = PlayerAttacks(false);
    const OmbrithGameState* state = RoundState(false);
    auto sequence = PlaceMinersAndCarts(attacker, state);
    auto intro = playerMiner->IntroAnimation(attacker);
    auto sound = playerTurnStart;
    intro->OnStarted([sound] { Play(sound); });
    sequence->Append(intro);
    BringBatOn(state, *sequence.Get());
    // No action required means the player has already answered, for example when the game is
    // opened again in the middle of a round. A defending player is then put behind the water
    // straight away, but only in the first-person view, so a spectator is not shown the choice.
    const bool answered = CurrentGameData.Data.Player && !CurrentGameData.Data.Player->RequiresAction;
    if (answered && !attacker && IsShowingAsFirstPerson()) {
        if (auto x = LaneX(lane))
            sequence->Append(HideAtLane(*playerMiner, Direction::Left, *x, std::nullopt, true));
    }
    Engine::Ref<OmbrithManager> self(this);
    sequence->Then([self, lane, attacker] {
        if (self && self->IsShowingAsFirstPerson()) self->ShowSelection(lane, attacker);
    });
    return sequence;
}

// Rebuilds the previous round as it stood before the reveal, so every reader here is called with
// true. There is no intro and the hiding is silent, starting from the defence stand. A lane of -1
// or 0 means no choice, and the defending player then stays in front of the water.
OmbrithManager::FutureRef<> OmbrithManager::OnSetupPreviousRound() {
    const int lane = PlayerLane(true);
    const bool attacker = PlayerAttacks(true);
    const OmbrithGameState* state = RoundState(true);
    auto sequence = PlaceMinersAndCarts(attacker, state);
    if (!attacker && lane > 0) {
        if (auto x = LaneX(lane)) {
            sequence->Append(
                HideAtLane(*playerMiner, Direction::Left, *x, playerMiner->GetDefensePosition(), false));
        }
    }
    BringBatOn(state, *sequence.Get());
    Engine::Ref<OmbrithManager> self(this);
    sequence->Then([self, lane, attacker] {
        if (self) self->ShowSelection(lane, attacker);
    });
    return sequence;
}

// Offers the choice on the row that fits the role, and does nothing if the player has no answer to
// give.
OmbrithManager::FutureRef<> OmbrithManager::OnBeginRound() {
    const auto& player = CurrentGameData.Data.Player;
    if (!player || !player->RequiresAction) return Tasks::EmptyTween();
    const bool attacker = PlayerAttacks(false);
    auto sequence = Tasks::Sequence();
    auto areas = attacker ? interactionManager->BringOnInteractionAttack()
                          : interactionManager->BringOnInteractionDefense();
    Engine::Ref<OmbrithManager> self(this);
    // Touches are accepted only once the areas begin to appear, so nobody can choose a lane while
    // this task is still waiting its turn.
    areas->OnStarted([self, attacker] {
        if (!self) return;
        self->playerMiner->ToggleIdle(true, attacker);
        self->opponentMiner->ToggleIdle(true, !attacker);
        self->interactionManager->SetInputEnabled(true);
        self->interactionManager->TogggleRotation(true);
    });
    sequence->Append(areas);
    return Tasks::All({sequence});
}

OmbrithManager::FutureRef<> OmbrithManager::OnEndRound() {
    playerMiner->ToggleIdle(false, playerMiner->IsAttacking);
    opponentMiner->ToggleIdle(false, opponentMiner->IsAttacking);
    // A submitted answer has already sent the areas away in OnSubmitInteraction, so they are
    // removed here only if the round ended without one.
    if (HasSubmittedRoundAnswer(CurrentGameData)) return Tasks::EmptyTween();
    return interactionManager->AnimateOffInteractionAreas();
}

// Answers a touch at once with the selection mark, the end of the idle pose and no more input on
// that area. The areas' exit, the chosen area's own visual and the hiding then run together. An
// attacking player stays put, so for that role the hide sequence is empty.
OmbrithManager::FutureRef<> OmbrithManager::OnSubmitInteraction(InteractionArea& selectedArea) {
    auto visual = selectedArea.ShowSelectionVisual();
    const int lane = selectedArea.ButtonValue();
    ShowSelection(lane, PlayerAttacks(false));
    playerMiner->ToggleIdle(false, playerMiner->IsAttacking);
    selectedArea.SetInputEnabled(false);
    auto hide = Tasks::Sequence();
    if (!playerMiner->IsAttacking && lane > 0) {
        if (auto x = LaneX(lane))
            hide->Append(HideAtLane(*playerMiner, Direction::Left, *x, std::nullopt, true));
    }
    return Tasks::All({interactionManager->AnimateOffInteractionAreas(), visual, hide});
}

// Replays a choice already in the record through the same path as a touch. IsLane is asked before
// GetArea, so that a lane of -1 is not looked up.
Engine::Task<void> OmbrithManager::OnForceInteraction() {
    // A replayed round without a recorded choice selects no area.
    auto* area = interactionManager->IsLane(PlayerLane(false))
                     ? interactionManager->GetArea(PlayerLane(false))
                     : nullptr;
    if (!area) co_return;
    co_await Async(OnSubmitInteraction(*area));
}

// ---- the reveal -------------------------------------------------------------

OmbrithManager::FutureRef<> OmbrithManager::OnResolveRound() {
    // Builds the whole reveal as one sequence before any of it plays. The record has moved on by
    // now: the round being shown is the previous one, and the current one only tells the next
    // role. Values needed later are copied here, so callbacks do not depend on the record as it is
    // when they run.
    const auto& data = CurrentGameData.Data;
    // A side that made no choice still has to stand somewhere, so -1 becomes lane 1.
    auto position = [](int lane) { return lane == -1 ? 1 : lane; };
    const int playerLane = position(PlayerLane(true));
    const int opponentLane = position(OpponentLane(true));
    const auto* result = data.PreviousRoundData ? data.PreviousRoundData->RoundResult.get() : nullptr;
    const bool isTie = result && result->IsTie;
    const bool playerIsWinner = result && result->PlayerIsWinner;
    const int playerScore = data.Player ? data.Player->Score : 0;
    const int opponentScore = data.Opponent ? data.Opponent->Score : 0;
    const OmbrithGameState* state = RoundState(true);
    const int dropped = state ? state->DroppedLane.value_or(0) : 0;
    int winning = state ? state->WinningLane.value_or(0) : 0;
    const bool isGameOver = data.GameStatus.IsGameOver;
    const bool nextAttacker = PlayerAttacks(false);
    const bool wasAttacker = PlayerAttacks(true);
    const bool batDeflecting = bat->IsDeflecting;
    // True when the attacking side won: the player attacked and won, or defended and lost. The
    // coins then go to a cart, otherwise to the catch point on the defence row.
    const bool landsInCart = wasAttacker == playerIsWinner;
    const int lanes = prizeManager->GetNumberOfLanes();
    const float unit = Unit();

    // No dropped lane (0 or none in the record): nothing falls. A lane the
    // board does not have is logged and nothing falls either.
    const bool drops = dropped >= 1 && dropped <= lanes;
    if (dropped != 0 && !drops)
        Logger.Warn("The round names dropped lane {0}; the board has lanes 1 to {1}.", dropped, lanes);
    // Without a winning lane the coins drop straight.
    if (drops && (winning < 1 || winning > lanes)) {
        if (winning != 0)
            Logger.Warn("The round names winning lane {0}; the board has lanes 1 to {1}.", winning, lanes);
        // Making both lanes equal also rules out the bat's deflection further down. With dropped 2
        // and winning 0, winning becomes 2 and the coins fall straight down lane 2.
        winning = dropped;
    }

    playerSelectionEffect->Stop();
    Engine::Ref<OmbrithManager> self(this);
    auto sequence = Tasks::Sequence();
    sequence->Append(prizeManager->RemoveStackText());

    // While the player mines, the hidden defender first pretends to go to lane 2.
    if (wasAttacker) {
        // The opponent's true lane stays hidden through this pretence and is shown only when the
        // net swings. The short wait lets the walk begin before the hiding does, and the longer
        // one holds this step for pauseShowResolution before the player sets off.
        if (auto x = LaneX(DECOY_LANE)) {
            sequence->Insert(opponentMiner->MoveMinerDefenseToLane(Direction::Right, *x,
                                                                   opponentMiner->GetDefensePosition()));
            auto hide = opponentMiner->HideBehindWaterfall();
            hide->OnStarted([self] {
                if (!self) return;
                auto* entry = self->opponentMiner->WaterfallEntry();
                self->PlaySplashAt(entry ? entry->Position() : self->opponentMiner->GetDefensePosition(),
                                   self->shortSplash);
            });
            sequence->Insert(Tasks::Chain({Tasks::Wait(0.05f), hide}));
            sequence->Insert(Tasks::Wait(pauseShowResolution));
        }
    }

    // The attacker walks to its lane, one hop per lane.
    if (wasAttacker) {
        // Hops are counted from the miner's own side. In lane 3 of 4 the player, coming from the
        // left, makes 3 - 1 = 2 hops, and the opponent, coming from the right, makes 4 - 3 = 1.
        if (auto x = LaneX(playerLane))
            sequence->Append(playerMiner->MoveMinerAttackToLane(Direction::Left, *x, playerLane - 1));
    } else if (auto x = LaneX(opponentLane)) {
        sequence->Append(opponentMiner->MoveMinerAttackToLane(Direction::Right, *x, lanes - opponentLane,
                                                              opponentMiner->GetAttackPosition()));
    }

    // Axe and net swing together; at the net's swing the defender shows where it was.
    Miner& attackerMiner = wasAttacker ? *playerMiner : *opponentMiner;
    Miner& defenderMiner = wasAttacker ? *opponentMiner : *playerMiner;
    sequence->Append(attackerMiner.ResolveAttackAnimation(true));
    auto net = defenderMiner.ResolveAttackAnimation(false);
    const std::optional<float> opponentX = LaneX(opponentLane);
    // The opponent is moved to its real lane before its x is read for the splash; the other order
    // would splash at the decoy lane. A defending player already stands in its lane, so only the
    // splash is needed. The height comes from the player's waterfall entry in both cases.
    net->OnStarted([self, wasAttacker, opponentX] {
        if (!self) return;
        auto* entry = self->playerMiner->WaterfallEntry();
        const float entryY = entry ? entry->Position().y : self->playerMiner->GetDefensePosition().y;
        if (wasAttacker) {
            if (opponentX) self->opponentMiner->MinerDefensePosition(Direction::Right, *opponentX);
            self->PlaySplashAt({self->opponentMiner->Transform().Position().x, entryY, 0}, self->largeSplash);
        } else {
            self->PlaySplashAt({self->playerMiner->Transform().Position().x, entryY, 0}, self->largeSplash);
        }
    });
    sequence->Insert(net);

    // Where the coins land: the winning lane's cart, or its catch point on the defence row.
    Engine::Vector3 finalPoint{};
    if (drops) {
        std::optional<Engine::Vector3> at;
        if (landsInCart) {
            // The point is raised by a fifth of a unit above the cart's position, or lowered by
            // 0.22 of a unit below the catch point. If the lane has no position, finalPoint keeps
            // its zero value.
            at = mineCarts->GetCartPosition(winning);
            if (at) at->y += 0.2f * unit;
        } else {
            at = interactionManager->GetInteractionPosition(winning, false);
            if (at) at->y -= 0.22f * unit;
        }
        if (at) finalPoint = {at->x, at->y, 0};
        // The bat takes part only if it was deflecting and the coins really change lanes; with
        // equal lanes they fall straight past it.
        if (batDeflecting && winning != dropped) {
            sequence->Append(prizeManager->DropTokensWithDeflection(dropped, *bat, finalPoint, landsInCart));
        } else {
            sequence->Append(prizeManager->DropTokensToPosition(dropped, finalPoint, landsInCart));
        }
    }
    sequence->Append(Tasks::Wait(pauseShowResolution));

    // The outcome.
    std::string resolutionText;
    std::optional<std::string> resolutionSound;
    Engine::Ref<Quorvel::Common::Components::SimpleAnimationBehaviors> background;
    // Collects the animations that depend on the result, so that they can all join the coin fan's
    // step later.
    std::vector<FutureRef<>> outcome;
    // One unit above the landing point, used both for the ray burst and for the spot where the
    // coins fan out.
    const Engine::Vector3 raised{finalPoint.x, finalPoint.y + unit, 0};
    if (isTie) {
        resolutionText = TIE_TEXT;
        resolutionSound = SharedGameConfig->RoundTieSFX;
    } else if (playerIsWinner) {
        resolutionText = WIN_TEXT;
        resolutionSound = SharedGameConfig->RoundWinSFX;
        rayburstFlourish->SetEnabled(true);
        rayburstFlourish->GetGameObject().GetTransform().SetPosition(raised);
        background = winBackground;
        if (winBackground) {
            winBackground->SetEnabled(true);
            outcome.push_back(winBackground->AnimateOn());
        }
        outcome.push_back(opponentMiner->RoundLossAnimation(!wasAttacker));
        outcome.push_back(rayburstFlourish->Flourish());
    } else {
        resolutionText = LOSS_TEXT;
        resolutionSound = SharedGameConfig->RoundLostSFX;
        background = lossBackground;
        if (lossBackground) {
            lossBackground->SetEnabled(true);
            outcome.push_back(lossBackground->AnimateOn());
        }
        outcome.push_back(playerMiner->RoundLossAnimation(wasAttacker));
    }
    // Win and loss are worded from the player's view, so a spectator gets no text. The sound is
    // still played.
    if (!IsShowingAsFirstPerson()) resolutionText.clear();

    // Without fallen coins this is an empty task, still needed because its start sets the banner
    // text and plays the sound.
    auto fan = drops ? prizeManager->ShowPrizes(dropped, raised) : FutureRef<>(Tasks::EmptyTween());
    fan->OnStarted([self, resolutionText, resolutionSound] {
        if (!self) return;
        self->centerText->SetText(resolutionText);
        Play(resolutionSound);
    });
    sequence->Append(fan);
    sequence->Insert(centerText->AnimateOn());
    sequence->InsertRange(outcome);

    // The exits, the bat, the carts and the coins' flight below are all inserted into this step,
    // so the board empties while the banner fades.
    sequence->Append(centerText->AnimateOff(SharedGameConfig->TimeToShowCenterText));
    // After the last round the miners stay on the board, as OnGameOver poses them there.
    if (!isGameOver) {
        auto playerExit = playerMiner->PostRevealAnimation(wasAttacker, Direction::Left);
        playerExit->OnStarted([self] {
            if (self) self->PlaySplashAt(self->playerMiner->Transform().Position(), self->shortSplash);
        });
        sequence->Insert(playerExit);
        sequence->Insert(opponentMiner->PostRevealAnimation(!wasAttacker, Direction::Right));
        if (batDeflecting) {
            auto off = bat->SwoopBatOffScreen();
            Engine::Ref<Bat> b = bat;
            off->OnStarted([b] {
                if (b) b->ToggleFloating(false);
            });
            sequence->Insert(off);
        }
    }
    // The carts leave by the side BringOnMineCarts brought them from: left if the player attacked,
    // right otherwise.
    sequence->Insert(mineCarts->MoveMineCartsOffscreen(wasAttacker ? Direction::Left : Direction::Right));
    // A tie has no winning panel, so the coins leave towards the two off-screen points and the
    // scores are not written.
    if (isTie) {
        if (drops) {
            const Engine::Vector3 left =
                LeftOffScreenPoint ? LeftOffScreenPoint->Position() : Engine::Vector3{};
            const Engine::Vector3 right =
                RightOffscreenPoint ? RightOffscreenPoint->Position() : Engine::Vector3{};
            sequence->Insert(prizeManager->MoveTokensOffScreen(dropped, left, right));
        }
    } else {
        auto* panel = playerIsWinner ? gameHud->playerHud.Get() : gameHud->opponentHud.Get();
        auto flight = drops ? prizeManager->MovePrizeToHud(
                                  dropped, panel ? panel->GetTokenPosition() : Engine::Vector3{})
                            : FutureRef<>(Tasks::EmptyTween());
        // The scores change when the flight ends, so the numbers rise as the coins arrive. With no
        // coins the flight is an empty task, and the scores are written all the same.
        flight->Then([self, playerScore, opponentScore] {
            if (!self) return;
            self->gameHud->playerHud->SetPlayerScore(playerScore);
            self->gameHud->opponentHud->SetPlayerScore(opponentScore);
            Play(self->SharedGameConfig->TokenCollectedSFX);
        });
        sequence->Insert(flight);
    }
    if (background) sequence->Insert(background->AnimateOff());

    // Announces the role for the coming round, so it is left out when there is none.
    if (!isGameOver) {
        auto next = centerText->AnimateOn();
        next->OnStarted([self, nextAttacker] {
            if (!self) return;
            std::string text;
            if (self->IsShowingAsFirstPerson()) text = nextAttacker ? NEXT_ATTACK_TEXT : NEXT_DEFENSE_TEXT;
            self->centerText->SetText(text);
        });
        sequence->Append(next);
        sequence->Append(centerText->AnimateOff(SharedGameConfig->TimeToShowCenterText));
    }

    // Puts out what the reveal switched on, once everything has played. If coins fell, their pile
    // is reset; otherwise there is no pile to reset and only the prizesSet flag is cleared.
    sequence->Then([self, dropped, drops] {
        if (!self) return;
        if (self->winBackground) self->winBackground->SetEnabled(false);
        if (self->lossBackground) self->lossBackground->SetEnabled(false);
        self->rayburstFlourish->SetEnabled(false);
        self->waterfallSplashPS->Stop();
        if (drops) {
            self->prizeManager->ResetPrizeStack(dropped);
        } else {
            self->prizeManager->prizesSet = false;
        }
    });
    return sequence;
}

// Poses both miners by the final result, using the role each was last given. A tie changes
// neither. The poses are only started, so the returned task is empty and nothing waits for them.
OmbrithManager::FutureRef<> OmbrithManager::OnGameOver() {
    const auto& status = CurrentGameData.Data.GameStatus;
    const bool playerAttacking = playerMiner->IsAttacking;
    if (status.IsWinner) {
        playerMiner->PlayWinningAnimation(true, playerAttacking);
        opponentMiner->ToggleLoseAnimation(true, !playerAttacking);
    } else if (!status.IsTie) {
        opponentMiner->PlayWinningAnimation(true, !playerAttacking);
        playerMiner->ToggleLoseAnimation(true, playerAttacking);
    }
    return Tasks::EmptyTween();
}

// Puts the board straight into the current round without playing the entrance sequences: each
// piece gets its Reconnect call with the role or lane it needs, and leftover effects are put out.
OmbrithManager::FutureRef<> OmbrithManager::OnSetReconnectContinueGame() {
    const bool attacker = PlayerAttacks(false);
    const OmbrithGameState* state = RoundState(false);
    centerText->SetEnabled(true);
    centerText->Reconnect();
    playerMiner->SetEnabled(true);
    opponentMiner->SetEnabled(true);
    playerMiner->Reconnect(attacker);
    playerMiner->FlipCharacter(Direction::Right);
    opponentMiner->Reconnect(!attacker);
    opponentMiner->FlipCharacter(Direction::Left);
    mineCarts->Reconnect(attacker);
    static const Quorvel::List<std::int64_t> kNoLanes;
    prizeManager->Reconnect(state ? state->Lanes : kNoLanes);
    interactionManager->Reconnect();
    // batX is filled only when both the state and its deflection data exist, so the branch below
    // can read the direction without testing them again. A deflection lane without a position
    // counts as no bat.
    std::optional<float> batX;
    if (state && state->DeflectionData) batX = LaneX(state->DeflectionData->Lane);
    if (batX) {
        bat->Reconnect(true, *batX, FromDirection(state->DeflectionData->Direction));
    } else {
        bat->Reconnect(false, 0, Direction::Left);
    }
    waterfallSplashPS->Stop();
    playerSelectionEffect->Stop();
    rayburstFlourish->SetEnabled(false);
    Miner& attackerMiner = attacker ? *playerMiner : *opponentMiner;
    Miner& defenderMiner = attacker ? *opponentMiner : *playerMiner;
    // Started, not awaited: the hops run by themselves.
    (void)attackerMiner.PlaceMinerAttack();
    (void)defenderMiner.PlaceMinerDefense();
    return Tasks::EmptyTween();
}

}  // namespace Quorvel::Games::Ombrith
