#pragma once
// A failed post of a game event.

#include "src/Shared/Utils/GamePlayException.h"

namespace Quorvel::Common::Utils {

class GamePlaySubmitEventException : public GamePlayException {
public:
    explicit GamePlaySubmitEventException(std::string message) : GamePlayException(std::move(message)) {}
};

}  // namespace Quorvel::Common::Utils
