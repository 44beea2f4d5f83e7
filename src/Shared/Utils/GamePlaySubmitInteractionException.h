#pragma once
// A failed submit of the player's answer.

#include "src/Shared/Utils/GamePlayException.h"

namespace Quorvel::Common::Utils {

class GamePlaySubmitInteractionException : public GamePlayException {
public:
    explicit GamePlaySubmitInteractionException(std::string message) : GamePlayException(std::move(message)) {}
};

}  // namespace Quorvel::Common::Utils
