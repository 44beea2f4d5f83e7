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
    if (cents <= 99 && f.UseCentsIcon)
        return Format("{0}{1}\u00a2", f.ShowPrimaryIcon ? TOKEN_SPRITE : std::string(), cents);
    // "$1,234.56", or "$1,234" for a whole amount when cents are cut, written
    // straight into one string: a list fills many of these a frame.
    const bool whole = cents % 100 == 0;
    char digits[24];
    int n = 0;
    for (std::int64_t d = cents / 100; n == 0 || d > 0; d /= 10) digits[n++] = static_cast<char>('0' + d % 10);
    std::string out;
    out.reserve((f.ShowPrimaryIcon ? TOKEN_SPRITE.size() : 0) + static_cast<std::size_t>(n + n / 3) + 5);
    if (f.ShowPrimaryIcon) out += TOKEN_SPRITE;
    out += '$';
    for (int i = n - 1; i >= 0; --i) {
        out += digits[i];
        if (i > 0 && i % 3 == 0) out += ',';
    }
    if (!(whole && f.TruncateCentsOnWholeDollar)) {
        out += '.';
        out += static_cast<char>('0' + cents % 100 / 10);
        out += static_cast<char>('0' + cents % 10);
    }
    return out;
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
