#pragma once
// OmbrithManager: the mining game on the match framework. Each round one
// side mines (the attacker) and the other steals (the defender), as the
// server's IsAttacker says; both pick a lane by tapping its area, and the
// server names the dropped lane, the winning lane and the round's winner.
// The manager fills the framework's hooks: it binds the board's pieces,
// opens the player's choice on the row of its role and acts out what the
// server decided. It keeps no round state of its own beyond what the
// pieces hold (the miners' roles, the bat's deflecting flag, whether the
// piles are set).
//
// Lanes are numbered 1..n from left to right. The player's miner stands on
// the left facing right, the opponent's on the right facing left. A round
// without a choice reads as lane -1 (no area, no selection glow); a lane
// outside 1..n in the record is logged and left out of what is drawn.

#include <optional>
#include <string>

#include "src/Games/Ombrith/Direction.h"
#include "src/Games/Ombrith/Game/Entities/Bat.h"
#include "src/Games/Ombrith/Game/Entities/ClickAreaManager.h"
#include "src/Games/Ombrith/Game/Entities/MineCartsManager.h"
#include "src/Games/Ombrith/Game/Entities/Miner.h"
#include "src/Games/Ombrith/Game/Entities/PrizeManager.h"
#include "src/Games/Ombrith/Game/Entities/SplashEffect.h"
#include "src/Games/Ombrith/Game/Entities/TokenCrystals.h"
#include "src/Games/Ombrith/Records/OmbrithData.h"
#include "src/Games/Ombrith/Records/OmbrithGameState.h"
#include "src/Games/Ombrith/Records/OmbrithPlayerState.h"
#include "src/Games/Scene/FlourishCreator.h"
#include "src/Games/Scene/InteractionArea.h"
#include "src/Games/Scene/SceneGameManager.h"
#include "src/Shared/Networking/Records/ValueInteraction.h"
#include "src/Shared/Networking/Records/WinnableRoundResult.h"

namespace Quorvel::Games::Ombrith {

struct OmbrithGameTraits {
    using Tag = OmbrithData;
    using GameState = OmbrithGameState;
    using Interaction = ::Quorvel::Common::Networking::ValueInteraction<int>;
    using PlayerState = OmbrithPlayerState;
    using RoundResult = ::Quorvel::Common::Networking::WinnableRoundResult;
    using InteractionHandler = ::Quorvel::Games::Common::InteractionArea;
};

class OmbrithManager : public ::Quorvel::Games::Common::SceneGameManager<OmbrithGameTraits> {
public:
    using InteractionArea = ::Quorvel::Games::Common::InteractionArea;
    using SequenceTask = ::Quorvel::Common::Sequencing::SequenceTask;

    static constexpr const char* START_ATTACK_TEXT = "START BY\nMINING COINS";
    static constexpr const char* START_DEFENSE_TEXT = "START BY\nSTEALING COINS";
    static constexpr const char* NEXT_ATTACK_TEXT = "YOUR TURN\nTO MINE";
    static constexpr const char* NEXT_DEFENSE_TEXT = "NOW TRY\nTO STEAL";
    static constexpr const char* TIE_TEXT = "TIE ROUND";
    static constexpr const char* WIN_TEXT = "GREAT!";
    static constexpr const char* LOSS_TEXT = "UH OH...";
    // The lane the hidden defender pretends to go to while the player mines.
    static constexpr int DECOY_LANE = 2;

    // Attaches the manager to the match's objects when the game is OmbritGame.
    static void Register();
    static Direction FromDirection(DeflectionDirections deflectionDirections) {
        return ::Quorvel::Games::Ombrith::FromDirection(deflectionDirections);
    }

    Engine::Ref<::Quorvel::Games::Common::CentralText> centerText;
    Engine::Ref<Miner> playerMiner;
    Engine::Ref<Miner> opponentMiner;
    Engine::Ref<MineCartsManager> mineCarts;
    Engine::Ref<TokenCrystals> tokenCrystals;
    Engine::Ref<PrizeManager> prizeManager;
    Engine::Ref<ClickAreaManager> interactionManager;
    Engine::Ref<Bat> bat;
    Engine::Ref<SplashEffect> waterfallSplashPS;
    Engine::Ref<SplashEffect> playerSelectionEffect;
    Engine::Ref<::Quorvel::Games::Common::FlourishCreator> rayburstFlourish;
    float pauseShowResolution = 0;
    std::optional<std::string> shortSplash;
    std::optional<std::string> largeSplash;
    std::optional<std::string> playerTurnStart;

    ::Quorvel::Games::Common::GameTypes GameType() const override {
        return ::Quorvel::Games::Common::GameTypes::OmbritGame;
    }
    void SetReferences(::Quorvel::Games::Common::GameLoader& gameLoader) override;
    void OnStartGame() override;
    void OnBeginGame() override;
    FutureRef<> SetupCenterText() override;
    FutureRef<> PrepareBoard() override;
    std::string NormalActionText() const override;
    std::string QuickActionText() const override;
    Engine::Vector3 PlayerTimerPoint() const override;
    Engine::Vector3 GetWaitingInstructionsPosition() const override;
    FutureRef<> OnPrepareRound() override;
    FutureRef<> OnSetupPreviousRound() override;
    FutureRef<> OnBeginRound() override;
    FutureRef<> OnEndRound() override;
    FutureRef<> OnSubmitInteraction(InteractionArea& selectedArea) override;
    Engine::Task<void> OnForceInteraction() override;
    FutureRef<> OnResolveRound() override;
    FutureRef<> OnGameOver() override;
    FutureRef<> OnSetReconnectContinueGame() override;
    // The board needs the player's role in the current round.
    std::optional<std::string> MalformedReason(const Record& record) const override;

    // ---- the record, as the hooks read it --------------------------------
    // The side's lane in the current or the previous round; -1 without one.
    int PlayerLane(bool previous) const;
    int OpponentLane(bool previous) const;
    bool PlayerAttacks(bool previous) const;
    const OmbrithGameState* RoundState(bool previous) const;
    // One board unit in world points: the scale of the fixed offsets below.
    float Unit() const { return tokenCrystals ? tokenCrystals->BoardUnit() : 1.0f; }

private:
    // Both miners' roles and facings, the piles, the entry hops and the carts.
    FutureRef<SequenceTask> PlaceMinersAndCarts(bool attacker, const OmbrithGameState* state);
    // With deflection data, the bat swoops in (then floats) with the sequence's last group.
    void BringBatOn(const OmbrithGameState* state, SequenceTask& sequence);
    // The lane's x, or nothing (logged) for a number that names no lane.
    std::optional<float> LaneX(int lane) const;
    void PlaySplashAt(Engine::Vector3 where, const std::optional<std::string>& sound);
    void ShowSelection(int lane, bool attacker);
    // The timer's parent's local point over a world point, moved by `offset`.
    Engine::Vector3 TimerPointOver(const Engine::Transform* row, Engine::Vector3 offset) const;
    // The miner's hop behind the waterfall at its lane, with the splash.
    FutureRef<> HideAtLane(Miner& miner, Direction side, float laneX, std::optional<Engine::Vector3> from,
                           bool withSound);
};

}  // namespace Quorvel::Games::Ombrith
