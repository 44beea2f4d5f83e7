#pragma once
// MatchupService: Asynchronous challenges (filled by its own issue).

namespace Quorvel::Common::Services {

class MatchupService {
public:
    MatchupService() = default;
};

}  // namespace Quorvel::Common::Services
