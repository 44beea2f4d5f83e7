/*
 * Looks the currency service up anew on each call instead of keeping it, so an amount asked for
 * before the service exists comes out as plain digits, and later calls pick the service up.
 */
#include "src/Shell/Tower/TowerFormat.h"

#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"

namespace Quorvel::Shell::Tower::TowerFormat {

using Common::Services::CurrencyService;
using Common::Services::ServiceLocator;

std::string Formatted(std::int64_t amount) {
    auto currency = ServiceLocator::Get<CurrencyService>();
    return currency ? currency->ToFormattedDefault(amount) : std::to_string(amount);
}

std::string Localized(std::int64_t amount) {
    auto currency = ServiceLocator::Get<CurrencyService>();
    return currency ? currency->ToLocalizedDefault(amount, false) : std::to_string(amount);
}

}  // namespace Quorvel::Shell::Tower::TowerFormat
