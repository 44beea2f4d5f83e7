#include "src/Shared/Networking/Records/NWCashOutStartResponse.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWCashOutStartResponse::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    IsAllowed = X::ParseBool(o, "isAllowed");
    IsFirst = X::ParseBool(o, "isFirst");
    Available = X::ParseLong(o, "available");
    MinCashoutValue = X::ParseLong(o, "minCashoutValue");
    MinCharityPercent = X::ParseInt(o, "minCharityPercent");
    CharityName = X::ParseString(o, "charityName");
    CharityURL = X::ParseString(o, "charityURL");
    CharityLogoURL = X::ParseString(o, "charityLogoURL");
    CharityHeroURL = X::ParseString(o, "charityHeroURL");
    CharityDescription = X::ParseString(o, "charityDescription");
    InviterUsername = X::ParseString(o, "inviterUsername");
    InviterBonusPercent = X::ParseInt(o, "inviterBonusPercent");
    InviterPictureURL = X::ParseString(o, "inviterPictureURL");
}

JsonObjectRef NWCashOutStartResponse::ToJson() const {
    throw NotImplementedException("NWCashOutStartResponse.ToJson");
}

void NWCashOutStartResponse::ResetState() {
    IsAllowed = false;
    IsFirst = false;
    Available = -1;
    MinCashoutValue = -1;
    MinCharityPercent = -1;
    CharityName.reset();
    CharityURL.reset();
    CharityLogoURL.reset();
    CharityHeroURL.reset();
    CharityDescription.reset();
    InviterUsername.reset();
    InviterBonusPercent = -1;
    InviterPictureURL.reset();
}

}  // namespace Quorvel::Common::Networking
