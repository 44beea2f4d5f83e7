#include "src/Shared/Networking/Records/NWItem.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void ConsumableSettings::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Used = X::ParseLong(o, "used");
    TotalUsed = X::ParseLong(o, "totalUsed");
    NextUseTs = X::ParseDateTime(o, "nextUseTs");
}
JsonObjectRef ConsumableSettings::ToJson() const {
    throw NotImplementedException("ConsumableSettings.ToJson");
}
void ConsumableSettings::ResetState() {
    Used = -1;
    TotalUsed = -1;
    NextUseTs = NWNulls::DATETIME;
}
bool ConsumableSettings::CanUseNow() const {
    return NextUseTs && *NextUseTs <= Engine::DateTime::UtcNow();
}

void ConvertibleSettings::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    ConvertedLast = X::ParseLong(o, "convertedLast");
    TotalConverted = X::ParseLong(o, "totalConverted");
}
JsonObjectRef ConvertibleSettings::ToJson() const {
    throw NotImplementedException("ConvertibleSettings.ToJson");
}
void ConvertibleSettings::ResetState() {
    ConvertedLast = -1;
    TotalConverted = -1;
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

namespace {
// Reads one settings part when its member is an object with values.
template <typename S>
void ReadPart(const boost::json::object& o, std::string_view key, std::shared_ptr<S>& part) {
    const boost::json::value* m = X::Member(o, key);
    if (!m || !m->is_object() || m->get_object().empty()) return;
    part = std::make_shared<S>();
    try {
        part->FromJson(m);
    } catch (JsonReadException& e) {
        e.PrependKey(key);
        throw;
    }
}
}  // namespace

void NWItem::FromJson(const boost::json::value* jsonData) {
    const auto& o = X::AsObject(jsonData);
    ItemType = X::ParseString(o, "itemType");
    Quantity = X::ParseLong(o, "quantity");
    ReadPart(o, "consumable", Consumable);
    ReadPart(o, "convertible", Convertible);
    // Purchasable settings have no wire form: an item that carries them
    // cannot be read, and the reply fails at this item.
    if (const boost::json::value* m = X::Member(o, "purchasable"); m && X::HasValues(m) && m->is_object()) {
        JsonReadException e("an item with purchasable settings cannot be read");
        e.PrependKey("purchasable");
        throw e;
    }
}

JsonObjectRef NWItem::ToJson() const {
    throw NotImplementedException("NWItem.ToJson");
}

void NWItem::ResetState() {
    ItemType.reset();
    Quantity = -1;
    if (Consumable) Consumable->ResetState();
    if (Convertible) Convertible->ResetState();
    if (Purchasable) Purchasable->ResetState();
}

}  // namespace Quorvel::Common::Networking
