#pragma once
// SharedValueService: Server values kept for a lifetime (not built yet: it does nothing).

namespace Quorvel::Common::Services {

class SharedValueService {
public:
    SharedValueService() = default;
};

}  // namespace Quorvel::Common::Services
