#pragma once
// ItemService: The item service (not built yet: it does nothing).

#include "src/Shared/Services/IItemService.h"

namespace Quorvel::Common::Services {

class ItemService final : public IItemService {
public:
    Engine::Task<void> Init() override { co_return; }
};

}  // namespace Quorvel::Common::Services
