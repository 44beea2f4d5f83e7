/*
 * Reads one finished game, either from wire keys through the field table or by member name with
 * help from ReadMemberOverride. The table also drives the reset, so a new field has to be added
 * there, and to the described members if it is to be read by name. Writing throws.
 */
#include "src/Shared/Networking/Records/NWRecentMatchStat.h"

#include "src/Shared/Networking/DefaultUnknownEnumConverter.h"
#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;
using StyleEnum = ::Quorvel::Games::Common::GameStyle;

namespace {

// A missing end status reads as the enum's first value; a reset makes it unknown.
constexpr auto kNWRecentMatchStatFields = std::tuple{
    Wire(&NWRecentMatchStat::GameId, "gameId"),
    Wire(&NWRecentMatchStat::GameStyle, "gameStyle", IgnoreCase),
    Wire(&NWRecentMatchStat::GameType, "gameType"),
    Wire(&NWRecentMatchStat::Level, "level"),
    Wire(&NWRecentMatchStat::Score, "score"),
    Wire(&NWRecentMatchStat::OpponentScore, "opponentScore"),
    Wire(&NWRecentMatchStat::OpponentRank, "opponentRank"),
    Wire(&NWRecentMatchStat::OpponentUsername, "opponentUsername"),
    Wire(&NWRecentMatchStat::OpponentPictureURL, "opponentPictureURL"),
    Wire(&NWRecentMatchStat::EndedTs, "endedTs"),
    Wire(&NWRecentMatchStat::Result, "result"),
    Wire(&NWRecentMatchStat::EndStatus, "endStatus", ResetTo(GameEndStatus::unknown)),
};

}  // namespace

bool NWRecentMatchStat::ReadMemberOverride(std::string_view key, const boost::json::value& v) {
    if (EqualsIgnoreCase(key, "GameStyle")) {
        // GameStyle is not among the described members, so in member-name reading this branch is
        // what fills it.
        GameStyle = DefaultUnknownEnumConverter(0).Read<StyleEnum>(v);
        return true;
    }
    if (EqualsIgnoreCase(key, "PictureURL")) {
        // Ends in OpponentPictureURL, which is also a described member, so two different keys can
        // set the same field.
        SetPictureURL(JsonConvert::ToText(v));
        return true;
    }
    return false;
}

void NWRecentMatchStat::FromJson(const boost::json::value* jsonData) {
    // Without values nothing is assigned, and a reused record keeps the previous game's data.
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kNWRecentMatchStatFields);
}

JsonObjectRef NWRecentMatchStat::ToJson() const {
    throw NotImplementedException("NWRecentMatchStat.ToJson");
}

void NWRecentMatchStat::ResetState() {
    FieldTable::ResetAll(*this, kNWRecentMatchStatFields);
}

}  // namespace Quorvel::Common::Networking
