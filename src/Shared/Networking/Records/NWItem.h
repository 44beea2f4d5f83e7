#pragma once
// One item held by the user, with the settings of the parts it has. Items
// and their settings are objects shared by reference (std::shared_ptr).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

class ConsumableSettings : public INetworkObject {
public:
    static constexpr bool REFERENCE_TYPE = true;
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    // Usable now when NextUseTs is set and not later than the current UTC time
    // (the null date counts as usable).
    bool CanUseNow() const;

    std::int64_t Used = 0;
    std::int64_t TotalUsed = 0;
    std::optional<Engine::DateTime> NextUseTs;
};

class ConvertibleSettings : public INetworkObject {
public:
    static constexpr bool REFERENCE_TYPE = true;
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::int64_t ConvertedLast = 0;
    std::int64_t TotalConverted = 0;
};

// Has no wire form: every operation throws NotImplementedException.
class PurchasableSettings : public INetworkObject {
public:
    static constexpr bool REFERENCE_TYPE = true;
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::int32_t PurchasedCount = 0;
    std::optional<Engine::DateTime> LastPurchasedTs;
};

class NWItem : public INetworkObject {
public:
    static constexpr bool REFERENCE_TYPE = true;
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> ItemType;
    std::int64_t Quantity = 0;  // in hundredths when the definition is fractional
    std::shared_ptr<ConsumableSettings> Consumable;
    std::shared_ptr<ConvertibleSettings> Convertible;
    std::shared_ptr<PurchasableSettings> Purchasable;
};

}  // namespace Quorvel::Common::Networking
