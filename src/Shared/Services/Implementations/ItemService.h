#pragma once
// ItemService: The item service (filled by its own issue).

#include "src/Shared/Services/IItemService.h"

namespace Quorvel::Common::Services {

class ItemService final : public IItemService {
public:
    Engine::Task<void> Init() override { co_return; }
};

}  // namespace Quorvel::Common::Services
