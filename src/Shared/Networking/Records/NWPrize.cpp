#include "src/Shared/Networking/Records/NWPrize.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWPrize::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Name = X::ParseString(o, "name");
    OverrideText = X::ParseString(o, "overrideText");
    DisplayIcon = X::ParseBool(o, "displayIcon");
    Amount = X::ParseLong(o, "amount");
    IsFromBox = X::ParseBool(o, "isFromBox");
}

JsonObjectRef NWPrize::ToJson() const {
    boost::json::object o;
    if (Name) {
        o["name"] = *Name;
    } else {
        o["name"] = nullptr;
    }
    o["amount"] = Amount;
    return o;
}

void NWPrize::ResetState() {
    Name = std::string();
    OverrideText = std::string();
    DisplayIcon = false;
    Amount = -1;
    IsFromBox = false;
}

}  // namespace Quorvel::Common::Networking
