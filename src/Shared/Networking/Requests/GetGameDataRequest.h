#pragma once
// Fetches the record of one match (T: the mini-game's NWGameData). The match
// id is the path segment and the one mock data key.

#include <optional>
#include <string>

#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

template <typename T>
class GetGameDataRequest : public GetRequest<T> {
public:
    explicit GetGameDataRequest(const std::optional<std::string>& gameId)
        : path(ApiRequestCore::FormatPathSegment(QuorvelEndpoints::GAMES_FORMAT, gameId)) {
        this->SetMockDataKeys(MakeMockKeys(gameId));
    }

protected:
    std::optional<std::string> Path() const override { return path; }

private:
    std::string path;
};

}  // namespace Quorvel::Common::Networking::Requests
