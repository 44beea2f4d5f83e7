/*
 * Reads a user's item and the state of its parts from JSON, and refuses to write them. NWItem
 * reads its own fields by hand and leaves each part to ReadSharedPart. The consumable and
 * convertible settings each have a field table that serves both reading and reset, so a field
 * wired there is covered by both.
 */
#include "src/Shared/Networking/Records/NWItem.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

constexpr auto kConsumableSettingsFields = std::tuple{
    Wire(&ConsumableSettings::Used, "used"),
    Wire(&ConsumableSettings::TotalUsed, "totalUsed"),
    Wire(&ConsumableSettings::NextUseTs, "nextUseTs"),
};

constexpr auto kConvertibleSettingsFields = std::tuple{
    Wire(&ConvertibleSettings::ConvertedLast, "convertedLast"),
    Wire(&ConvertibleSettings::TotalConverted, "totalConverted"),
};

}  // namespace

void ConsumableSettings::FromJson(const boost::json::value* jsonData) {
    // An empty token changes nothing: the current values stay.
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kConsumableSettingsFields);
}
JsonObjectRef ConsumableSettings::ToJson() const {
    throw NotImplementedException("ConsumableSettings.ToJson");
}
void ConsumableSettings::ResetState() {
    FieldTable::ResetAll(*this, kConsumableSettingsFields);
}
bool ConsumableSettings::CanUseNow() const {
    // An unset NextUseTs gives false, and testing it first keeps an empty optional from being
    // dereferenced. With NextUseTs at 12:00 UTC the item is usable from 12:00 itself.
    return NextUseTs && *NextUseTs <= Engine::DateTime::UtcNow();
}

void ConvertibleSettings::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kConvertibleSettingsFields);
}
JsonObjectRef ConvertibleSettings::ToJson() const {
    throw NotImplementedException("ConvertibleSettings.ToJson");
}
void ConvertibleSettings::ResetState() {
    FieldTable::ResetAll(*this, kConvertibleSettingsFields);
}

void PurchasableSettings::FromJson(const boost::json::value*) {
    throw NotImplementedException("PurchasableSettings.FromJson");
}
JsonObjectRef PurchasableSettings::ToJson() const {
    throw NotImplementedException("PurchasableSettings.ToJson");
}
void PurchasableSettings::ResetState() {
    throw NotImplementedException("PurchasableSettings.ResetState");
}

void NWItem::FromJson(const boost::json::value* jsonData) {
    // There is no HasValues test here, unlike in the settings above, so the token has to be an
    // object.
    const auto& o = X::AsObject(jsonData);
    ItemType = X::ParseString(o, "itemType");
    // Stored as sent, without scaling: 250 means 2.50 for a fractional item and 250 for any other.
    Quantity = X::ParseLong(o, "quantity");
    X::ReadSharedPart(o, "consumable", Consumable);
    X::ReadSharedPart(o, "convertible", Convertible);
    // Purchasable settings have no wire form: the part is left out and the
    // rest of the item is read, so one purchasable item does not make the
    // whole user record unreadable (Purchasable stays absent).
}

JsonObjectRef NWItem::ToJson() const {
    throw NotImplementedException("NWItem.ToJson");
}

void NWItem::ResetState() {
    ItemType.reset();
    // Goes to -1, so a reset item differs from a fresh one, which holds 0.
    Quantity = -1;
    // Parts are shared objects and are reset in place, not dropped, so other holders of the same
    // pointer see the cleared values too.
    if (Consumable) Consumable->ResetState();
    if (Convertible) Convertible->ResetState();
    if (Purchasable) Purchasable->ResetState();
}

}  // namespace Quorvel::Common::Networking
