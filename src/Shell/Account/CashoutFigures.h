#pragma once
// CashoutFigures: the wizard's arithmetic, in whole numbers.
//
// The donation is computed in whole cents with 64-bit integers: floor of
// percent x available / 100. (Single-precision arithmetic would make 53% of
// 100 cents 52, since 53 / 100 x 100 is 52.999996 in floats.)

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/Records/NWCashOutStartResponse.h"

namespace Quorvel::Shell::Account {

class CashoutFigures {
public:
    // The slider's fraction (0..1) as a whole percent, halves to even
    // (0.125 is 12), clamped to 0..100.
    static std::int32_t DonationPercentage(float sliderValue);
    // floor(percent x available / 100); 0 for a negative balance.
    static std::int64_t DonationAmount(std::int32_t percent, std::int64_t available);
    // Why a cash-out start reply cannot be shown or acted on (a negative or
    // missing amount, a percent outside 0..100); none when it can.
    static std::optional<std::string> StartReplyProblem(
        const Common::Networking::NWCashOutStartResponse& reply);
};

}  // namespace Quorvel::Shell::Account
