#pragma once
// The canned traffic of the tutorial's scripted match "Tutorial2".

#include "src/Games/Feldcrank/Tutorial/TutorialMatchProvider.h"

namespace Quorvel::Games::MagnetGame {

class Tutorial2MockProvider : public TutorialMatchProvider {
public:
    Tutorial2MockProvider() : TutorialMatchProvider("Tutorial2") {}
};

}  // namespace Quorvel::Games::MagnetGame
