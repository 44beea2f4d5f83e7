#include "src/Shared/Networking/Records/NWUserObjectives.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWUserObjectives::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Goals = X::TypedList<NWUserGoal>(o, "goals");
    AwardedPrizes = X::TypedList<NWPrize>(o, "awardedPrizes");
    Account = X::ParseLong(o, "account");
    SecondaryAccount = X::ParseLong(o, "secondaryAccount");
    SeasonName = X::ParseString(o, "seasonName");
    NextDailiesUpdate = X::ParseDateTime(o, "nextDailiesUpdate");
}

JsonObjectRef NWUserObjectives::ToJson() const {
    throw NotImplementedException("NWUserObjectives.ToJson");
}

void NWUserObjectives::ResetState() {
    Goals = Quorvel::List<NWUserGoal>::Empty();
    Account = -1;
    SecondaryAccount = -1;
    SeasonName.reset();
    NextDailiesUpdate = NWNulls::DATETIME;
    AwardedPrizes = Quorvel::List<NWPrize>::Empty();
}

}  // namespace Quorvel::Common::Networking
