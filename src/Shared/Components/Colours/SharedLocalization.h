#pragma once
// The display title of each mini-game; empty for an unknown one.

#include <string>

#include "src/Shared/Networking/Records/GameTypes.h"

namespace Quorvel::Games::Common {

class SharedLocalization {
public:
    static std::string GetLocalizedGameTitle(GameTypes game);
};

}  // namespace Quorvel::Games::Common
