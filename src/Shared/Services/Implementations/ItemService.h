#pragma once
// ItemService: the inventory table, one entry per item type of the app data
// (in the app data's order). Each user update sets the entries' user items
// from the record's inventory list; the player's whole loyalty points count
// as hundredths of "LoyaltyPointParts" on top of the server's quantity.
//
// The table is filled once per process: a later Init (a reload through the
// entry scene) keeps the table and the one subscription. Main thread only.

#include <map>
#include <memory>
#include <string>

#include "src/Shared/Services/Events.h"
#include "src/Shared/Services/IEventDispatchService.h"
#include "src/Shared/Services/IItemService.h"

namespace Quorvel::Common::Services {

class ItemService final : public IItemService, public std::enable_shared_from_this<ItemService> {
public:
    static constexpr const char* LOYALTY_POINT_PARTS = "LoyaltyPointParts";

    const std::map<std::string, std::shared_ptr<Networking::InventoryItem>>& AllItems() const override {
        return inventoryItems;
    }
    Engine::Task<void> Init() override;
    std::shared_ptr<Networking::InventoryItem> GetItem(const std::string& itemName) const override;

    // Run for every user update.
    void UserUpdated(const Events::UserDataUpdated& event);

private:
    static std::shared_ptr<IEventDispatchService> DispatchService();

    std::map<std::string, std::shared_ptr<Networking::InventoryItem>> inventoryItems;
    bool initialised = false;
};

}  // namespace Quorvel::Common::Services
