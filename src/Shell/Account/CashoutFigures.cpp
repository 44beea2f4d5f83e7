#include "src/Shell/Account/CashoutFigures.h"

#include <algorithm>
#include <cmath>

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

}  // namespace Quorvel::Shell::Account
