#pragma once
// IItemService: The item service: definitions and the user's holdings.

#include "engine/core/Task.h"

namespace Quorvel::Common::Services {

class IItemService {
public:
    virtual ~IItemService() = default;
    virtual Engine::Task<void> Init() = 0;
};

}  // namespace Quorvel::Common::Services
