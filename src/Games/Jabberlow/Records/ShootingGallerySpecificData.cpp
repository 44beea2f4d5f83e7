#include "src/Games/Jabberlow/Records/ShootingGallerySpecificData.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NotImplementedException.h"
#include "src/Shared/Networking/Records/FlatLayoutReader.h"

namespace Quorvel::Games::ShootingGallery {

using namespace ::Quorvel::Common::Networking;

void ShootingGallerySpecificData::FromJson(const boost::json::value* jsonData) {
    using X = INetworkObjectExtension;
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    if (const auto* player = o.if_contains("player_info"); X::HasValues(player)) {
        const auto& p = X::AsObject(player);
        PlayerWater = X::ParseInt(p, "water");
        PrevPlayerValue = X::ParseInt(p, "prev_played_value");
        CurrentPlayerValue = X::ParseInt(p, "current_played_value");
    }
    if (const auto* opponent = o.if_contains("opponent_info"); X::HasValues(opponent)) {
        const auto& p = X::AsObject(opponent);
        OpponentWater = X::ParseInt(p, "water");
        OpponentPlayedValue = X::ParseInt(p, "prev_played_value");
    }
    const auto* config = o.if_contains("game_config");
    if (!X::HasValues(config)) return;
    const auto& c = X::AsObject(config);
    FlatLayoutReader::AppendEntries(c, "next_prizes", NextPrizes);
    RoundTie = X::ParseBool(c, "round_tie");
    RoundWinner = X::ParseBool(c, "round_winner");
    MaxWater = X::ParseInt(c, "max_water");
    AutoProgress = X::ParseInt(c, "auto_progress");
}

JsonObjectRef ShootingGallerySpecificData::ToJson() const {
    throw NotImplementedException("ShootingGallerySpecificData.ToJson");
}

void ShootingGallerySpecificData::ResetState() {
    PlayerWater = NWNulls::INT;
    PrevPlayerValue = NWNulls::INT;
    CurrentPlayerValue = NWNulls::INT;
    OpponentWater = NWNulls::INT;
    OpponentPlayedValue = NWNulls::INT;
    FlatLayoutReader::Empty(NextPrizes);
    RoundTie = NWNulls::BOOL;
    RoundWinner = NWNulls::BOOL;
    MaxWater = NWNulls::INT;
    AutoProgress = NWNulls::INT;
}

}  // namespace Quorvel::Games::ShootingGallery
