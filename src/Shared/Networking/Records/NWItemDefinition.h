#pragma once
// The definition of one item kind in the app data, with the parts it has
// (consumable, convertible, purchasable; each a shared object, absent when the
// definition lacks it). PurchaseOptions are read by member name.

#include <boost/describe/class.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/Records/CurrencyType.h"

namespace Quorvel::Common::Networking {

struct PurchaseOptions : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    Networking::CurrencyType CurrencyType = static_cast<Networking::CurrencyType>(0);
    std::int64_t Amount = 0;
};
BOOST_DESCRIBE_STRUCT(PurchaseOptions, (), (CurrencyType, Amount))

class ConsumableDefinition : public INetworkObject {
public:
    static constexpr bool REFERENCE_TYPE = true;
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::int32_t TimeAmount = 0;
    std::optional<std::string> UnitOfTime;
};

class ConvertibleDefinition : public INetworkObject {
public:
    static constexpr bool REFERENCE_TYPE = true;
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::int64_t ConversionRate = 0;
    bool ConvertAutomatically = false;
};

class PurchasableDefinition : public INetworkObject {
public:
    static constexpr bool REFERENCE_TYPE = true;
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    Quorvel::List<Networking::PurchaseOptions> PurchaseOptions;
};

struct NWItemDefinition : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    // The definition as the app data's backup copy stores it.
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> ItemType;
    std::optional<std::string> DisplayName;
    std::int32_t MinimumRank = 0;
    std::int32_t Maximum = 0;
    bool IsFractional = false;
    bool DisplayAsItem = false;
    std::shared_ptr<ConsumableDefinition> Consumable;
    std::shared_ptr<ConvertibleDefinition> Convertible;
    std::shared_ptr<PurchasableDefinition> Purchasable;
};

}  // namespace Quorvel::Common::Networking
