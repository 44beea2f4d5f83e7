/*
 * Maps match states and request outcomes to fixed names by plain switches; the returned views
 * point to string literals, so they stay valid for the whole program.
 */
#include "src/Games/Shared/GameStateType.h"

#include "src/Games/Shared/DataResponseType.h"

namespace Quorvel::Games::Common {

std::string_view GameStateTypeName(GameStateType type) {
    switch (type) {
        case GameStateType::None:
            return "None";
        case GameStateType::LoadGame:
            return "LoadGame";
        case GameStateType::PrepareRound:
            return "PrepareRound";
        case GameStateType::AwaitInteraction:
            return "AwaitInteraction";
        case GameStateType::TransitionRound:
            return "TransitionRound";
        case GameStateType::EndGame:
            return "EndGame";
        case GameStateType::RecoverGame:
            return "RecoverGame";
    }
    // Reached only by a value outside the enumerators, such as a cast 7, which then reads the same
    // as a real None.
    return "None";
}

std::string_view DataResponseTypeName(DataResponseType type) {
    switch (type) {
        case DataResponseType::Ok:
            return "Ok";
        case DataResponseType::OkNoChange:
            return "OkNoChange";
        case DataResponseType::OkGameOver:
            return "OkGameOver";
        case DataResponseType::ErrorGameOver:
            return "ErrorGameOver";
        case DataResponseType::ErrorRetry:
            return "ErrorRetry";
        case DataResponseType::ErrorFailed:
            return "ErrorFailed";
    }
    // An outcome outside the enumerators gets a name of its own here, so it can't be mistaken for
    // a real one.
    return "Unknown";
}

}  // namespace Quorvel::Games::Common
