/*
 * Reads and resets the player and game fields that this item adds to NWFeedItem. Both methods run
 * the base version first and then handle their own members, so a derived item that calls them
 * covers the whole chain.
 */
#include "src/Shared/Networking/Records/NWUserFeedItem.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;
using ::Quorvel::Games::Common::GameStyle;
using ::Quorvel::Games::Common::GameTypes;

void NWUserFeedItem::FromJson(const boost::json::value* jsonData) {
    NWFeedItem::FromJson(jsonData);
    // The base has already been given the data; without values, the fields below keep what they
    // held before.
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Username = X::ParseString(o, "username");
    PictureURL = X::ParseString(o, "pictureURL");
    Rank = X::ParseInt(o, "rank");
    // Older items name the game under "game".
    std::optional<GameTypes> game;
    if (auto text = X::ParseString(o, "gameType")) game = EnumTryParse<GameTypes>(*text, EnumCase::Exact);
    // "gameType" wins when it names a member exactly. Absent or unknown text leaves game empty,
    // and "game" is read instead.
    GameType = game ? *game : X::ParseEnum<GameTypes>(o, "game", EnumCase::Exact);
    GameStyle = X::ParseEnum<::Quorvel::Games::Common::GameStyle>(o, "gameStyle", EnumCase::IgnoreCase);
    GameId = X::ParseString(o, "gameId");
}

void NWUserFeedItem::ResetState() {
    NWFeedItem::ResetState();
    Username.reset();
    PictureURL.reset();
    GameId.reset();
    Rank = NWNulls::INT;
    GameType = GameTypes::Unknown;
    GameStyle = ::Quorvel::Games::Common::GameStyle::Unknown;
}

}  // namespace Quorvel::Common::Networking
