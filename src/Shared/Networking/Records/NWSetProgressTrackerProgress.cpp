/*
 * Writes a request body that sets one tracker's progress for a phone number; reading throws. The
 * field table serves both writing and resetting, so a field missing from it would be neither sent
 * nor reset.
 */
#include "src/Shared/Networking/Records/NWSetProgressTrackerProgress.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// All three keys differ from their member names: TrackerId, for example, is sent as plain "id".
constexpr auto kNWSetProgressTrackerProgressFields = std::tuple{
    Wire(&NWSetProgressTrackerProgress::PhoneNumber, "phone"),
    Wire(&NWSetProgressTrackerProgress::TrackerId, "id"),
    Wire(&NWSetProgressTrackerProgress::Progress, "progressValue"),
};

}  // namespace

void NWSetProgressTrackerProgress::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWSetProgressTrackerProgress.FromJson");
}

JsonObjectRef NWSetProgressTrackerProgress::ToJson() const {
    return FieldTable::Write(*this, kNWSetProgressTrackerProgressFields);
}

void NWSetProgressTrackerProgress::ResetState() {
    FieldTable::ResetAll(*this, kNWSetProgressTrackerProgressFields);
}

}  // namespace Quorvel::Common::Networking
