/*
 * Reads a leaderboard reply into one flat record: the top list, the user's own rank and score, and
 * the values nested under "userData". Writing is refused.
 */
#include "src/Shared/Networking/Records/NWLeaderboard.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWLeaderboard::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Type = X::ParseEnum<LeaderboardType>(o, "type", EnumCase::Exact);
    // For a missing "top", if_contains gives a null pointer, and the converter is still called
    // with it.
    InKey("top", [&] { Top = X::JsonArrayToTypedNWConverter<NWLeaderboardUser>(o.if_contains("top")); });
    UserRank = X::ParseInt(o, "userRank");
    UserScore = X::ParseInt(o, "userScore");
    // When Member finds no "userData", the three fields filled below keep their earlier values.
    if (const auto* userData = X::Member(o, "userData")) {
        InKey("userData", [&] {
            const auto& d = X::AsObject(userData);
            UserEliminatedBy = X::ParseString(d, "eliminatedBy");
            UserPrizeIndex = X::ParseInt(d, "prizeIndex");
            // Case is ignored for the status, while the board's own type above must match exactly.
            UserStatus = X::ParseEnum<UserSpecialEventStatus>(d, "status", EnumCase::IgnoreCase);
        });
    }
}

JsonObjectRef NWLeaderboard::ToJson() const {
    throw NotImplementedException("NWLeaderboard.ToJson");
}

void NWLeaderboard::ResetState() {
    Type = LeaderboardType::unknown;
    Top = Quorvel::List<NWLeaderboardUser>::Empty();
    UserRank = NWNulls::INT;
    UserScore = NWNulls::INT;
    // UserEliminatedBy and UserStatus are kept.
    UserPrizeIndex = NWNulls::INT;
}

}  // namespace Quorvel::Common::Networking
