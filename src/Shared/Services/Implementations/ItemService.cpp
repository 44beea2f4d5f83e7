/*
 * Builds the item table from the app data once, then keeps its user items current from events.
 * Init fills the table and subscribes UserUpdated; each user update writes records into the
 * existing entries and then announces UserInventoryUpdated. Entries are never added or removed
 * after Init, so pointers from GetItem keep seeing new quantities.
 */
#include "src/Shared/Services/Implementations/ItemService.h"

#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"

namespace Quorvel::Common::Services {

using Networking::InventoryItem;
using Networking::NWItem;

std::shared_ptr<IEventDispatchService> ItemService::DispatchService() {
    return ServiceLocator::Get<IEventDispatchService>();
}

Engine::Task<void> ItemService::Init() {
    if (initialised) co_return;
    initialised = true;
    if (StateData::AppData.ItemDefinitions) {
        for (const auto& [type, definition] : StateData::AppData.ItemDefinitions) {
            // The definition's own item type wins over the app data key. If two definitions give
            // the same key, emplace keeps the first.
            const std::string key = definition.ItemType.value_or(type);
            inventoryItems.emplace(key, std::make_shared<InventoryItem>(definition));
        }
    }
    // shared_from_this requires that the service is already owned by a shared_ptr when Init runs.
    if (auto bus = DispatchService()) {
        bus->AddListener(
            EventHandler<Events::UserDataUpdated>::Of(shared_from_this(), &ItemService::UserUpdated));
    }
}

std::shared_ptr<InventoryItem> ItemService::GetItem(const std::string& itemName) const {
    if (itemName.empty()) return nullptr;
    auto it = inventoryItems.find(itemName);
    return it == inventoryItems.end() ? nullptr : it->second;
}

// Without an inventory list nothing changes and no event goes out. A type missing from the list
// keeps its earlier user item, except the loyalty entry, which is set on each pass.
void ItemService::UserUpdated(const Events::UserDataUpdated& event) {
    const auto& inventory = event.User.Inventory;
    if (!inventory) return;
    // Whole loyalty points as hundredths, in 64 bits. The user's records are
    // shared with the stored user, so the sum goes into a copy of the record:
    // a record published again is not counted twice.
    const std::int64_t loyaltyParts =
        static_cast<std::int64_t>(StateData::LastUser().LoyaltyPoints.TotalCount) * 100;
    bool sawLoyalty = false;
    for (const auto& record : inventory) {
        if (!record || !record->ItemType) continue;
        auto entry = inventoryItems.find(*record->ItemType);
        if (entry == inventoryItems.end()) continue;
        if (*record->ItemType == LOYALTY_POINT_PARTS) {
            auto converted = std::make_shared<NWItem>(*record);
            // With 12 whole points and a server quantity of 30, the entry shows 12 * 100 + 30 =
            // 1230.
            converted->Quantity = record->Quantity + loyaltyParts;
            sawLoyalty = true;
            entry->second->UpdateUserItem(std::move(converted));
        } else {
            entry->second->UpdateUserItem(record);
        }
    }
    // The server may send no record for the parts; the whole points must still show, so 12 points
    // alone give 1200.
    if (!sawLoyalty) {
        if (auto entry = inventoryItems.find(LOYALTY_POINT_PARTS); entry != inventoryItems.end()) {
            auto made = std::make_shared<NWItem>();
            made->ItemType = LOYALTY_POINT_PARTS;
            made->Quantity = loyaltyParts;
            entry->second->UpdateUserItem(std::move(made));
        }
    }
    if (auto bus = DispatchService()) bus->Dispatch(Events::UserInventoryUpdated{});
}

}  // namespace Quorvel::Common::Services
