#pragma once
// ShootingGalleryManager: the shooting gallery ("Jabberlow"). Each round a
// prize stack stands at the front of a conveyor; both players stop a marker
// sweeping over their water meter to choose how much water to shoot; at the
// reveal the cannons spray, the monkeys climb in proportion to the shots,
// the server's verdict is shown and the stack's tokens fly to the winner (off
// the screen on a tie). Water comes back between rounds. The manager only
// shows the record: the server decides every round.
//
// Round preparation waits for the prize drop at most prizeDropTimeLimit
// seconds, then logs and goes on.

#include <optional>
#include <string>

#include "src/Games/Jabberlow/Game/CannonElements.h"
#include "src/Games/Jabberlow/Game/Monkey.h"
#include "src/Games/Jabberlow/Game/PrizeManager.h"
#include "src/Games/Jabberlow/Records/ShootingGalleryGameState.h"
#include "src/Games/Jabberlow/Records/ShootingGalleryPlayerState.h"
#include "src/Games/Jabberlow/Records/ShootingGallerySpecificData.h"
#include "src/Games/Scene/FlourishCreator.h"
#include "src/Games/Scene/GameButton.h"
#include "src/Games/Scene/SceneGameManager.h"
#include "src/Games/Scene/Sunrays.h"
#include "src/Shared/Networking/Records/ValueInteraction.h"
#include "src/Shared/Networking/Records/WinnableRoundResult.h"

namespace Quorvel::Games::ShootingGallery {

struct ShootingGalleryTraits {
    using Tag = ShootingGallerySpecificData;
    using GameState = ShootingGalleryGameState;
    using Interaction = ::Quorvel::Common::Networking::ValueInteraction<int>;
    using PlayerState = ShootingGalleryPlayerState;
    using RoundResult = ::Quorvel::Common::Networking::WinnableRoundResult;
    using InteractionHandler = ::Quorvel::Games::Common::GameButton;
};

class ShootingGalleryManager : public ::Quorvel::Games::Common::SceneGameManager<ShootingGalleryTraits> {
public:
    using GameButton = ::Quorvel::Games::Common::GameButton;
    using CentralText = ::Quorvel::Games::Common::CentralText;
    using FlourishCreator = ::Quorvel::Games::Common::FlourishCreator;

    static constexpr const char* ACTION_TEXT = "Tap \"Fire!\" to choose how\nmuch water to shoot!";
    static constexpr const char* START_TEXT = "LET'S GO!";
    // How far above the player's timer the recharge note stands: in the open
    // middle of the board between the trees, clear of the round's
    // instruction, which comes up while the note still shows.
    static constexpr float RECHARGE_NOTE_RISE = 450;

    // Attaches the manager to the match's objects when the game is ShootingGalleryGame.
    static void Register();
    // The note of the water both sides got back: "+25 water\nfor both players"
    // when both got the same, each side's gain otherwise.
    static std::string RechargeText(int playerGain, int opponentGain);

    Engine::Ref<CentralText> centerText;
    Engine::Ref<PrizeManager> prizeManager;
    Engine::Ref<GameButton> waterSelectionButton;
    Engine::Ref<FlourishCreator> flourishOne, flourishTwo;
    Engine::Ref<::Quorvel::Games::Common::Sunrays> sunrays;
    Engine::Ref<WaterMeter> playerWaterMeter, opponentWaterMeter;
    Engine::Ref<WaterCannon> playerWaterCannon, opponentWaterCannon;
    Engine::Ref<WaterTarget> playerWaterTarget, opponentWaterTarget;
    Engine::Ref<Monkey> playerMonkey, opponentMonkey;
    float pauseShowResolution = 0;
    float rechargeWaterTime = 0.65f;
    float prizeDropTimeLimit = 8;
    Engine::Vector3 flourishSizeShowAnswer{0.5f, 0.5f, 0.5f};
    Engine::Vector3 flourishSizeShowPrize{1, 1, 1};
    Engine::Vector3 flouishSizeShowMystery{0.75f, 0.75f, 0.75f};
    std::optional<std::string> mysteryTokenRevealSFX, conveyorBeltSFX, monkeyStartClimbSFX, monkeyGivesUpSFX,
        monkeyGetsTopSFX, monkeyClimbDownSFX, monkeyEndGameCelebrationSFX, chargingWaterMeterSFX,
        revealWaterMeterSFX;

    ::Quorvel::Games::Common::GameTypes GameType() const override {
        return ::Quorvel::Games::Common::GameTypes::ShootingGalleryGame;
    }
    void SetReferences(::Quorvel::Games::Common::GameLoader& gameLoader) override;
    std::string NormalActionText() const override { return ACTION_TEXT; }
    std::string QuickActionText() const override { return ACTION_TEXT; }

    void OnBeginGame() override;
    FutureRef<> OnRemoveInstructions() override;
    FutureRef<> SetupCenterText() override;
    FutureRef<> PrepareBoard() override;
    FutureRef<> OnSetupPreviousRound() override;
    FutureRef<> OnPrepareRound() override;
    FutureRef<> OnBeginRound() override;
    FutureRef<> OnSubmitInteraction(GameButton& selection) override;
    Engine::Task<void> OnForceInteraction() override;
    FutureRef<> OnEndRound() override;
    FutureRef<> OnPreResolveRound() override;
    FutureRef<> OnResolveRound() override;
    Engine::Vector3 GameOverTextPosition() const override;
    FutureRef<> OnGameOver() override;
    FutureRef<> OnSetReconnectContinueGame() override;
    // The board needs the round's state and both sides' water.
    std::optional<std::string> MalformedReason(const Record& record) const override;

    // What the last round preparation showed as the recharge note ("" for none).
    const std::string& LastRechargeNote() const { return lastRechargeNote; }

protected:
    int GetSpecificInteractionValue(const GameButton& selection) const override;

private:
    using Side = Record::DataTree::Side;
    static int WaterOf(const std::shared_ptr<Side>& side, bool previous);
    static int ValueOf(const std::shared_ptr<Side>& side, bool previous);
    // The round's prizes the board lays out: the whole list in round 1, the
    // part from `AutoProgression` on after it.
    static Quorvel::List<ShootingGalleryPrizeData> LaidOut(const ShootingGalleryGameState& state,
                                                           int roundNumber);
    void PlaySound(const std::optional<std::string>& clip) const;

    std::string lastRechargeNote;
};

}  // namespace Quorvel::Games::ShootingGallery
