#pragma once
// PrizeService: The prize catalogue (not built yet: it does nothing).

#include "src/Shared/Services/IPrizeService.h"

namespace Quorvel::Common::Services {

class PrizeService final : public IPrizeService {
public:
    Engine::Task<void> Init() override { co_return; }
};

}  // namespace Quorvel::Common::Services
