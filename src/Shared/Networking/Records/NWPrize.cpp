/*
 * Reads, writes and resets a prize through one field table, whose rules let the three operations
 * treat a field differently.
 */
#include "src/Shared/Networking/Records/NWPrize.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// DisplayIcon and IsFromBox are read but not written, so a prize that is read and written again
// loses them. A reset leaves Name as empty text, which IsValid rejects just like an absent one.
constexpr auto kNWPrizeFields = std::tuple{
    Wire(&NWPrize::Name, "name", Reset(OnReset::EmptyText)),
    Wire(&NWPrize::OverrideText, "overrideText", Reset(OnReset::EmptyText, false)),
    Wire(&NWPrize::DisplayIcon, "displayIcon", NotWritten),
    Wire(&NWPrize::Amount, "amount"),
    Wire(&NWPrize::IsFromBox, "isFromBox", NotWritten),
};

}  // namespace

void NWPrize::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kNWPrizeFields);
}

JsonObjectRef NWPrize::ToJson() const {
    return FieldTable::Write(*this, kNWPrizeFields);
}

void NWPrize::ResetState() {
    FieldTable::ResetAll(*this, kNWPrizeFields);
}

}  // namespace Quorvel::Common::Networking
