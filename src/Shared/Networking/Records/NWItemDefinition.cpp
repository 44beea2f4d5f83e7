/*
 * Reads item definitions from JSON and writes them back under the same keys, so a stored copy can
 * be read again. NWItemDefinition handles its plain fields by hand and passes each part to that
 * part's own class. The consumable and convertible parts use field tables, while the purchasable
 * part is a list of options converted one by one. A field handled by hand has to be added to the
 * read, the write and the reset alike.
 */
#include "src/Shared/Networking/Records/NWItemDefinition.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// One table drives read, write and reset, so an entry added here takes effect in all three.
constexpr auto kConsumableDefinitionFields = std::tuple{
    Wire(&ConsumableDefinition::TimeAmount, "timeAmount"),
    Wire(&ConsumableDefinition::UnitOfTime, "unitOfTime"),
};

constexpr auto kConvertibleDefinitionFields = std::tuple{
    Wire(&ConvertibleDefinition::ConversionRate, "conversionRate"),
    Wire(&ConvertibleDefinition::ConvertAutomatically, "convertAutomatically"),
};

}  // namespace

namespace {
// Short name for the conversion that NWItemDefinition::ToJson applies to its optional strings.
constexpr auto Text = JsonConvert::FromText;

}  // namespace

void PurchaseOptions::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    // The Networking:: prefix is needed because the member CurrencyType hides the enum of the same
    // name inside this struct. Case is ignored on reading, while ToJson writes the spelling
    // EnumToString gives.
    CurrencyType = X::ParseEnum<Networking::CurrencyType>(o, "currencyType", EnumCase::IgnoreCase);
    Amount = X::ParseLong(o, "amount");
}
JsonObjectRef PurchaseOptions::ToJson() const {
    return boost::json::object{{"currencyType", EnumToString(CurrencyType)}, {"amount", Amount}};
}
void PurchaseOptions::ResetState() {
    // Zero is also the field's initial value, whereas Amount goes to -1 instead of its initial 0.
    CurrencyType = static_cast<Networking::CurrencyType>(0);
    Amount = -1;
}

void ConsumableDefinition::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kConsumableDefinitionFields);
}
JsonObjectRef ConsumableDefinition::ToJson() const {
    return FieldTable::Write(*this, kConsumableDefinitionFields);
}
void ConsumableDefinition::ResetState() {
    FieldTable::ResetAll(*this, kConsumableDefinitionFields);
}

void ConvertibleDefinition::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kConvertibleDefinitionFields);
}
JsonObjectRef ConvertibleDefinition::ToJson() const {
    return FieldTable::Write(*this, kConvertibleDefinitionFields);
}
void ConvertibleDefinition::ResetState() {
    FieldTable::ResetAll(*this, kConvertibleDefinitionFields);
}

void PurchasableDefinition::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    PurchaseOptions = X::ValueList<Networking::PurchaseOptions>(o, "purchaseOptions");
    // ValueList can give a null list; it is replaced by an empty one, so after a read the list is
    // not null.
    if (PurchaseOptions.IsNull()) PurchaseOptions = Quorvel::List<Networking::PurchaseOptions>::Empty();
}
JsonObjectRef PurchasableDefinition::ToJson() const {
    boost::json::array options;
    // Options keep their order: amounts of 100 and 500 give an array of two objects in that order.
    // An empty list still writes the key, with an empty array.
    for (const auto& p : PurchaseOptions) options.push_back(p.ToJson().Object());
    return boost::json::object{{"purchaseOptions", std::move(options)}};
}
void PurchasableDefinition::ResetState() {
    PurchaseOptions = Quorvel::List<Networking::PurchaseOptions>::Empty();
}

void NWItemDefinition::FromJson(const boost::json::value* jsonData) {
    // The token has to be an object; unlike the parts above, there is no HasValues test to let an
    // empty one pass.
    const auto& o = X::AsObject(jsonData);
    ItemType = X::ParseString(o, "itemType");
    DisplayName = X::ParseString(o, "displayName");
    IsFractional = X::ParseBool(o, "isFractional");
    DisplayAsItem = X::ParseBool(o, "displayAsItem");
    MinimumRank = X::ParseInt(o, "minimumRank");
    Maximum = X::ParseInt(o, "maximum");
    X::ReadSharedPart(o, "convertible", Convertible);
    X::ReadSharedPart(o, "consumable", Consumable);
    X::ReadSharedPart(o, "purchasable", Purchasable);
}

JsonObjectRef NWItemDefinition::ToJson() const {
    boost::json::object o{{"itemType", Text(ItemType)},   {"displayName", Text(DisplayName)},
                          {"isFractional", IsFractional}, {"displayAsItem", DisplayAsItem},
                          {"minimumRank", MinimumRank},   {"maximum", Maximum}};
    // An absent part gets no key at all, not a null, so the stored copy shows which parts the
    // definition has. The test also guards the dereference of an empty pointer.
    if (Consumable) o["consumable"] = Consumable->ToJson().Object();
    if (Convertible) o["convertible"] = Convertible->ToJson().Object();
    if (Purchasable) o["purchasable"] = Purchasable->ToJson().Object();
    return o;
}

void NWItemDefinition::ResetState() {
    ItemType.reset();
    DisplayName.reset();
    // MinimumRank and Maximum go to -1, not back to the 0 of a fresh definition.
    MinimumRank = -1;
    Maximum = -1;
    IsFractional = false;
    DisplayAsItem = false;
    // Cleared in place and still attached, so whoever shares the part sees the reset as well.
    if (Consumable) Consumable->ResetState();
    if (Convertible) Convertible->ResetState();
    if (Purchasable) Purchasable->ResetState();
}

}  // namespace Quorvel::Common::Networking
