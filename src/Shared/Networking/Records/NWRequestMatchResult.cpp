/*
 * Reads the reply to a match request through one field table, which the reset walks too; writing
 * throws.
 */
#include "src/Shared/Networking/Records/NWRequestMatchResult.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// A field added here is both read and reset; one left out is neither.
constexpr auto kNWRequestMatchResultFields = std::tuple{
    Wire(&NWRequestMatchResult::User, "user"),
    Wire(&NWRequestMatchResult::SessionId, "sessionId"),
};

}  // namespace

// Read without a has-values test: a "data" that is not an object fails.
void NWRequestMatchResult::FromJson(const boost::json::value* jsonData) {
    // There is no early return, so missing values do not quietly leave the old user and session in
    // place.
    FieldTable::Read(*this, X::AsObject(jsonData), kNWRequestMatchResultFields);
}

JsonObjectRef NWRequestMatchResult::ToJson() const {
    throw NotImplementedException("NWRequestMatchResult.ToJson");
}

void NWRequestMatchResult::ResetState() {
    FieldTable::ResetAll(*this, kNWRequestMatchResultFields);
}

}  // namespace Quorvel::Common::Networking
