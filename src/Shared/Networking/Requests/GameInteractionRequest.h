#pragma once
// Posts the player's answer for a round ({"answer":{"round":..,"data":..}})
// and reads back the match record T. The match id is the one mock data key.

#include <optional>
#include <string>

#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

template <typename T, typename TData>
class GameInteractionRequest : public PostRequest<T, TData> {
public:
    GameInteractionRequest(const std::optional<std::string>& gameId, TData interactionData)
        : path(ApiRequestCore::FormatPathSegment(QuorvelEndpoints::GAMES_INTERACTION_FORMAT, gameId)) {
        this->requestData = std::move(interactionData);
        this->SetMockDataKeys(MakeMockKeys(gameId));
    }

    // A round's answer counts once: once it may have reached the server it
    // is not sent again by the pipeline (the match engine asks first).
    RetrySafety GetRetrySafety() const override { return RetrySafety::NotAfterPossibleDelivery; }

protected:
    std::optional<std::string> Path() const override { return path; }

private:
    std::string path;
};

}  // namespace Quorvel::Common::Networking::Requests
