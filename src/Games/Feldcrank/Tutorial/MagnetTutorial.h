#pragma once
// The magnet game's part of the offline tutorial: its two scripted matches
// against the bot, registered with the mock data service as the built-in
// providers "Tutorial1" and "Tutorial2".

#include "src/Shared/Networking/MockData/MockDataService.h"

namespace Quorvel::Games::MagnetGame {

void AddTutorialMockProviders(::Quorvel::Common::Networking::MockData::MockDataService& mockData);

}  // namespace Quorvel::Games::MagnetGame
