#pragma once
// TowerButton: one level of the tower's ladder.

#include "src/Shared/Networking/Records/LevelData.h"
#include "src/Shell/Tower/ExpandableButton.h"

namespace Quorvel::Shell::Tower {

class TowerButton : public ExpandableButton<Common::Networking::LevelData> {};

}  // namespace Quorvel::Shell::Tower
