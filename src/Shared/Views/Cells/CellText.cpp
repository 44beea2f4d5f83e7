/*
 * Formats an amount through the currency service, or as plain digits when there is no such
 * service.
 */
#include "src/Shared/Views/Cells/CellText.h"

#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"

namespace Quorvel::Common::Views {

std::string CellText::Amount(std::int64_t value, bool isSpecialEvent) {
    // Zero passes this test and is formatted normally.
    if (value < 0) return EMPTY_VALUE;
    auto currency = Services::ServiceLocator::Get<Services::CurrencyService>();
    if (!currency) return std::to_string(value);
    return currency->ToLocalizedDefault(value, isSpecialEvent);
}

}  // namespace Quorvel::Common::Views
