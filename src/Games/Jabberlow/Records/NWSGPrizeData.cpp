/*
 * Fills one prize entry from JSON through a single field table, which ResetState also uses, so a
 * field added to the table is both read and cleared.
 */
#include "src/Games/Jabberlow/Records/NWSGPrizeData.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Games::ShootingGallery {

using namespace ::Quorvel::Common::Networking;

namespace {

constexpr auto kNWSGPrizeDataFields = std::tuple{
    Wire(&NWSGPrizeData::Value, "value"),
    Wire(&NWSGPrizeData::IsMystery, "isMystery"),
    Wire(&NWSGPrizeData::RoundNumber, "roundNumber"),
};

}  // namespace

void NWSGPrizeData::FromJson(const boost::json::value* jsonData) {
    using X = INetworkObjectExtension;
    // Input without values leaves the fields as they were, so an old prize stays in a reused
    // record unless ResetState runs first.
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kNWSGPrizeDataFields);
}

JsonObjectRef NWSGPrizeData::ToJson() const {
    throw NotImplementedException("NWSGPrizeData.ToJson");
}

void NWSGPrizeData::ResetState() {
    FieldTable::ResetAll(*this, kNWSGPrizeDataFields);
}

}  // namespace Quorvel::Games::ShootingGallery
