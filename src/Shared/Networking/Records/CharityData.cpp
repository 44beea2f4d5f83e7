#include "src/Shared/Networking/Records/CharityData.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void CharityData::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    MinDonationPercent = X::ParseInt(o, "minDonationPercent");
    MinCashoutValue = X::ParseLong(o, "minCashoutValue");
    MinCashoutLevel = X::ParseInt(o, "minCashoutLevel");
    CharityName = X::ParseString(o, "charityName");
    CharityURL = X::ParseString(o, "charityURL");
    CharityLogoURL = X::ParseString(o, "charityLogoURL");
    CharityHeroURL = X::ParseString(o, "charityHeroURL");
    CharityDescription = X::ParseString(o, "charityDescription");
}

JsonObjectRef CharityData::ToJson() const {
    throw NotImplementedException("CharityData.ToJson");
}

void CharityData::ResetState() {
    MinDonationPercent = -1;
    MinCashoutValue = -1;
    MinCashoutLevel = -1;
    CharityName.reset();
    CharityURL.reset();
    CharityLogoURL.reset();
    CharityHeroURL.reset();
    CharityDescription.reset();
}

}  // namespace Quorvel::Common::Networking
