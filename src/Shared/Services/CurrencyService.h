#pragma once
// Currency texts with the user's display currency and the exchange rate, and
// cached text formatters for the widgets that animate scores and balances.
//
// A token amount shown in dollars is converted to cents as ExchangeRate x
// amount, truncated toward zero. The rate is taken as the decimal the
// configuration wrote (the shortest text of the float: 0.07, not the float's
// 0.0700000003), and the product is exact, so 100 tokens at 0.07 are 7 cents
// and every 64-bit amount converts exactly at the rate 1 (a product in single
// precision would drop a cent at decimal rates and lose amounts above 2^24).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "src/Shared/Networking/Records/CurrencyType.h"
#include "src/Shared/Utils/CurrencyUtils.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

// (value, isSpecialEvent) -> text, as the score and balance widgets call it.
// One made from a writer can also put the text into a caller's string
// (Into), which keeps its room: a list that fills a row each time it
// scrolls into view formats its amounts without allocating.
class TextFormatterDelegate : public std::function<std::string(std::int64_t value, bool isSpecialEvent)> {
public:
    using Function = std::function<std::string(std::int64_t value, bool isSpecialEvent)>;
    using Writer = std::function<void(std::string& out, std::int64_t value, bool isSpecialEvent)>;
    using Function::Function;
    TextFormatterDelegate() = default;

    static TextFormatterDelegate FromWriter(Writer writer);
    // The text into `out`, its contents replaced (empty for an empty formatter).
    void Into(std::string& out, std::int64_t value, bool isSpecialEvent) const;

private:
    Writer writer_;
};

class CurrencyService {
public:
    using CurrencyType = Networking::CurrencyType;
    using PrimaryFormat = Utils::CurrencyUtils::PrimaryFormat;
    using UsdFormat = Utils::CurrencyUtils::UsdFormat;
    using SecondaryFormat = Utils::CurrencyUtils::SecondaryFormat;

    CurrencyService() = default;

    float ExchangeRate() const { return exchangeRate; }
    void SetExchangeRate(float rate) { exchangeRate = rate; }
    CurrencyType Currency = CurrencyType::Usd;

    std::string ToFormattedPrimary(std::int64_t primary,
                                   const std::optional<PrimaryFormat>& format = std::nullopt) const;
    std::string ToLocalizedPrimary(std::int64_t primary, bool isSpecialEvent = false,
                                   const std::optional<PrimaryFormat>& format = std::nullopt) const;
    std::string ToFormattedSecondary(std::int64_t secondary,
                                     const std::optional<SecondaryFormat>& format = std::nullopt) const;
    std::string ToFormattedUsd(std::int64_t primary,
                               const std::optional<UsdFormat>& format = std::nullopt) const;
    std::string ToLocalizedUsd(std::int64_t primary, bool isSpecialEvent = false,
                               const std::optional<UsdFormat>& format = std::nullopt) const;
    std::string ToFormattedDefault(std::int64_t primary) const;
    std::string ToLocalizedDefault(std::int64_t primary, bool isSpecialEvent = false) const;

    // A formatter for the given forms, made once per distinct combination and
    // shared afterwards. Dollar formatters read ExchangeRate at each call.
    std::shared_ptr<const TextFormatterDelegate> TextFormatterDelegateFactory(
        bool isLocalized = false, std::optional<CurrencyType> currency = std::nullopt,
        const std::optional<PrimaryFormat>& primaryFormat = std::nullopt,
        const std::optional<UsdFormat>& usdFormat = std::nullopt);
    static std::string TextFormatterDelegateKey(bool isLocalized, CurrencyType currency,
                                                const std::optional<PrimaryFormat>& primaryFormat,
                                                const std::optional<UsdFormat>& usdFormat);

    // Cents of a token amount at the current exchange rate.
    std::int64_t ToCents(std::int64_t primary) const;

private:
    float exchangeRate = 1.0f;
    std::map<std::string, std::shared_ptr<const TextFormatterDelegate>> formatDict;
};

}  // namespace Quorvel::Common::Services
