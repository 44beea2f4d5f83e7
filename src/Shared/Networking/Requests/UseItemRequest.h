#pragma once
// Uses one of the user's items. The reply is the user record; a caller that
// also reads what the use paid out names a reply record that holds both.

#include "src/Shared/Networking/Records/NWItemArgs.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

template <typename TReply>
class UseItemRequestOf : public PostRequest<TReply, NWItemArgs> {
public:
    explicit UseItemRequestOf(const NWItemArgs& itemData) {
        this->requestData = itemData;
        this->SetMockDataKeys(MakeMockKeys(itemData.ItemType));
    }

    // Moves money or prizes: not sent again once the server may have applied it.
    RetrySafety GetRetrySafety() const override { return RetrySafety::NotAfterPossibleDelivery; }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::USE_ITEM; }
};

using UseItemRequest = UseItemRequestOf<NWUser>;

}  // namespace Quorvel::Common::Networking::Requests
