#pragma once
// IItemService: the player's inventory by item type, each entry joining the
// app data's definition with the player's current holding; refreshed from
// every user record, with Events::UserInventoryUpdated after each refresh.

#include <map>
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "src/Shared/Networking/Records/InventoryItem.h"

namespace Quorvel::Common::Services {

class IItemService {
public:
    virtual ~IItemService() = default;
    virtual const std::map<std::string, std::shared_ptr<Networking::InventoryItem>>& AllItems() const = 0;
    // Fills the table from the app data and follows user updates; complete on return.
    virtual Engine::Task<void> Init() = 0;
    // The entry of that type; null for an empty or unknown name.
    virtual std::shared_ptr<Networking::InventoryItem> GetItem(const std::string& itemName) const = 0;
};

}  // namespace Quorvel::Common::Services
