#pragma once
// MatchupService: Asynchronous challenges (not built yet: it does nothing).

namespace Quorvel::Common::Services {

class MatchupService {
public:
    MatchupService() = default;
};

}  // namespace Quorvel::Common::Services
