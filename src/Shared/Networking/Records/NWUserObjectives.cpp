/*
 * Reads and resets the goals reply through one field table, used by both FromJson and ResetState.
 * The goals and awarded prizes are lists of records, and the balances, season name and update time
 * sit beside them.
 */
#include "src/Shared/Networking/Records/NWUserObjectives.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// The two lists ask for OnReset::EmptyList; the other entries name no reset rule and take the
// table's default.
constexpr auto kNWUserObjectivesFields = std::tuple{
    Wire(&NWUserObjectives::Goals, "goals", Reset(OnReset::EmptyList)),
    Wire(&NWUserObjectives::AwardedPrizes, "awardedPrizes", Reset(OnReset::EmptyList)),
    Wire(&NWUserObjectives::Account, "account"),
    Wire(&NWUserObjectives::SecondaryAccount, "secondaryAccount"),
    Wire(&NWUserObjectives::SeasonName, "seasonName"),
    Wire(&NWUserObjectives::NextDailiesUpdate, "nextDailiesUpdate"),
};

}  // namespace

void NWUserObjectives::FromJson(const boost::json::value* jsonData) {
    // Without values, the lists and balances from an earlier read stay in place.
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kNWUserObjectivesFields);
}

JsonObjectRef NWUserObjectives::ToJson() const {
    throw NotImplementedException("NWUserObjectives.ToJson");
}

void NWUserObjectives::ResetState() {
    FieldTable::ResetAll(*this, kNWUserObjectivesFields);
}

}  // namespace Quorvel::Common::Networking
