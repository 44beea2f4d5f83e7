#include "src/Shared/Networking/Records/NWItemDefinition.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {
boost::json::value Text(const std::optional<std::string>& s) {
    return s ? boost::json::value(*s) : boost::json::value(nullptr);
}

template <typename S>
void ReadPart(const boost::json::object& o, std::string_view key, std::shared_ptr<S>& part) {
    const boost::json::value* m = X::Member(o, key);
    if (!m || !m->is_object() || m->get_object().empty()) return;
    part = std::make_shared<S>();
    X::ReadRecord(o, key, *part);
}
}  // namespace

void PurchaseOptions::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    CurrencyType = X::ParseEnum<Networking::CurrencyType>(o, "currencyType", EnumCase::IgnoreCase);
    Amount = X::ParseLong(o, "amount");
}
JsonObjectRef PurchaseOptions::ToJson() const {
    return boost::json::object{{"currencyType", EnumToString(CurrencyType)}, {"amount", Amount}};
}
void PurchaseOptions::ResetState() {
    CurrencyType = static_cast<Networking::CurrencyType>(0);
    Amount = -1;
}

void ConsumableDefinition::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    TimeAmount = X::ParseInt(o, "timeAmount");
    UnitOfTime = X::ParseString(o, "unitOfTime");
}
JsonObjectRef ConsumableDefinition::ToJson() const {
    return boost::json::object{{"timeAmount", TimeAmount}, {"unitOfTime", Text(UnitOfTime)}};
}
void ConsumableDefinition::ResetState() {
    TimeAmount = -1;
    UnitOfTime.reset();
}

void ConvertibleDefinition::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    ConversionRate = X::ParseLong(o, "conversionRate");
    ConvertAutomatically = X::ParseBool(o, "convertAutomatically");
}
JsonObjectRef ConvertibleDefinition::ToJson() const {
    return boost::json::object{{"conversionRate", ConversionRate},
                               {"convertAutomatically", ConvertAutomatically}};
}
void ConvertibleDefinition::ResetState() {
    ConversionRate = -1;
    ConvertAutomatically = false;
}

void PurchasableDefinition::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    PurchaseOptions = X::ValueList<Networking::PurchaseOptions>(o, "purchaseOptions");
    if (PurchaseOptions.IsNull()) PurchaseOptions = Quorvel::List<Networking::PurchaseOptions>::Empty();
}
JsonObjectRef PurchasableDefinition::ToJson() const {
    boost::json::array options;
    for (const auto& p : PurchaseOptions) options.push_back(p.ToJson().Object());
    return boost::json::object{{"purchaseOptions", std::move(options)}};
}
void PurchasableDefinition::ResetState() {
    PurchaseOptions = Quorvel::List<Networking::PurchaseOptions>::Empty();
}

void NWItemDefinition::FromJson(const boost::json::value* jsonData) {
    const auto& o = X::AsObject(jsonData);
    ItemType = X::ParseString(o, "itemType");
    DisplayName = X::ParseString(o, "displayName");
    IsFractional = X::ParseBool(o, "isFractional");
    DisplayAsItem = X::ParseBool(o, "displayAsItem");
    MinimumRank = X::ParseInt(o, "minimumRank");
    Maximum = X::ParseInt(o, "maximum");
    ReadPart(o, "convertible", Convertible);
    ReadPart(o, "consumable", Consumable);
    ReadPart(o, "purchasable", Purchasable);
}

JsonObjectRef NWItemDefinition::ToJson() const {
    boost::json::object o{{"itemType", Text(ItemType)},   {"displayName", Text(DisplayName)},
                          {"isFractional", IsFractional}, {"displayAsItem", DisplayAsItem},
                          {"minimumRank", MinimumRank},   {"maximum", Maximum}};
    if (Consumable) o["consumable"] = Consumable->ToJson().Object();
    if (Convertible) o["convertible"] = Convertible->ToJson().Object();
    if (Purchasable) o["purchasable"] = Purchasable->ToJson().Object();
    return o;
}

void NWItemDefinition::ResetState() {
    ItemType.reset();
    DisplayName.reset();
    MinimumRank = -1;
    Maximum = -1;
    IsFractional = false;
    DisplayAsItem = false;
    if (Consumable) Consumable->ResetState();
    if (Convertible) Convertible->ResetState();
    if (Purchasable) Purchasable->ResetState();
}

}  // namespace Quorvel::Common::Networking
