#include "src/Shell/Account/CashoutFigures.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Quorvel::Shell::Account {

std::int32_t CashoutFigures::DonationPercentage(float sliderValue) {
    if (!std::isfinite(sliderValue)) return 0;
    // nearbyint rounds halves to even in the default rounding mode.
    const double percent = std::nearbyint(static_cast<double>(sliderValue) * 100.0);
    return static_cast<std::int32_t>(std::clamp(percent, 0.0, 100.0));
}

std::int64_t CashoutFigures::DonationAmount(std::int32_t percent, std::int64_t available) {
    if (available <= 0) return 0;
    const std::int64_t p = std::clamp<std::int64_t>(percent, 0, 100);
    // No overflow: available / 100 * p plus the remainder's share.
    return available / 100 * p + available % 100 * p / 100;
}

std::optional<std::string> CashoutFigures::StartReplyProblem(
    const Common::Networking::NWCashOutStartResponse& reply) {
    // A missing amount reads as -1, so it is refused with the negative ones.
    if (reply.Available < 0) return "the available amount is " + std::to_string(reply.Available);
    if (reply.MinCashoutValue < 0) return "the minimum cash-out is " + std::to_string(reply.MinCashoutValue);
    if (reply.MinCharityPercent < 0 || reply.MinCharityPercent > 100)
        return "the minimum charity share is " + std::to_string(reply.MinCharityPercent) + "%";
    if (reply.InviterBonusPercent < 0 || reply.InviterBonusPercent > 100)
        return "the inviter's bonus is " + std::to_string(reply.InviterBonusPercent) + "%";
    return std::nullopt;
}

}  // namespace Quorvel::Shell::Account
