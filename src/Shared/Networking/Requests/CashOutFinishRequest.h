#pragma once
// Finishes a cash-out: the player's part, the donation and the payee. The
// payee goes out in E.164 form; a payee that looks like a phone number with the
// wrong number of digits fails the constructor ("10-digit phone number
// required!"). The mock data keys hold the payee as the caller passed it.
//
// Moves money: not sent again once the server may have applied it.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/Records/NWCashOutFinishArgs.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class CashOutFinishRequest : public PostRequest<NWUser, NWCashOutFinishArgs> {
public:
    CashOutFinishRequest(std::int32_t donationPercent, std::int64_t donationAmount, std::int64_t playerAmount,
                         std::optional<std::string> payee);

    RetrySafety GetRetrySafety() const override { return RetrySafety::NotAfterPossibleDelivery; }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::CASH_OUT_FINISH; }
};

}  // namespace Quorvel::Common::Networking::Requests
