#pragma once
// A failed read of the game record.

#include "src/Shared/Utils/GamePlayException.h"

namespace Quorvel::Common::Utils {

class GamePlayGetDataException : public GamePlayException {
public:
    explicit GamePlayGetDataException(std::string message) : GamePlayException(std::move(message)) {}
};

}  // namespace Quorvel::Common::Utils
