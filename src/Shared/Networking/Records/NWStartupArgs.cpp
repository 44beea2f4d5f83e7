/*
 * Writes the start-up flags to JSON and resets them, both from one field table; reading them from
 * JSON throws.
 */
#include "src/Shared/Networking/Records/NWStartupArgs.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// Keep makes ResetAll pass over Installed: with both flags true, a reset leaves Installed true and
// only Foregrounded goes back.
constexpr auto kNWStartupArgsFields = std::tuple{
    Wire(&NWStartupArgs::Installed, "installed", Reset(OnReset::Keep)),
    Wire(&NWStartupArgs::Foregrounded, "foregrounded"),
};

}  // namespace

void NWStartupArgs::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWStartupArgs.FromJson");
}

JsonObjectRef NWStartupArgs::ToJson() const {
    return FieldTable::Write(*this, kNWStartupArgsFields);
}

void NWStartupArgs::ResetState() {
    FieldTable::ResetAll(*this, kNWStartupArgsFields);
}

}  // namespace Quorvel::Common::Networking
