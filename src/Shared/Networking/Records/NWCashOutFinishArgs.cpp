/*
 * Writes the body that finishes a cash-out from a field table, which also drives the reset;
 * reading one throws.
 */
#include "src/Shared/Networking/Records/NWCashOutFinishArgs.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// Percent and both amounts go out as the caller set them, and none is derived from the others. The
// donation members travel under "charity" keys, so search for both words when tracing a value.
constexpr auto kNWCashOutFinishArgsFields = std::tuple{
    Wire(&NWCashOutFinishArgs::DonationPercent, "charityPercent"),
    Wire(&NWCashOutFinishArgs::DonationAmount, "desiredCharityAmount"),
    Wire(&NWCashOutFinishArgs::PlayerAmount, "desiredPlayerAmount"),
    Wire(&NWCashOutFinishArgs::Payee, "payee"),
};

}  // namespace

void NWCashOutFinishArgs::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWCashOutFinishArgs.FromJson");
}

JsonObjectRef NWCashOutFinishArgs::ToJson() const {
    return FieldTable::Write(*this, kNWCashOutFinishArgsFields);
}

void NWCashOutFinishArgs::ResetState() {
    FieldTable::ResetAll(*this, kNWCashOutFinishArgsFields);
}

}  // namespace Quorvel::Common::Networking
