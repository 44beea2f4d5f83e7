#pragma once
// An item definition of the app data joined with the user's holding of it, as
// the wallet shows it. A shared object; only its user item changes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "src/Shared/Networking/Records/ItemAttribute.h"
#include "src/Shared/Networking/Records/NWItem.h"
#include "src/Shared/Networking/Records/NWItemDefinition.h"

namespace Quorvel::Common::Networking {

class InventoryItem {
public:
    explicit InventoryItem(const NWItemDefinition& itemDefinition) : itemDefinition_(itemDefinition) {
        int a = 0;
        if (itemDefinition_.Consumable) a |= static_cast<int>(ItemAttribute::Consumable);
        if (itemDefinition_.Convertible) a |= static_cast<int>(ItemAttribute::Convertible);
        if (itemDefinition_.Purchasable) a |= static_cast<int>(ItemAttribute::Purchasable);
        attributes_ = a;
    }

    void UpdateUserItem(std::shared_ptr<NWItem> item) { userItem_ = std::move(item); }

    const std::shared_ptr<NWItem>& UserItem() const { return userItem_; }
    const NWItemDefinition& ItemDefinition() const { return itemDefinition_; }
    const std::optional<std::string>& ItemType() const { return itemDefinition_.ItemType; }
    const std::optional<std::string>& DisplayName() const { return itemDefinition_.DisplayName; }
    bool IsFractional() const { return itemDefinition_.IsFractional; }
    bool DisplayAsItem() const { return itemDefinition_.DisplayAsItem; }
    std::int64_t Quantity() const { return userItem_ ? userItem_->Quantity : 0; }
    // Whole units: hundredths dropped for a fractional item.
    std::int64_t WholeQuantity() const { return IsFractional() ? Quantity() / 100 : Quantity(); }
    // True when every bit of itemAttribute is in the item's set (Unknown: when the set is empty).
    bool HasItemAttribute(ItemAttribute itemAttribute) const {
        const int bits = static_cast<int>(itemAttribute);
        return bits == 0 ? attributes_ == 0 : (attributes_ & bits) == bits;
    }

private:
    std::shared_ptr<NWItem> userItem_;
    NWItemDefinition itemDefinition_;
    int attributes_ = 0;
};

}  // namespace Quorvel::Common::Networking
