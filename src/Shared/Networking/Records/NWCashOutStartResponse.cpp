/*
 * Fills the answer that opens a cash-out from JSON, using one field table for both reading and
 * resetting. The record travels one way, from JSON into memory, and writing it throws.
 */
#include "src/Shared/Networking/Records/NWCashOutStartResponse.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// A member missing from this table would be neither filled by FromJson nor cleared by ResetState.
constexpr auto kNWCashOutStartResponseFields = std::tuple{
    Wire(&NWCashOutStartResponse::IsAllowed, "isAllowed"),
    Wire(&NWCashOutStartResponse::IsFirst, "isFirst"),
    Wire(&NWCashOutStartResponse::Available, "available"),
    Wire(&NWCashOutStartResponse::MinCashoutValue, "minCashoutValue"),
    Wire(&NWCashOutStartResponse::MinCharityPercent, "minCharityPercent"),
    Wire(&NWCashOutStartResponse::CharityName, "charityName"),
    Wire(&NWCashOutStartResponse::CharityURL, "charityURL"),
    Wire(&NWCashOutStartResponse::CharityLogoURL, "charityLogoURL"),
    Wire(&NWCashOutStartResponse::CharityHeroURL, "charityHeroURL"),
    Wire(&NWCashOutStartResponse::CharityDescription, "charityDescription"),
    Wire(&NWCashOutStartResponse::InviterUsername, "inviterUsername"),
    Wire(&NWCashOutStartResponse::InviterBonusPercent, "inviterBonusPercent"),
    Wire(&NWCashOutStartResponse::InviterPictureURL, "inviterPictureURL"),
};

}  // namespace

void NWCashOutStartResponse::FromJson(const boost::json::value* jsonData) {
    // With nothing to read, the record keeps its earlier values, so a reused record needs
    // ResetState first if an old answer must not show through.
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kNWCashOutStartResponseFields);
}

// Throws on each call, so this record cannot be passed to code that serialises its argument.
JsonObjectRef NWCashOutStartResponse::ToJson() const {
    throw NotImplementedException("NWCashOutStartResponse.ToJson");
}

void NWCashOutStartResponse::ResetState() {
    FieldTable::ResetAll(*this, kNWCashOutStartResponseFields);
}

}  // namespace Quorvel::Common::Networking
