#include "src/Shared/Networking/Records/NWPrizeConfig.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWPrizeConfig::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Name = X::ParseString(o, "name");
    IconUrl = X::ParseString(o, "iconUrl");
    Description = X::ParseString(o, "description");
    Type = X::ParseEnum<PrizeType>(o, "prizeType", EnumCase::Exact);
    Amount = X::ParseLong(o, "amount");
}

JsonObjectRef NWPrizeConfig::ToJson() const {
    throw NotImplementedException("NWPrizeConfig.ToJson");
}

void NWPrizeConfig::ResetState() {
    Name = std::string();
    Type = PrizeType::None;
    Amount = -1;
    IconUrl = std::string();
    Description = std::string();
}

}  // namespace Quorvel::Common::Networking
