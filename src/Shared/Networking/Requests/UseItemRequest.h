#pragma once
// Uses one of the user's items.

#include "src/Shared/Networking/Records/NWItemArgs.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class UseItemRequest : public PostRequest<NWUser, NWItemArgs> {
public:
    explicit UseItemRequest(const NWItemArgs& itemData) {
        requestData = itemData;
        SetMockDataKeys(MakeMockKeys(itemData.ItemType));
    }

    // Moves money or prizes: not sent again once the server may have applied it.
    RetrySafety GetRetrySafety() const override { return RetrySafety::NotAfterPossibleDelivery; }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::USE_ITEM; }
};

}  // namespace Quorvel::Common::Networking::Requests
