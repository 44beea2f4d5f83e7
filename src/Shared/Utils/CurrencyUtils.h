#pragma once
// Texts of amounts in the three currencies: tokens (the primary currency),
// US dollars from cents, and the secondary currency. Amounts are 64-bit
// integers and are formatted exactly; texts carry inline sprite tags that the
// rich-text renderer draws as currency icons. English number forms.
//
// The localized forms show a word instead of the amount for a special event
// ("EVENT"), for a user still in training ("TRAINING") and for 0 ("FOR FUN").
// Whether the user is in training (the last user's rank below the app data's
// graduation rank) comes from SetTrainingCheck, which StateData::Init
// installs at start-up; without one no user counts as in training.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Quorvel::Common::Utils {

class CurrencyUtils {
public:
    struct PrimaryFormat {
        bool ShowIcon = true;
    };
    struct UsdFormat {
        bool TruncateCentsOnWholeDollar = false;
        bool UseCentsIcon = false;
        bool ShowPrimaryIcon = true;
    };
    struct SecondaryFormat {
        bool ShowIcon = true;
    };

    static inline const std::string TOKEN_SPRITE = "<color=white><sprite tint=1 name=\"token\"/></color>";
    static inline const std::string SECONDARY_SPRITE = "<color=white><sprite tint=1 name=\"banana\"/></color>";

    static const PrimaryFormat DefaultTokenFormat;
    static const UsdFormat DefaultUsdFormat;
    static const SecondaryFormat DefaultSecondaryFormat;

    static std::string GetToken(const std::optional<PrimaryFormat>& format = std::nullopt);
    // Twice an amount (what a stake wins) and the sum of two, held to the
    // 64-bit range: a server's reply can hold any amount.
    static std::int64_t Twice(std::int64_t amount);
    static std::int64_t Sum(std::int64_t a, std::int64_t b);

    static std::string ToFormattedPrimary(std::int64_t primary, const std::optional<PrimaryFormat>& format = std::nullopt);
    static std::string ToLocalizedPrimary(std::int64_t primary, bool isSpecialEvent = false,
                                          const std::optional<PrimaryFormat>& format = std::nullopt);
    static std::string ToFormattedUsd(std::int64_t pennies, const std::optional<UsdFormat>& format = std::nullopt);
    static std::string ToLocalizedUsd(std::int64_t pennies, bool isSpecialEvent = false,
                                      const std::optional<UsdFormat>& format = std::nullopt);
    // The same texts written into `out` (its contents replaced), which keeps
    // its room: a caller that reuses one string allocates nothing once it
    // has grown.
    static void ToFormattedPrimary(std::string& out, std::int64_t primary,
                                   const std::optional<PrimaryFormat>& format = std::nullopt);
    static void ToLocalizedPrimary(std::string& out, std::int64_t primary, bool isSpecialEvent = false,
                                   const std::optional<PrimaryFormat>& format = std::nullopt);
    static void ToFormattedUsd(std::string& out, std::int64_t pennies,
                               const std::optional<UsdFormat>& format = std::nullopt);
    static void ToLocalizedUsd(std::string& out, std::int64_t pennies, bool isSpecialEvent = false,
                               const std::optional<UsdFormat>& format = std::nullopt);
    static std::string ToFormattedSecondary(std::int64_t secondary,
                                            const std::optional<SecondaryFormat>& format = std::nullopt);

    static void SetTrainingCheck(std::function<bool()> isUserInTraining);

private:
    static const char* LocalizedWord(std::int64_t amount, bool isSpecialEvent);
    static inline std::function<bool()> trainingCheck;
};

}  // namespace Quorvel::Common::Utils
