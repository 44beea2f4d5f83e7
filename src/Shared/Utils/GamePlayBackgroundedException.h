#pragma once
// The match regained focus after the app was in the background.

#include "src/Shared/Utils/GamePlayException.h"

namespace Quorvel::Common::Utils {

class GamePlayBackgroundedException : public GamePlayException {
public:
    explicit GamePlayBackgroundedException(std::string message) : GamePlayException(std::move(message)) {}
};

}  // namespace Quorvel::Common::Utils
