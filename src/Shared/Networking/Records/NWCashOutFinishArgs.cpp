#include "src/Shared/Networking/Records/NWCashOutFinishArgs.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWCashOutFinishArgs::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWCashOutFinishArgs.FromJson");
}

JsonObjectRef NWCashOutFinishArgs::ToJson() const {
    boost::json::object o;
    o["charityPercent"] = DonationPercent;
    o["desiredCharityAmount"] = DonationAmount;
    o["desiredPlayerAmount"] = PlayerAmount;
    o["payee"] = Payee ? boost::json::value(*Payee) : boost::json::value(nullptr);
    return o;
}

void NWCashOutFinishArgs::ResetState() {
    DonationPercent = -1;
    DonationAmount = -1;
    PlayerAmount = -1;
    Payee.reset();
}

}  // namespace Quorvel::Common::Networking
