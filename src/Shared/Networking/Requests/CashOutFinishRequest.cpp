/*
 * Turns the constructor's arguments into the request body, changing only the payee, then derives
 * the mock keys from the arguments as given.
 */
#include "src/Shared/Networking/Requests/CashOutFinishRequest.h"

#include "src/Shared/Utils/ConversionUtils.h"

namespace Quorvel::Common::Networking::Requests {

CashOutFinishRequest::CashOutFinishRequest(std::int32_t donationPercent, std::int64_t donationAmount,
                                           std::int64_t playerAmount, std::optional<std::string> payee) {
    requestData.DonationPercent = donationPercent;
    requestData.DonationAmount = donationAmount;
    requestData.PlayerAmount = playerAmount;
    // Without a payee the formatter is not run and the field keeps its default.
    if (payee) requestData.Payee = Utils::ConversionUtils::FormatE164PhoneNumber(*payee);
    SetMockDataKeys(MakeMockKeys(payee, playerAmount, donationPercent, donationAmount));
}

}  // namespace Quorvel::Common::Networking::Requests
