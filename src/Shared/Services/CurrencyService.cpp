/*
 * Turns token amounts into display text, either as tokens or as dollars through the exchange rate,
 * and hands out cached formatters doing the same. Dollar paths go through ToCents, which rebuilds
 * the float rate as decimal digits and a power of ten, multiplies in 128-bit integers and
 * saturates to 64 bits, before CurrencyUtils lays out the text. The factory looks up a text key
 * made of its options and builds a formatter only on a miss. Dollar formatters hold a pointer to
 * the service, so a changed rate reaches those already handed out.
 */
#include "src/Shared/Services/CurrencyService.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "src/Shared/Utils/NotSupportedException.h"

namespace Quorvel::Common::Services {

using Utils::CurrencyUtils;

namespace {

// Part of the formatter cache key, so two currencies must not return the same text.
std::string Name(Networking::CurrencyType c) {
    switch (c) {
        case Networking::CurrencyType::Usd: return "Usd";
        case Networking::CurrencyType::Primary: return "Primary";
        case Networking::CurrencyType::Secondary: return "Secondary";
    }
    // No member: its number, as an enum without a name prints, so two
    // unknown currencies never share a key.
    return std::to_string(static_cast<int>(c));
}

const char* Bool(bool b) { return b ? "true" : "false"; }

}  // namespace

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Saturates instead of wrapping: a product of 10^20 becomes kMax, where a plain cast would keep
// only its low 64 bits.
std::int64_t Clamp(__int128 v) {
    if (v < kMin) return kMin;
    if (v > kMax) return kMax;
    return static_cast<std::int64_t>(v);
}

// The rate as the decimal the configuration wrote: the shortest text that
// reads back as the same float ("0.07", not 0.070000000298...), as digits and
// a power of ten. False for a rate that is not finite.
bool DecimalRate(float rate, __int128& digits, int& exponent) {
    // Infinity and NaN print as words, which the digit loop below would misread as digits.
    if (!std::isfinite(rate)) return false;
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, rate, std::chars_format::scientific);
    if (ec != std::errc()) return false;
    // d.ddddde±xx
    std::string_view text(buf, static_cast<std::size_t>(end - buf));
    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    digits = 0;
    int fraction = 0;
    bool inFraction = false;
    // Gathers the mantissa as one integer and counts the digits after the point: "1.25e+00" gives
    // digits 125 and fraction 2.
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            inFraction = true;
            continue;
        }
        digits = digits * 10 + (text[i] - '0');
        if (inFraction) ++fraction;
    }
    int power = 0;
    if (i + 1 < text.size()) {
        std::size_t at = i + 1;
        // from_chars accepts a leading minus but not a plus, so a plus left in place would leave
        // power at 0.
        if (text[at] == '+') ++at;
        std::from_chars(text.data() + at, text.data() + text.size(), power);
    }
    // Dropping the point scaled the mantissa by 10^fraction, and this takes it back: 1.25 becomes
    // 125 with exponent -2, and 0.07, printed as "7e-02", becomes 7 with exponent -2.
    exponent = power - fraction;
    if (negative) digits = -digits;
    return true;
}

}  // namespace

// Works on the rate's decimal digits: 3 tokens at 1.25 are 125 * 3 = 375, divided by 10^2 to give
// 3 cents, and -3 tokens give -3.
std::int64_t CurrencyService::ToCents(std::int64_t primary) const {
    __int128 digits = 0;
    int exponent = 0;
    if (!DecimalRate(exchangeRate, digits, exponent)) {
        // Infinite or NaN: the sign of the product, as the float product would give.
        if (std::isnan(exchangeRate) || primary == 0) return std::isnan(exchangeRate) ? kMin : 0;
        // The rate is infinite and the amount non-zero here, so equal signs mean a positive
        // product: -5 tokens at minus infinity give kMax.
        return (exchangeRate > 0) == (primary > 0) ? kMax : kMin;
    }
    // |digits| < 10^9 and |primary| < 2^63, so the product fits in 128 bits.
    __int128 cents = digits * static_cast<__int128>(primary);
    if (exponent < 0) {
        if (exponent < -38) return 0;  // |cents| < 10^28 < 10^-exponent
        // The exponent is at least -38 here, and 10^38 still fits in a signed 128-bit integer, so
        // the loop cannot overflow.
        __int128 scale = 1;
        for (int e = 0; e < -exponent; ++e) scale *= 10;
        return Clamp(cents / scale);  // integer division truncates toward zero
    }
    for (int e = 0; e < exponent; ++e) {
        // Once outside the 64-bit range the value can only grow further, and Clamp gives the same
        // result. Stopping here also keeps the multiplication from overflowing 128 bits.
        if (cents > kMax || cents < kMin) break;
        cents *= 10;
    }
    return Clamp(cents);
}

std::string CurrencyService::ToFormattedPrimary(std::int64_t primary, const std::optional<PrimaryFormat>& f) const {
    return CurrencyUtils::ToFormattedPrimary(primary, f);
}
std::string CurrencyService::ToLocalizedPrimary(std::int64_t primary, bool isSpecialEvent,
                                                const std::optional<PrimaryFormat>& f) const {
    return CurrencyUtils::ToLocalizedPrimary(primary, isSpecialEvent, f);
}
std::string CurrencyService::ToFormattedSecondary(std::int64_t secondary, const std::optional<SecondaryFormat>& f) const {
    return CurrencyUtils::ToFormattedSecondary(secondary, f);
}
// Takes tokens, not cents. An amount already converted would have the rate applied twice.
std::string CurrencyService::ToFormattedUsd(std::int64_t primary, const std::optional<UsdFormat>& f) const {
    return CurrencyUtils::ToFormattedUsd(ToCents(primary), f);
}
std::string CurrencyService::ToLocalizedUsd(std::int64_t primary, bool isSpecialEvent,
                                            const std::optional<UsdFormat>& f) const {
    return CurrencyUtils::ToLocalizedUsd(ToCents(primary), isSpecialEvent, f);
}

