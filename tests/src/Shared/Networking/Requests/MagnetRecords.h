#pragma once
// The magnet game's match record, the one the tutorial's canned matches use.

#include "src/Games/Feldcrank/Records/MagnetPlayerState.h"
#include "src/Games/Feldcrank/Records/MagnetSpecificData.h"
#include "src/Games/Feldcrank/Records/PrizeOnlyGameState.h"
#include "src/Shared/Networking/Records/ButtonInteraction.h"
#include "src/Shared/Networking/Records/NWGameData.h"
#include "src/Shared/Networking/Records/NWWatchableGameData.h"
#include "src/Shared/Networking/Records/WinnableRoundResult.h"

namespace RequestTests {
namespace MG = Quorvel::Games::MagnetGame;
namespace NW = Quorvel::Common::Networking;
using M = NW::NWGameData<MG::MagnetSpecificData, MG::PrizeOnlyGameState, NW::ButtonInteraction<int>,
                         MG::MagnetPlayerState, NW::WinnableRoundResult>;
using MW = NW::NWWatchableGameData<MG::MagnetSpecificData, MG::PrizeOnlyGameState, NW::ButtonInteraction<int>,
                                   MG::MagnetPlayerState, NW::WinnableRoundResult>;
}  // namespace RequestTests
