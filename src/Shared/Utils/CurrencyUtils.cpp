/*
 * Builds currency texts, with the formatting done in the overloads that write into a caller's
 * string; those returning a string wrap them. The localized forms ask LocalizedWord first and
 * format the amount only when it gives no word. Token and dollar amounts are held at 0 from below
 * and grouped by AppendGrouped. The training check is the one piece of state that can change, and
 * all callers share it.
 */
#include "src/Shared/Utils/CurrencyUtils.h"

#include <algorithm>
#include <limits>

#include "src/Shared/Utils/Format.h"

namespace Quorvel::Common::Utils {

const CurrencyUtils::PrimaryFormat CurrencyUtils::DefaultTokenFormat{true};
// In field order: whole dollars keep their cents, the cents sign is off and the icon is on, so 50
// gives the icon and "$0.50".
const CurrencyUtils::UsdFormat CurrencyUtils::DefaultUsdFormat{false, false, true};
const CurrencyUtils::SecondaryFormat CurrencyUtils::DefaultSecondaryFormat{true};

std::string CurrencyUtils::GetToken(const std::optional<PrimaryFormat>& format) {
    return format.value_or(DefaultTokenFormat).ShowIcon ? TOKEN_SPRITE : std::string();
}

namespace {
// The whole number with a comma between groups of three digits ("1,234,567").
void AppendGrouped(std::string& out, std::uint64_t value) {
    // Room for the 20 digits of the largest 64-bit value.
    char digits[24];
    int n = 0;
    // Collects digits from the lowest up; the n == 0 test makes 0 yield one digit.
    for (std::uint64_t d = value; n == 0 || d > 0; d /= 10) digits[n++] = static_cast<char>('0' + d % 10);
    for (int i = n - 1; i >= 0; --i) {
        out += digits[i];
        // Here i is the count of digits still to come, so 1234567 gets commas at i = 6 and i = 3.
        if (i > 0 && i % 3 == 0) out += ',';
    }
}
}  // namespace

std::string CurrencyUtils::ToFormattedPrimary(std::int64_t primary, const std::optional<PrimaryFormat>& format) {
    std::string out;
    ToFormattedPrimary(out, primary, format);
    return out;
}

void CurrencyUtils::ToFormattedPrimary(std::string& out, std::int64_t primary,
                                       const std::optional<PrimaryFormat>& format) {
    out.clear();
    if (format.value_or(DefaultTokenFormat).ShowIcon) out += TOKEN_SPRITE;
    // A negative amount shows as 0; cast to unsigned directly it would become a huge number.
    AppendGrouped(out, static_cast<std::uint64_t>(std::max<std::int64_t>(primary, 0)));
}

std::int64_t CurrencyUtils::Twice(std::int64_t amount) {
    return Sum(amount, amount);
}

std::int64_t CurrencyUtils::Sum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // Two numbers overflow only when they have the same sign, so the sign of a alone tells which
    // limit was passed.
    return a < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

std::string CurrencyUtils::ToFormattedUsd(std::int64_t pennies, const std::optional<UsdFormat>& format) {
    std::string out;
    ToFormattedUsd(out, pennies, format);
    return out;
}

void CurrencyUtils::ToFormattedUsd(std::string& out, std::int64_t pennies,
                                   const std::optional<UsdFormat>& format) {
    const UsdFormat f = format.value_or(DefaultUsdFormat);
    const std::int64_t cents = std::max<std::int64_t>(pennies, 0);
    out.clear();
    // With the cents sign on, 50 gives "50¢" and a negative amount "0¢"; 100 and above take the
    // dollar form.
    if (cents <= 99 && f.UseCentsIcon) {
        if (f.ShowPrimaryIcon) out += TOKEN_SPRITE;
        AppendGrouped(out, static_cast<std::uint64_t>(cents));
        out += "\u00a2";
        return;
    }
    // "$1,234.56", or "$1,234" for a whole amount when cents are cut.
    if (f.ShowPrimaryIcon) out += TOKEN_SPRITE;
    out += '$';
    AppendGrouped(out, static_cast<std::uint64_t>(cents / 100));
    // Cents are cut only when they are zero and the format asks for it: 500 then gives "$5", but
    // 505 still gives "$5.05".
    if (!(cents % 100 == 0 && f.TruncateCentsOnWholeDollar)) {
        out += '.';
        out += static_cast<char>('0' + cents % 100 / 10);
        out += static_cast<char>('0' + cents % 10);
    }
}

std::string CurrencyUtils::ToFormattedSecondary(std::int64_t secondary, const std::optional<SecondaryFormat>& format) {
    // Unlike the other currencies, this amount is neither grouped nor held at 0: without the icon,
    // 1234567 stays "1234567" and -5 stays "-5".
    if (format.value_or(DefaultSecondaryFormat).ShowIcon) return Format("{0}{1}", SECONDARY_SPRITE, secondary);
    return std::to_string(secondary);
}

// The order sets the priority: an event hides training, and training hides the word for 0. Null
// means the amount itself is to be shown.
const char* CurrencyUtils::LocalizedWord(std::int64_t amount, bool isSpecialEvent) {
    if (isSpecialEvent) return "EVENT";
    // Tested for being set first, as calling an empty std::function throws.
    if (trainingCheck && trainingCheck()) return "TRAINING";
    if (amount == 0) return "FOR FUN";
    return nullptr;
}

std::string CurrencyUtils::ToLocalizedPrimary(std::int64_t primary, bool isSpecialEvent,
                                              const std::optional<PrimaryFormat>& format) {
    std::string out;
    ToLocalizedPrimary(out, primary, isSpecialEvent, format);
    return out;
}

void CurrencyUtils::ToLocalizedPrimary(std::string& out, std::int64_t primary, bool isSpecialEvent,
                                       const std::optional<PrimaryFormat>& format) {
    if (const char* word = LocalizedWord(primary, isSpecialEvent)) {
        // The word replaces the whole text, so the format and its icon have no effect here.
        out.assign(word);
        return;
    }
    ToFormattedPrimary(out, primary, format);
}

std::string CurrencyUtils::ToLocalizedUsd(std::int64_t pennies, bool isSpecialEvent,
                                          const std::optional<UsdFormat>& format) {
    std::string out;
    ToLocalizedUsd(out, pennies, isSpecialEvent, format);
    return out;
}

void CurrencyUtils::ToLocalizedUsd(std::string& out, std::int64_t pennies, bool isSpecialEvent,
                                   const std::optional<UsdFormat>& format) {
    if (const char* word = LocalizedWord(pennies, isSpecialEvent)) {
        out.assign(word);
        return;
    }
    ToFormattedUsd(out, pennies, format);
}

void CurrencyUtils::SetTrainingCheck(std::function<bool()> isUserInTraining) {
    // Replaces the earlier check; passing an empty function removes it.
    trainingCheck = std::move(isUserInTraining);
}

}  // namespace Quorvel::Common::Utils
