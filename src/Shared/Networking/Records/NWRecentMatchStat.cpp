#include "src/Shared/Networking/Records/NWRecentMatchStat.h"

#include "src/Shared/Networking/DefaultUnknownEnumConverter.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;
using StyleEnum = ::Quorvel::Games::Common::GameStyle;

bool NWRecentMatchStat::ReadMemberOverride(std::string_view key, const boost::json::value& v) {
    if (EqualsIgnoreCase(key, "GameStyle")) {
        GameStyle = DefaultUnknownEnumConverter(0).Read<StyleEnum>(v);
        return true;
    }
    if (EqualsIgnoreCase(key, "PictureURL")) {
        SetPictureURL(JsonConvert::ToText(v));
        return true;
    }
    return false;
}

void NWRecentMatchStat::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    GameId = X::ParseString(o, "gameId");
    GameStyle = X::ParseEnum<StyleEnum>(o, "gameStyle", EnumCase::IgnoreCase);
    GameType = X::ParseEnum<::Quorvel::Games::Common::GameTypes>(o, "gameType", EnumCase::Exact);
    Level = X::ParseInt(o, "level");
    Score = X::ParseInt(o, "score");
    OpponentScore = X::ParseInt(o, "opponentScore");
    OpponentRank = X::ParseInt(o, "opponentRank");
    OpponentUsername = X::ParseString(o, "opponentUsername");
    OpponentPictureURL = X::ParseString(o, "opponentPictureURL");
    EndedTs = X::ParseDateTime(o, "endedTs");
    Result = X::ParseEnum<GameResult>(o, "result", EnumCase::Exact);
    EndStatus = X::ParseEnum<GameEndStatus>(o, "endStatus", EnumCase::Exact);
}

JsonObjectRef NWRecentMatchStat::ToJson() const {
    throw NotImplementedException("NWRecentMatchStat.ToJson");
}

void NWRecentMatchStat::ResetState() {
    GameId.reset();
    GameStyle = StyleEnum::Unknown;
    GameType = ::Quorvel::Games::Common::GameTypes::Unknown;
    Level = NWNulls::INT;
    Score = NWNulls::INT;
    OpponentScore = NWNulls::INT;
    OpponentRank = NWNulls::INT;
    OpponentUsername.reset();
    OpponentPictureURL.reset();
    EndedTs = NWNulls::DATETIME;
    Result = GameResult{};
    EndStatus = GameEndStatus::unknown;
}

}  // namespace Quorvel::Common::Networking
