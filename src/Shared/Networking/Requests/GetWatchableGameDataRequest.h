#pragma once
// Fetches a match as seen from the watch path (T: the mini-game's
// NWWatchableGameData). The match id is the path segment and the one mock key.

#include <optional>
#include <string>

#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

template <typename T>
class GetWatchableGameDataRequest : public GetRequest<T> {
public:
    explicit GetWatchableGameDataRequest(const std::optional<std::string>& gameId)
        : path(ApiRequestCore::FormatPathSegment(QuorvelEndpoints::WATCHABLE_GAMES_FORMAT, gameId)) {
        this->SetMockDataKeys(MakeMockKeys(gameId));
    }

protected:
    std::optional<std::string> Path() const override { return path; }

private:
    std::string path;
};

}  // namespace Quorvel::Common::Networking::Requests
