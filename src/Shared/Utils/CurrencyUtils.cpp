#include "src/Shared/Utils/CurrencyUtils.h"

#include <algorithm>

#include "src/Shared/Utils/Format.h"

namespace Quorvel::Common::Utils {

const CurrencyUtils::PrimaryFormat CurrencyUtils::DefaultTokenFormat{true};
const CurrencyUtils::UsdFormat CurrencyUtils::DefaultUsdFormat{false, false, true};
const CurrencyUtils::SecondaryFormat CurrencyUtils::DefaultSecondaryFormat{true};

std::string CurrencyUtils::GetToken(const std::optional<PrimaryFormat>& format) {
    return format.value_or(DefaultTokenFormat).ShowIcon ? TOKEN_SPRITE : std::string();
}

std::string CurrencyUtils::ToFormattedPrimary(std::int64_t primary, const std::optional<PrimaryFormat>& format) {
    return GetToken(format) + Format("{0:#,##0}", std::max<std::int64_t>(primary, 0));
}

std::string CurrencyUtils::ToFormattedUsd(std::int64_t pennies, const std::optional<UsdFormat>& format) {
    const UsdFormat f = format.value_or(DefaultUsdFormat);
    std::int64_t cents = std::max<std::int64_t>(pennies, 0);
    std::string prefix = f.ShowPrimaryIcon ? TOKEN_SPRITE : std::string();
    if (cents <= 99 && f.UseCentsIcon) return Format("{0}{1}\u00a2", prefix, cents);
    DecimalValue dollars{cents, 2};
    bool whole = cents % 100 == 0;
    return prefix + Format(whole && f.TruncateCentsOnWholeDollar ? "{0:$#,#0}" : "{0:$#,##0.00}", dollars);
}

std::string CurrencyUtils::ToFormattedSecondary(std::int64_t secondary, const std::optional<SecondaryFormat>& format) {
    if (format.value_or(DefaultSecondaryFormat).ShowIcon) return Format("{0}{1}", SECONDARY_SPRITE, secondary);
    return std::to_string(secondary);
}

std::optional<std::string> CurrencyUtils::LocalizedWord(std::int64_t amount, bool isSpecialEvent) {
    if (isSpecialEvent) return "EVENT";
    if (trainingCheck && trainingCheck()) return "TRAINING";
    if (amount == 0) return "FOR FUN";
    return std::nullopt;
}

std::string CurrencyUtils::ToLocalizedPrimary(std::int64_t primary, bool isSpecialEvent,
                                              const std::optional<PrimaryFormat>& format) {
    if (auto word = LocalizedWord(primary, isSpecialEvent)) return *word;
    return ToFormattedPrimary(primary, format);
}

std::string CurrencyUtils::ToLocalizedUsd(std::int64_t pennies, bool isSpecialEvent,
                                          const std::optional<UsdFormat>& format) {
    if (auto word = LocalizedWord(pennies, isSpecialEvent)) return *word;
    return ToFormattedUsd(pennies, format);
}

void CurrencyUtils::SetTrainingCheck(std::function<bool()> isUserInTraining) {
    trainingCheck = std::move(isUserInTraining);
}

}  // namespace Quorvel::Common::Utils
