/*
 * Writes the push token as a request body with one key; reading throws. Writing and resetting walk
 * the same field table.
 */
#include "src/Shared/Networking/Records/NWPushNoteToken.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// The wire key is spelled out apart from the member name, so renaming the member leaves the
// request unchanged.
constexpr auto kNWPushNoteTokenFields = std::tuple{
    Wire(&NWPushNoteToken::PushNoteToken, "deviceToken"),
};

}  // namespace

void NWPushNoteToken::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWPushNoteToken.FromJson");
}

JsonObjectRef NWPushNoteToken::ToJson() const {
    return FieldTable::Write(*this, kNWPushNoteTokenFields);
}

void NWPushNoteToken::ResetState() {
    FieldTable::ResetAll(*this, kNWPushNoteTokenFields);
}

}  // namespace Quorvel::Common::Networking
