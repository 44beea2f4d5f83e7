#include "src/Shared/Networking/Records/NWLeaderboardUser.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWLeaderboardUser::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Username = X::ParseString(o, "username");
    PictureURL = X::ParseString(o, "pictureURL");
    Score = X::ParseInt(o, "score");
    Rank = X::ParseInt(o, "rank");
    if (const auto* data = X::Member(o, "data")) {
        InKey("data", [&] {
            const auto& d = X::AsObject(data);
            EliminatedBy = X::ParseString(d, "eliminatedBy");
            PrizeIndex = X::ParseInt(d, "prizeIndex");
            UserStatus = X::ParseEnum<UserSpecialEventStatus>(d, "status", EnumCase::IgnoreCase);
        });
    }
}

JsonObjectRef NWLeaderboardUser::ToJson() const {
    throw NotImplementedException("NWLeaderboardUser.ToJson");
}

void NWLeaderboardUser::ResetState() {
    Username.reset();
    PictureURL.reset();
    Score = NWNulls::INT;
    Rank = NWNulls::INT;
    EliminatedBy.reset();
    PrizeIndex = NWNulls::INT;
    // UserStatus is kept.
}

}  // namespace Quorvel::Common::Networking
