#pragma once
// Spends one spin item: posts the item type to "/users/use_item" and reads
// the user record with the spin's prize.

#include "src/Shared/Components/Wheels/SpinAwardReply.h"
#include "src/Shared/Networking/Records/NWItemArgs.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Components {

class UseSpinItemRequest : public Networking::Requests::PostRequest<SpinAwardReply, Networking::NWItemArgs> {
public:
    explicit UseSpinItemRequest(const Networking::NWItemArgs& itemData) {
        requestData = itemData;
        SetMockDataKeys(Networking::Requests::MakeMockKeys(itemData.ItemType));
    }

    // Moves money or prizes: not sent again once the server may have applied it.
    Networking::Requests::RetrySafety GetRetrySafety() const override {
        return Networking::Requests::RetrySafety::NotAfterPossibleDelivery;
    }

protected:
    std::optional<std::string> Path() const override {
        return Networking::Requests::QuorvelEndpoints::USE_ITEM;
    }
};

}  // namespace Quorvel::Common::Components
