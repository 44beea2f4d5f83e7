#include "src/Shared/Services/CurrencyService.h"

#include <cmath>
#include <limits>

#include "src/Shared/Utils/NotSupportedException.h"

namespace Quorvel::Common::Services {

using Utils::CurrencyUtils;

namespace {

const char* Name(Networking::CurrencyType c) {
    switch (c) {
        case Networking::CurrencyType::Usd: return "Usd";
        case Networking::CurrencyType::Primary: return "Primary";
        case Networking::CurrencyType::Secondary: return "Secondary";
    }
    return "0";  // no member: the number, as an enum without a name prints
}

const char* Bool(bool b) { return b ? "true" : "false"; }

}  // namespace

std::int64_t CurrencyService::ToCents(std::int64_t primary) const {
    long double cents = static_cast<long double>(exchangeRate) * static_cast<long double>(primary);
    cents = std::trunc(cents);
    constexpr auto lo = static_cast<long double>(std::numeric_limits<std::int64_t>::min());
    constexpr auto hi = static_cast<long double>(std::numeric_limits<std::int64_t>::max());
    if (!(cents >= lo)) return std::numeric_limits<std::int64_t>::min();  // also NaN
    if (cents >= hi) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(cents);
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
std::string CurrencyService::ToFormattedUsd(std::int64_t primary, const std::optional<UsdFormat>& f) const {
    return CurrencyUtils::ToFormattedUsd(ToCents(primary), f);
}
std::string CurrencyService::ToLocalizedUsd(std::int64_t primary, bool isSpecialEvent,
                                            const std::optional<UsdFormat>& f) const {
    return CurrencyUtils::ToLocalizedUsd(ToCents(primary), isSpecialEvent, f);
}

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
    CurrencyType chosen = currency.value_or(Currency);
    std::string key = TextFormatterDelegateKey(isLocalized, chosen, primaryFormat, usdFormat);
    if (auto found = formatDict.find(key); found != formatDict.end()) return found->second;

    // The formatters call back into this service, which lives for the process.
    TextFormatterDelegate made;
    if (isLocalized && chosen == CurrencyType::Primary) {
        made = [this, primaryFormat](std::int64_t v, bool e) { return ToLocalizedPrimary(v, e, primaryFormat); };
    } else if (isLocalized && chosen == CurrencyType::Usd) {
        made = [this, usdFormat](std::int64_t v, bool e) { return ToLocalizedUsd(v, e, usdFormat); };
    } else if (!isLocalized && chosen == CurrencyType::Primary) {
        made = [this, primaryFormat](std::int64_t v, bool) { return ToFormattedPrimary(v, primaryFormat); };
    } else {
        made = [this, usdFormat](std::int64_t v, bool) { return ToFormattedUsd(v, usdFormat); };
    }
    auto shared = std::make_shared<const TextFormatterDelegate>(std::move(made));
    formatDict.emplace(key, shared);
    return shared;
}

}  // namespace Quorvel::Common::Services
