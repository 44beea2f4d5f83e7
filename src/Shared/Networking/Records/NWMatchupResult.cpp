#include "src/Shared/Networking/Records/NWMatchupResult.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/JsonConvert.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWMatchupResult::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    GameId = X::ParseString(o, "gameId");
    GameStyle = X::ParseEnum<::Quorvel::Games::Common::GameStyle>(o, "gameStyle", EnumCase::IgnoreCase);
    GameType = X::ParseString(o, "gameType");
    Level = X::ParseInt(o, "level");
    EndedTs = X::ParseDateTime(o, "endedTs");
    Winner = X::ParseString(o, "winner");
    Tie = X::ParseBool(o, "tie");
    InKey("scores", [&] { Scores = X::JsonObjectConverter<std::int32_t>(o.if_contains("scores")); });
    std::function<GameEndStatus(std::string_view, const boost::json::value&)> endStatus =
        [](std::string_view, const boost::json::value& v) {
            auto text = JsonConvert::ToText(v);
            if (!text) return GameEndStatus::unknown;
            return EnumTryParse<GameEndStatus>(*text, EnumCase::Exact).value_or(GameEndStatus::unknown);
        };
    InKey("endStatuses", [&] {
        EndStatuses = X::JsonObjectConverter<GameEndStatus>(o.if_contains("endStatuses"), endStatus);
    });
}

JsonObjectRef NWMatchupResult::ToJson() const {
    throw NotImplementedException("NWMatchupResult.ToJson");
}

void NWMatchupResult::ResetState() {
    GameId.reset();
    GameStyle = ::Quorvel::Games::Common::GameStyle::Unknown;
    GameType.reset();
    Level = NWNulls::INT;
    EndedTs = NWNulls::DATETIME;
    Winner.reset();
    Tie = false;
    // Scores and EndStatuses are kept.
}

}  // namespace Quorvel::Common::Networking