// The amount stays in tokens whatever the currency, as the dollar branch converts it itself. A
// value outside the enum falls to the token form.
std::string CurrencyService::ToFormattedDefault(std::int64_t primary) const {
    switch (Currency) {
        case CurrencyType::Usd: return ToFormattedUsd(primary);
        case CurrencyType::Secondary:
            throw Utils::NotSupportedException("Secondary Currency as the default is not supported");
        default: return ToFormattedPrimary(primary);
    }
}

std::string CurrencyService::ToLocalizedDefault(std::int64_t primary, bool isSpecialEvent) const {
    switch (Currency) {
        case CurrencyType::Usd: return ToLocalizedUsd(primary, isSpecialEvent);
        case CurrencyType::Secondary:
            throw Utils::NotSupportedException("Secondary Currency as the default is not supported");
        default: return ToLocalizedPrimary(primary, isSpecialEvent);
    }
}

TextFormatterDelegate TextFormatterDelegate::FromWriter(Writer writer) {
    // The function form captures its own copy of the writer, so the move into writer_ below leaves
    // it intact and both ways of calling give the same text.
    TextFormatterDelegate made([writer](std::int64_t value, bool isSpecialEvent) {
        std::string out;
        writer(out, value, isSpecialEvent);
        return out;
    });
    made.writer_ = std::move(writer);
    return made;
}

// Prefers the writer, since the function form builds a new string on each call. A delegate made
// from a plain callable has no writer and takes the second branch.
void TextFormatterDelegate::Into(std::string& out, std::int64_t value, bool isSpecialEvent) const {
    if (writer_) {
        writer_(out, value, isSpecialEvent);
    } else if (*this) {
        out.assign((*this)(value, isSpecialEvent));
    } else {
        out.clear();
    }
}

// Both formats enter the key whichever currency is chosen, and an absent format ("null") differs
// from one holding default values. With no formats, a localized dollar formatter has the key
// "True_Usd_null_null".
std::string CurrencyService::TextFormatterDelegateKey(bool isLocalized, CurrencyType currency,
                                                      const std::optional<PrimaryFormat>& primaryFormat,
                                                      const std::optional<UsdFormat>& usdFormat) {
    std::string primary = primaryFormat ? std::string("{\"ShowIcon\":") + Bool(primaryFormat->ShowIcon) + "}" : "null";
    std::string usd = usdFormat ? std::string("{\"TruncateCentsOnWholeDollar\":") +
                                      Bool(usdFormat->TruncateCentsOnWholeDollar) +
                                      ",\"UseCentsIcon\":" + Bool(usdFormat->UseCentsIcon) +
                                      ",\"ShowPrimaryIcon\":" + Bool(usdFormat->ShowPrimaryIcon) + "}"
                                : "null";
    return std::string(isLocalized ? "True" : "False") + "_" + Name(currency) + "_" + primary + "_" + usd;
}

std::shared_ptr<const TextFormatterDelegate> CurrencyService::TextFormatterDelegateFactory(
    bool isLocalized, std::optional<CurrencyType> currency, const std::optional<PrimaryFormat>& primaryFormat,
    const std::optional<UsdFormat>& usdFormat) {
    if (currency == CurrencyType::Secondary) throw Utils::NotSupportedException("not supported");
    // Resolved before the key is built, so a later change of Currency leads to another entry,
    // while formatters already handed out keep the currency they were made with.
    CurrencyType chosen = currency.value_or(Currency);
    std::string key = TextFormatterDelegateKey(isLocalized, chosen, primaryFormat, usdFormat);
    if (auto found = formatDict.find(key); found != formatDict.end()) return found->second;

    // The formatters call back into this service, which lives for the process.
    TextFormatterDelegate::Writer write;
    if (isLocalized && chosen == CurrencyType::Primary) {
        // Captures the format by value, because the parameter is a reference that may be gone when
        // the formatter runs.
        write = [primaryFormat](std::string& out, std::int64_t v, bool e) {
            CurrencyUtils::ToLocalizedPrimary(out, v, e, primaryFormat);
        };
    } else if (isLocalized && chosen == CurrencyType::Usd) {
        // Calls ToCents on each run instead of capturing the rate, which is why the rate needs no
        // place in the key.
        write = [this, usdFormat](std::string& out, std::int64_t v, bool e) {
            CurrencyUtils::ToLocalizedUsd(out, ToCents(v), e, usdFormat);
        };
    } else if (!isLocalized && chosen == CurrencyType::Primary) {
        write = [primaryFormat](std::string& out, std::int64_t v, bool) {
            CurrencyUtils::ToFormattedPrimary(out, v, primaryFormat);
        };
    } else {
        write = [this, usdFormat](std::string& out, std::int64_t v, bool) {
            CurrencyUtils::ToFormattedUsd(out, ToCents(v), usdFormat);
        };
    }
    TextFormatterDelegate made = TextFormatterDelegate::FromWriter(std::move(write));
    auto shared = std::make_shared<const TextFormatterDelegate>(std::move(made));
    // The map keeps its own share, so a formatter stays cached after its callers drop theirs.
    formatDict.emplace(key, shared);
    return shared;
}

}  // namespace Quorvel::Common::Services
