/*
 * Resets the status block to its sentinels; the JSON methods throw, since the block is read by
 * member name within a larger record.
 */
#include "src/Shared/Networking/Records/GameStatus.h"

#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

void GameStatus::FromJson(const boost::json::value*) {
    throw NotImplementedException("GameStatus.FromJson");
}

JsonObjectRef GameStatus::ToJson() const {
    throw NotImplementedException("GameStatus.ToJson");
}

void GameStatus::ResetState() {
    PossibleTimer = NWNulls::INT;
    // After a reset the two optional timers hold the sentinel instead of being empty, so
    // has_value() alone does not show that a timer was sent.
    MainTimer = NWNulls::INT;
    AlertTimer = NWNulls::INT;
    RoundNumber = NWNulls::INT;
    WinningScore = NWNulls::INT;
    InstructionTimer = NWNulls::INT;
    IsGameOver = NWNulls::BOOL;
    IsWinner = NWNulls::BOOL;
    IsTie = NWNulls::BOOL;
    // IsLive is kept: the next "data" sets it again.
    WinStatus = NWNulls::STRING;
}

}  // namespace Quorvel::Common::Networking
