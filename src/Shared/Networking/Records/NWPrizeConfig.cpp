/*
 * Reads and resets the description of a prize through one field table. The record is only read;
 * ToJson throws.
 */
#include "src/Shared/Networking/Records/NWPrizeConfig.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// Type comes from "prizeType", not "type". The three texts with the EmptyText rule are empty after
// a reset rather than absent; Type and Amount take the default rule.
constexpr auto kNWPrizeConfigFields = std::tuple{
    Wire(&NWPrizeConfig::Name, "name", Reset(OnReset::EmptyText)),
    Wire(&NWPrizeConfig::IconUrl, "iconUrl", Reset(OnReset::EmptyText)),
    Wire(&NWPrizeConfig::Description, "description", Reset(OnReset::EmptyText)),
    Wire(&NWPrizeConfig::Type, "prizeType"),
    Wire(&NWPrizeConfig::Amount, "amount"),
};

}  // namespace

// Without values the earlier contents stay, and the EmptyText rules are not applied.
void NWPrizeConfig::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kNWPrizeConfigFields);
}

JsonObjectRef NWPrizeConfig::ToJson() const {
    throw NotImplementedException("NWPrizeConfig.ToJson");
}

void NWPrizeConfig::ResetState() {
    FieldTable::ResetAll(*this, kNWPrizeConfigFields);
}

}  // namespace Quorvel::Common::Networking
