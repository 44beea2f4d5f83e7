/*
 * Reads one upcoming asteroid from JSON through a single field table that ResetState shares, while
 * ToJson throws because writing is not supported.
 */
#include "src/Games/Drellion/Records/NWAsteroidData.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Games::AsteroidGame {

using namespace ::Quorvel::Common::Networking;

namespace {

// "isYours" is camel case, unlike the snake_case keys of the flat layout.
constexpr auto kNWAsteroidDataFields = std::tuple{
    Wire(&NWAsteroidData::Type, "type"),
    Wire(&NWAsteroidData::Value, "value"),
    Wire(&NWAsteroidData::IsYours, "isYours"),
};

}  // namespace

void NWAsteroidData::FromJson(const boost::json::value* jsonData) {
    using X = INetworkObjectExtension;
    // Input without values returns before a field is touched, so a reused record keeps its old
    // contents unless ResetState ran first.
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kNWAsteroidDataFields);
}

JsonObjectRef NWAsteroidData::ToJson() const {
    throw NotImplementedException("NWAsteroidData.ToJson");
}

void NWAsteroidData::ResetState() {
    FieldTable::ResetAll(*this, kNWAsteroidDataFields);
}

}  // namespace Quorvel::Games::AsteroidGame
