/*
 * Fills a deflection's lane and direction from JSON and resets them, both through one field table,
 * so a field added there is covered by both operations. The record is only read: ToJson throws.
 */
#include "src/Games/Ombrith/Records/NWDeflectionData.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Games::Ombrith {

using namespace ::Quorvel::Common::Networking;

namespace {

// The direction travels as its number.
constexpr auto kNWDeflectionDataFields = std::tuple{
    Wire(&NWDeflectionData::Lane, "lane"),
    Wire(&NWDeflectionData::Direction, "direction", EnumAsNumber),
};

}  // namespace

void NWDeflectionData::FromJson(const boost::json::value* jsonData) {
    using X = INetworkObjectExtension;
    // Without values the fields keep what they held, so reusing a record needs ResetState first.
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kNWDeflectionDataFields);
}

JsonObjectRef NWDeflectionData::ToJson() const {
    throw NotImplementedException("NWDeflectionData.ToJson");
}

void NWDeflectionData::ResetState() {
    FieldTable::ResetAll(*this, kNWDeflectionDataFields);
}

}  // namespace Quorvel::Games::Ombrith
