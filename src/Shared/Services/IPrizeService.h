#pragma once
// IPrizeService: The prize catalogue.

#include "engine/core/Task.h"

namespace Quorvel::Common::Services {

class IPrizeService {
public:
    virtual ~IPrizeService() = default;
    virtual Engine::Task<void> Init() = 0;
};

}  // namespace Quorvel::Common::Services
