#pragma once
// MagnetGameManager: the magnet game on the match framework. Each round both
// sides secretly pick one charge on their own magnet; the round's prize
// tokens drop onto the pedestal, both charges are revealed, each magnet
// fills by its charge, and the tokens fly to the round winner's magnet and
// on into that side's score, or off the screen on a tie. The server decides
// everything; the manager only shows the record.

#include <optional>
#include <string>
#include <vector>

#include "src/Games/Feldcrank/Game/MagnetApparatus.h"
#include "src/Games/Feldcrank/Game/PrizePedestal.h"
#include "src/Games/Feldcrank/Game/PrizeSpawner.h"
#include "src/Games/Feldcrank/Game/PrizeText.h"
#include "src/Games/Feldcrank/Records/MagnetPlayerState.h"
#include "src/Games/Feldcrank/Records/MagnetSpecificData.h"
#include "src/Games/Feldcrank/Records/PrizeOnlyGameState.h"
#include "src/Games/Scene/FlourishCreator.h"
#include "src/Games/Scene/GameButton.h"
#include "src/Games/Scene/SceneGameManager.h"
#include "src/Shared/Networking/Records/ButtonInteraction.h"
#include "src/Shared/Networking/Records/WinnableRoundResult.h"

namespace Quorvel::Games::MagnetGame {

struct MagnetGameTraits {
    using Tag = MagnetSpecificData;
    using GameState = PrizeOnlyGameState;
    using Interaction = ::Quorvel::Common::Networking::ButtonInteraction<int>;
    using PlayerState = MagnetPlayerState;
    using RoundResult = ::Quorvel::Common::Networking::WinnableRoundResult;
    using InteractionHandler = ::Quorvel::Games::Common::GameButton;
};

class MagnetGameManager : public ::Quorvel::Games::Common::SceneGameManager<MagnetGameTraits> {
public:
    using GameButton = ::Quorvel::Games::Common::GameButton;
    using CentralText = ::Quorvel::Games::Common::CentralText;
    using FlourishCreator = ::Quorvel::Games::Common::FlourishCreator;

    static constexpr const char* ACTION_TEXT = "Select a Magnet Charge";
    static constexpr const char* LOCKED_TEXT = "LOCKED & LOADED!";
    static constexpr const char* START_TEXT = "LET'S GO!";
    static constexpr const char* WIN_TEXT = "NICE!";
    static constexpr const char* LOSS_TEXT = "OH NO...";
    static constexpr const char* TIE_TEXT = "TIE ROUND";
    static constexpr const char* TIE_SUBTITLE = "No coins";
    static constexpr const char* PLAYER_MISSED = "You didn't submit a charge";
    static constexpr const char* OPPONENT_MISSED = "Your opponent didn't submit a charge";
    static constexpr const char* NOBODY_SUBMITTED = "Nobody submitted a charge";

    // Attaches the manager to the match's objects when the game is MagnetGame.
    static void Register();

    Engine::Ref<GameButton> opponentSelection;
    Engine::Ref<CentralText> centerText;
    Engine::Ref<MagnetApparatus> playerMagnet;
    Engine::Ref<MagnetApparatus> opponentMagnet;
    Engine::Ref<PrizePedestal> prizePedestal;
    Engine::Ref<PrizeSpawner> tokenSpawner;
    Engine::Ref<::Quorvel::Games::MagnetGame::PrizeText> prizeText;
    Engine::Ref<FlourishCreator> rayburstFlourish;
    Engine::Ref<FlourishCreator> glowFlourishOne;
    Engine::Ref<FlourishCreator> glowFlourishTwo;
    float pauseTimeAtMagnet = 1;
    float pauseTimeBackground = 0.5f;
    std::optional<std::string> magnetWooshSFX;
    std::optional<std::string> magnetWarmupSFX;
    std::optional<std::string> magnetChargeSFX;
    std::optional<std::string> magnetPopSFX;

    ::Quorvel::Games::Common::GameTypes GameType() const override {
        return ::Quorvel::Games::Common::GameTypes::MagnetGame;
    }
    void SetReferences(::Quorvel::Games::Common::GameLoader& gameLoader) override;
    std::string NormalActionText() const override { return ACTION_TEXT; }
    std::string QuickActionText() const override { return ACTION_TEXT; }
    std::string ChoicesLockedText() const override { return LOCKED_TEXT; }

    void OnStartGame() override;
    void OnBeginGame() override;
    FutureRef<> OnSetupPreviousRound() override;
    FutureRef<> OnRemoveInstructions() override;
    FutureRef<> SetupCenterText() override;
    FutureRef<> PrepareBoard() override;
    FutureRef<> OnPrepareRound() override;
    FutureRef<> OnBeginRound() override;
    FutureRef<> OnPlaceWaitingInstructions() override;
    FutureRef<> OnPreResolveRound() override;
    FutureRef<> OnResolveRound() override;
    FutureRef<> OnGameEndedFromNonSubmission() override;
    FutureRef<> OnGameOver() override;
    FutureRef<> OnSubmitInteraction(GameButton& selection) override;
    FutureRef<> OnSetReconnectContinueGame() override;

    // The round's centre text and subtitle for a decided round: the outcome's
    // banner, and who did not submit (else the outcome's default subtitle).
    struct RevealTexts {
        std::string centre;
        std::string subtitle;
    };
    static RevealTexts TextsFor(bool isTie, bool playerIsWinner, bool didPlayerSubmit,
                                bool didOpponentSubmit);
    // Who did not submit, or nothing when both did.
    static std::optional<std::string> MissingSubtitle(bool didPlayerSubmit, bool didOpponentSubmit);

private:
    using Side = Record::DataTree::Side;
    using SideRound = typename Side::Round;
    // A side's charge in its round record; nothing when missing or the null sentinel.
    static std::optional<int> Charge(const std::shared_ptr<SideRound>& round);
    static std::vector<int> AvailableCharges(const std::shared_ptr<SideRound>& round);
    static std::shared_ptr<SideRound> CurrentOf(const std::shared_ptr<Side>& side) {
        return side ? side->CurrentRoundData : nullptr;
    }
    static std::shared_ptr<SideRound> PreviousOf(const std::shared_ptr<Side>& side) {
        return side ? side->PreviousRoundData : nullptr;
    }
    template <typename RoundPtr>
    static long long PrizeOf(const RoundPtr& round) {
        return round && round->GameState ? static_cast<long long>(round->GameState->Prize) : -1;
    }
    // The subtitle banner's chain: shown now, on with `text`, off after the centre time.
    FutureRef<> SubtitleChain(const std::string& text);
    static void Play(const std::optional<std::string>& clip);
};

}  // namespace Quorvel::Games::MagnetGame
