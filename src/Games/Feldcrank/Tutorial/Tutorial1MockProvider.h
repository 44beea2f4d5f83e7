#pragma once
// The canned traffic of the tutorial's scripted match "Tutorial1".

#include "src/Games/Feldcrank/Tutorial/TutorialMatchProvider.h"

namespace Quorvel::Games::MagnetGame {

class Tutorial1MockProvider : public TutorialMatchProvider {
public:
    Tutorial1MockProvider() : TutorialMatchProvider("Tutorial1") {}
};

}  // namespace Quorvel::Games::MagnetGame
