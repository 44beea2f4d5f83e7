#pragma once
// AsteroidGameManager: the asteroid game ("Drellion") on the match
// framework. One ship climbs a field of asteroids; each round both players
// pick a boost of 0, 1 or 2, the ship flies the player's boost and then the
// opponent's, mines the asteroid in row (player's + opponent's boost), the
// owner of that asteroid's side collects its tokens (or fuel: the payout
// flies as tokens either way, while the fuel meters follow the record's
// Fuel), and the field scrolls on by DistanceTraveled + AutoProgression.
// Everything shown comes from the record; the manager decides nothing.
//
// Missing boosts, distances and progressions (absent or the record's null)
// count as 0, except the player's current boost, whose absence means the
// player has not chosen yet. A resolution that reaches a row with no
// asteroid mines nothing and logs it.

#include <optional>
#include <string>
#include <vector>

#include "src/Games/Drellion/Game/AsteroidManager.h"
#include "src/Games/Drellion/Game/BackgroundFades.h"
#include "src/Games/Drellion/Game/CenterBoosts.h"
#include "src/Games/Drellion/Game/PlayerPanel.h"
#include "src/Games/Drellion/Game/PlayerShip.h"
#include "src/Games/Drellion/Records/AsteroidGameState.h"
#include "src/Games/Drellion/Records/AsteroidPlayerState.h"
#include "src/Games/Drellion/Records/AsteroidSpecificData.h"
#include "src/Games/Scene/GameButton.h"
#include "src/Games/Scene/SceneGameManager.h"
#include "src/Games/Scene/TokenSpawner.h"
#include "src/Shared/Networking/Records/ButtonInteraction.h"
#include "src/Shared/Networking/Records/WinnableRoundResult.h"

namespace Quorvel::Games::AsteroidGame {

struct AsteroidGameTraits {
    using Tag = AsteroidSpecificData;
    using GameState = AsteroidGameState;
    using Interaction = ::Quorvel::Common::Networking::ButtonInteraction<int>;
    using PlayerState = AsteroidPlayerState;
    using RoundResult = ::Quorvel::Common::Networking::WinnableRoundResult;
    using InteractionHandler = ::Quorvel::Games::Common::GameButton;
};

class AsteroidGameManager : public ::Quorvel::Games::Common::SceneGameManager<AsteroidGameTraits> {
public:
    using GameButton = ::Quorvel::Games::Common::GameButton;
    using CentralText = ::Quorvel::Games::Common::CentralText;
    using Behaviors = ::Quorvel::Common::Components::SimpleAnimationBehaviors;

    static constexpr const char* TITLE = "Drellion";
    static constexpr const char* GREAT_TEXT = "GREAT!";
    static constexpr const char* OUCH_TEXT = "OUCH...";
    static constexpr const char* GOOD_FOR_YOU_TEXT = "GOOD FOR YOU!";
    static constexpr const char* UH_OH_TEXT = "UH-OH...";

    // Attaches the manager to the match's objects when the game is AsteroidGame.
    static void Register();

    Engine::Ref<Behaviors> topFade, bottomFade;
    Engine::Ref<CentralText> centerTextOne, centerTextTwo;
    Engine::Ref<Behaviors> centerDividerDots;
    Engine::Ref<PlayerShip> playerShip;
    Engine::Ref<AsteroidManager> asteroidManager;
    Engine::Ref<CenterBoosts> centerBoosts;
    Engine::Ref<PlayerPanel> playerPanel;
    Engine::Ref<::Quorvel::Games::Common::TokenSpawner> tokenSpawner;
    std::optional<std::string> boostsLocked, miningActive;

    ::Quorvel::Games::Common::GameTypes GameType() const override {
        return ::Quorvel::Games::Common::GameTypes::AsteroidGame;
    }
    std::string NormalActionText() const override { return "Fly 0, 1 or 2 Spaces"; }
    std::string QuickActionText() const override { return "Select Boost Now!"; }
    void SetReferences(::Quorvel::Games::Common::GameLoader& gameLoader) override;
    void OnStartGame() override;
    void OnBeginGame() override;
    FutureRef<> SetupCenterText() override;
    FutureRef<> PrepareBoard() override;
    FutureRef<> OnRemoveInstructions() override;
    FutureRef<> OnSetupPreviousRound() override;
    FutureRef<> OnPrepareRound() override;
    FutureRef<> OnBeginRound() override;
    FutureRef<> OnSubmitInteraction(GameButton& selection) override;
    Engine::Task<void> OnForceInteraction() override;
    FutureRef<> OnEndRound() override;
    FutureRef<> OnPreResolveRound() override;
    FutureRef<> OnResolveRound() override;
    FutureRef<> OnGameEndedFromNonSubmission() override;
    FutureRef<> OnGameOver() override;
    FutureRef<> OnSetReconnectContinueGame() override;
    // The board needs the player's round state and the round's field.
    std::optional<std::string> MalformedReason(const Record& record) const override;

    // ---- what the record says (each 0 when missing, as above) -------------
    std::optional<int> CurrentBoost() const;
    int PreviousBoost(bool player) const;
    int CurrentFuel(bool player) const;
    int PreviousFuel(bool player) const;
    std::vector<int> AvailableBoosts() const;
    // DistanceTraveled + AutoProgression of the current round's field.
    int ScrollDistance() const;
    // The outcome of a mined asteroid: the result text and whether it is the
    // player's loss (then RoundLostSFX plays).
    static const char* ResultText(bool isPlayers, std::int64_t value);
    static bool IsLoss(bool isPlayers, std::int64_t value);

private:
    const AsteroidPlayerState* State(bool player, bool current) const;
    const AsteroidGameState* Field() const;
    int RoundNumberOfRecord() const;
    Engine::Vector3 HomePosition() const;
    void PlayOnce(const std::optional<std::string>& clip) const;
    // The player's icon locks in `value` (with its waiting loops).
    FutureRef<> LockPlayerChoice(int value);
    // The opponent's icon comes on; then both icons wait for the reveal.
    FutureRef<> ShowOpponentSelection();
};

}  // namespace Quorvel::Games::AsteroidGame
