#include "src/Shell/Ftue/Steps/FtueConditions.h"

#include "src/Games/Feldcrank/Game/MagnetGameManager.h"
#include "src/Games/Shared/GameStateType.h"
#include "src/Shell/Tower/TowerScreen.h"

namespace Quorvel::Shell::Ftue {

namespace {

bool InState(Games::MagnetGame::MagnetGameManager* game, Games::Common::GameStateType type, int round) {
    return game && game->CurrentGameStateType() == type && game->GameStatus().RoundNumber == round;
}

}  // namespace

bool TowerStateCondition::Invoke() {
    auto* tower = Instance();
    return tower && tower->TowerState() == Arg;
}

bool MagnetRoundBeginCondition::Invoke() {
    // A round's preparation can pass between two polls, and a charge tapped
    // then is not taken: the round has begun once it takes the player's charge.
    auto* game = Instance();
    return InState(game, Games::Common::GameStateType::AwaitInteraction, Arg) && game->CanInteract;
}

bool MagnetRoundResolveCondition::Invoke() {
    return InState(Instance(), Games::Common::GameStateType::TransitionRound, Arg);
}

bool AllConditions::Invoke() {
    for (const auto& condition : all)
        if (!condition || !condition->Invoke()) return false;
    return true;
}

}  // namespace Quorvel::Shell::Ftue
