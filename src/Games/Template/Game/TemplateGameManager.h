#pragma once
// TemplateGameManager: the smallest complete mini-game. Each round the
// player picks one of a panel of value buttons (the values come from the
// game record and are read when the board is prepared); at the reveal as
// many tokens as the picked value fan out and fly into the player's HUD.

#include <string>
#include <vector>

#include "src/Games/Scene/GameButton.h"
#include "src/Games/Scene/SceneGameManager.h"
#include "src/Games/Scene/TokenSpawner.h"
#include "src/Games/Template/Game/ButtonPanel.h"
#include "src/Games/Template/Records/TemplateGameData.h"
#include "src/Games/Template/Records/TemplateGameState.h"
#include "src/Games/Template/Records/TemplatePlayerState.h"
#include "src/Shared/Networking/Records/ButtonInteraction.h"
#include "src/Shared/Networking/Records/EmptyRoundResult.h"

namespace Quorvel::Games::TemplateGame {

struct TemplateGameTraits {
    using Tag = TemplateGameData;
    using GameState = TemplateGameState;
    using Interaction = ::Quorvel::Common::Networking::ButtonInteraction<int>;
    using PlayerState = TemplatePlayerState;
    using RoundResult = ::Quorvel::Common::Networking::EmptyRoundResult;
    using InteractionHandler = ::Quorvel::Games::Common::GameButton;
};

class TemplateGameManager : public ::Quorvel::Games::Common::SceneGameManager<TemplateGameTraits> {
public:
    using GameButton = ::Quorvel::Games::Common::GameButton;

    // Attaches the manager to the match's objects when the game is TemplateGame.
    static void Register();

    std::vector<Engine::Ref<GameButton>> buttons;
    Engine::Ref<ButtonPanel> playerButtons;
    Engine::Ref<::Quorvel::Games::Common::TokenSpawner> tokenSpawner;

    ::Quorvel::Games::Common::GameTypes GameType() const override {
        return ::Quorvel::Games::Common::GameTypes::TemplateGame;
    }
    void SetReferences(::Quorvel::Games::Common::GameLoader& gameLoader) override;
    std::string NormalActionText() const override { return "Choose your tokens!"; }
    std::string QuickActionText() const override { return "Choose your tokens Now!"; }
    Engine::Vector3 PlayerTimerPoint() const override { return {0, 0, 0}; }

    void OnBeginGame() override;
    FutureRef<> OnSetupPreviousRound() override;
    FutureRef<> PrepareBoard() override;
    FutureRef<> OnPrepareRound() override;
    FutureRef<> OnResolveRound() override;
    FutureRef<> OnSubmitInteraction(GameButton& selection) override;
    FutureRef<> OnSetReconnectContinueGame() override;
    // The board needs the player's buttons in the round's state.
    std::optional<std::string> MalformedReason(const Record& record) const override;

private:
    // A button the player has spent is off: the server takes each value once.
    void RefreshButtonInput();
};

}  // namespace Quorvel::Games::TemplateGame
