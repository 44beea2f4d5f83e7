/*
 * Builds the request body from a one-entry field table, which the reset walks as well; reading is
 * refused with NotImplementedException.
 */
#include "src/Shared/Networking/Records/NWClaimObjectiveRewardArg.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// The wire key differs from the member name: an ObjectiveId of 42 is written under
// "progressTrackerId", so a rename of the member must leave the key alone.
constexpr auto kNWClaimObjectiveRewardArgFields = std::tuple{
    Wire(&NWClaimObjectiveRewardArg::ObjectiveId, "progressTrackerId"),
};

}  // namespace

void NWClaimObjectiveRewardArg::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWClaimObjectiveRewardArg.FromJson");
}

JsonObjectRef NWClaimObjectiveRewardArg::ToJson() const {
    return FieldTable::Write(*this, kNWClaimObjectiveRewardArgFields);
}

void NWClaimObjectiveRewardArg::ResetState() {
    FieldTable::ResetAll(*this, kNWClaimObjectiveRewardArgFields);
}

}  // namespace Quorvel::Common::Networking
