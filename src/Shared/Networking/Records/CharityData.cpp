/*
 * Reads and resets the charity settings through one table that pairs each member with its JSON
 * key. FromJson and ResetState both walk that table, while ToJson throws because the record is
 * only received.
 */
#include "src/Shared/Networking/Records/CharityData.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// A new member needs a row here: without one it is neither read from JSON nor cleared by
// ResetState.
constexpr auto kCharityDataFields = std::tuple{
    Wire(&CharityData::MinDonationPercent, "minDonationPercent"),
    Wire(&CharityData::MinCashoutValue, "minCashoutValue"),
    Wire(&CharityData::MinCashoutLevel, "minCashoutLevel"),
    Wire(&CharityData::CharityName, "charityName"),
    Wire(&CharityData::CharityURL, "charityURL"),
    Wire(&CharityData::CharityLogoURL, "charityLogoURL"),
    Wire(&CharityData::CharityHeroURL, "charityHeroURL"),
    Wire(&CharityData::CharityDescription, "charityDescription"),
};

}  // namespace

void CharityData::FromJson(const boost::json::value* jsonData) {
    // With no values to read, the fields keep what they held; they are not reset, so a caller
    // wanting a clean record calls ResetState first.
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kCharityDataFields);
}

JsonObjectRef CharityData::ToJson() const {
    throw NotImplementedException("CharityData.ToJson");
}

void CharityData::ResetState() {
    FieldTable::ResetAll(*this, kCharityDataFields);
}

}  // namespace Quorvel::Common::Networking
