#pragma once
// SharedValueService: Server values kept for a lifetime (filled by its own issue).

namespace Quorvel::Common::Services {

class SharedValueService {
public:
    SharedValueService() = default;
};

}  // namespace Quorvel::Common::Services
