/*
 * Checks how amounts of money and tokens are turned into text, how tokens are converted to cents,
 * and how sums hold at the ends of the 64-bit range. Most tests call a fresh service from the
 * fixture and compare its output with literal texts, many of them kept in tables that a loop
 * walks. The service's exchange rate and chosen currency are set on that object and act on the
 * calls that follow, so the order of statements inside a test matters. The training check is
 * different: it is static state of the formatting helpers, which the fixture installs and removes
 * around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Utils/NotSupportedException.h"

using namespace Quorvel::Common::Services;
using Quorvel::Common::Networking::CurrencyType;
using Quorvel::Common::Utils::CurrencyUtils;
using Quorvel::Common::Utils::NotSupportedException;

namespace {
// Expected texts are put together from the sprite constants, so a change of the sprite markup
// alone does not upset the tables below.
const std::string T = CurrencyUtils::TOKEN_SPRITE;
const std::string B = CurrencyUtils::SECONDARY_SPRITE;
using Usd = CurrencyUtils::UsdFormat;
using Primary = CurrencyUtils::PrimaryFormat;

// The installed check captures this fixture and reads `training` at the time of the call, so a
// test can flip the flag between two expectations.
struct CurrencyFixture : ::testing::Test {
    CurrencyService currency;
    bool training = false;
    CurrencyFixture() {
        CurrencyUtils::SetTrainingCheck([this] { return training; });
    }
    // The check is static and holds a pointer to this fixture, so it has to be taken out before
    // the fixture dies. Otherwise a later test would call into a destroyed object.
    ~CurrencyFixture() override { CurrencyUtils::SetTrainingCheck(nullptr); }
};
}  // namespace

TEST_F(CurrencyFixture, AmountTexts) {
    constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
    // `got` is filled while the table is built, so all the formatting has already run when the
    // loop starts comparing.
    struct Case {
        std::string got;
        std::string expected;
    };
    // The three dollar flags are, in order, cut the cents of whole dollars, use the cent sign, and
    // show the token icon. Cutting applies to whole dollars alone: 1500 gives $15 but 1550 keeps
    // $15.50. The cent sign applies below one dollar, so 100 cents with both flags on reads $1.
    // Negative token and dollar amounts show as zero, while the secondary currency keeps its sign,
    // as -12 does.
    const Case cases[] = {
        {currency.ToFormattedPrimary(1234567), T + "1,234,567"},
        {currency.ToFormattedPrimary(0), T + "0"},
        {currency.ToFormattedPrimary(-5), T + "0"},
        {currency.ToFormattedPrimary(MAX, Primary{false}), "9,223,372,036,854,775,807"},
        {currency.ToFormattedUsd(50), T + "$0.50"},
        {currency.ToFormattedUsd(50, Usd{false, true, true}), T + "50\u00a2"},
        {currency.ToFormattedUsd(99, Usd{false, true, false}), "99\u00a2"},
        {currency.ToFormattedUsd(1500, Usd{true, false, true}), T + "$15"},
        {currency.ToFormattedUsd(1550, Usd{true, false, true}), T + "$15.50"},
        {currency.ToFormattedUsd(100, Usd{true, true, true}), T + "$1"},
        {currency.ToFormattedUsd(250), T + "$2.50"},
        {currency.ToFormattedUsd(-250), T + "$0.00"},
        {currency.ToFormattedUsd(0, Usd{false, false, false}), "$0.00"},
        {currency.ToFormattedUsd(123456789), T + "$1,234,567.89"},
        {currency.ToFormattedUsd(100000, Usd{true, false, false}), "$1,000"},
        {currency.ToFormattedUsd(99999, Usd{false, false, false}), "$999.99"},
        {currency.ToFormattedUsd(1005), T + "$10.05"},
        // 2^24 + 1 cents: exact (single precision would show $167,772.16).
        {currency.ToFormattedUsd(16777217, Usd{false, false, false}), "$167,772.17"},
        {currency.ToFormattedUsd(MAX, Usd{false, false, false}), "$92,233,720,368,547,758.07"},
        {currency.ToFormattedSecondary(-12), B + "-12"},
        {currency.ToFormattedSecondary(1234567, CurrencyUtils::SecondaryFormat{false}), "1234567"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

// An amount of zero is replaced by a word, and the training check decides which one. The event
// flag replaces a non-zero amount as well.
TEST_F(CurrencyFixture, LocalizedWordsAndDefaults) {
    EXPECT_EQ(currency.ToLocalizedPrimary(0), "FOR FUN");
    EXPECT_EQ(currency.ToLocalizedUsd(0), "FOR FUN");
    EXPECT_EQ(currency.ToLocalizedPrimary(5, true), "EVENT");
    training = true;
    EXPECT_EQ(currency.ToLocalizedPrimary(0), "TRAINING");
    // The event flag wins here although training is on and the amount is 300.
    EXPECT_EQ(currency.ToLocalizedUsd(300, true), "EVENT");
    training = false;
    // A new service has dollars as its default currency and an exchange rate of one, so 250 tokens
    // read $2.50.
    EXPECT_EQ(currency.ToLocalizedDefault(250), T + "$2.50");
    currency.Currency = CurrencyType::Primary;
    EXPECT_EQ(currency.ToFormattedDefault(250), T + "250");
    currency.Currency = CurrencyType::Secondary;
    // The secondary currency has no default formatter, so both the plain and the localized form
    // throw instead of falling back to another currency.
    EXPECT_THROW(currency.ToFormattedDefault(1), NotSupportedException);
    EXPECT_THROW(currency.ToLocalizedDefault(1), NotSupportedException);
}

// 3 x 1.5 is 4.5 and becomes 4, and -3 x 1.5 is -4.5 and becomes -4. Rounding down would give -5
// for the second.
TEST_F(CurrencyFixture, ExchangeRateTruncatesTowardZero) {
    currency.SetExchangeRate(1.5f);
    EXPECT_EQ(currency.ToCents(3), 4);
    EXPECT_EQ(currency.ToCents(-3), -4);
    currency.SetExchangeRate(1.0f);
    // The largest 64-bit value has to come through a rate of one unchanged, which a product taken
    // in float or double could not deliver.
    EXPECT_EQ(currency.ToCents(std::numeric_limits<std::int64_t>::max()),
              std::numeric_limits<std::int64_t>::max());
}

// The rate is the decimal the configuration wrote; the float nearest 0.7 is
// below it, so a product of the float itself would show 10 tokens as 6 cents.
TEST_F(CurrencyFixture, ExchangeRateIsTakenAsItsDecimalText) {
    constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
    // The rate is kept as a float because that is the type under test; the exact cents are worked
    // out from its decimal text. For example 7 x 0.7 is 4.9 and gives 4, and 199 x 0.01 is 1.99
    // and gives 1. A product past the range stops at the maximum, as a tenth of MAX times 100
    // does, and a tiny rate gives 0.
    struct Case {
        float rate;
        std::int64_t primary;
        std::int64_t cents;
    } cases[] = {
        {0.7f, 10, 7},
        {0.7f, 7, 4},
        {0.29f, 100, 29},
        {0.57f, 100, 57},
        {0.07f, 100, 7},
        {0.01f, 1, 0},
        {0.01f, 199, 1},
        {1.1f, 10, 11},
        {0.7f, -10, -7},
        {2.5f, 3, 7},
        {1.0f, 16777217, 16777217},
        {0.3f, 1000000007, 300000002},
        {1.0f, MAX, MAX},
        {100.0f, MAX / 10, MAX},
        {1e-30f, MAX, 0},
        {0.0f, 123, 0},
    };
    for (const auto& c : cases) {
        // The rate is replaced on each pass, so no row depends on the one before it.
        currency.SetExchangeRate(c.rate);
        EXPECT_EQ(currency.ToCents(c.primary), c.cents) << c.rate << " x " << c.primary;
    }
    // Dollar texts start from tokens and go through the same conversion: 10 tokens at 0.7 are 7
    // cents.
    currency.SetExchangeRate(0.7f);
    EXPECT_EQ(currency.ToFormattedUsd(10, Usd{false, false, false}), "$0.07");
}

// For a type without a name the key falls back to its number. If both unknown types had the same
// key, the second would be handed the formatter cached for the first.
TEST_F(CurrencyFixture, UnknownCurrencyTypesGetFormattersOfTheirOwn) {
    const auto five = static_cast<CurrencyType>(5), seven = static_cast<CurrencyType>(7);
    EXPECT_NE(CurrencyService::TextFormatterDelegateKey(false, five, std::nullopt, std::nullopt),
              CurrencyService::TextFormatterDelegateKey(false, seven, std::nullopt, std::nullopt));
    EXPECT_EQ(CurrencyService::TextFormatterDelegateKey(false, five, std::nullopt, std::nullopt),
              "False_5_null_null");
    // An unknown type still gets a formatter here, unlike the secondary currency, which makes the
    // factory throw.
    EXPECT_NE(currency.TextFormatterDelegateFactory(false, five),
              currency.TextFormatterDelegateFactory(false, seven));
}

// These comparisons are of the returned handles, not of texts: equal handles mean that the factory
// gave back the cached formatter.
TEST_F(CurrencyFixture, FormattersAreCachedPerCombination) {
    auto localized = currency.TextFormatterDelegateFactory(true);
    EXPECT_EQ(localized, currency.TextFormatterDelegateFactory(true));
    EXPECT_EQ((*localized)(250, false), T + "$2.50");
    EXPECT_EQ((*localized)(250, true), "EVENT");
    currency.SetExchangeRate(2.0f);  // read at each call
    // The formatter was made while the rate was one. 250 tokens at the new rate are 500 cents, so
    // a rate stored at creation would still show $2.50.
    EXPECT_EQ((*localized)(250, false), T + "$5.00");

    auto a = currency.TextFormatterDelegateFactory(false, CurrencyType::Primary, Primary{false});
    auto b = currency.TextFormatterDelegateFactory(false, CurrencyType::Primary, Primary{false});
    EXPECT_EQ(a, b);  // equal formats share one formatter
    EXPECT_NE(a, currency.TextFormatterDelegateFactory(false, CurrencyType::Primary, Primary{true}));
    EXPECT_EQ((*a)(1234, false), "1,234");
    EXPECT_THROW(currency.TextFormatterDelegateFactory(false, CurrencyType::Secondary),
                 NotSupportedException);
    // The key joins the localized flag, the currency, the token format and the dollar format with
    // underscores. A format that is not given appears as null, and a given one as JSON with its
    // flags written out, so a different flag means a different key.
    EXPECT_EQ(CurrencyService::TextFormatterDelegateKey(true, CurrencyType::Usd, std::nullopt, Usd{}),
              "True_Usd_null_{\"TruncateCentsOnWholeDollar\":false,\"UseCentsIcon\":false,"
              "\"ShowPrimaryIcon\":true}");
}

// The forms that write into a caller's string replace what it held, and a
// formatter writes the same text into a string as it returns.
TEST_F(CurrencyFixture, TextsWrittenIntoAReusedStringMatchTheReturnedOnes) {
    // The length matters: the string's buffer is already in use and longer than the new texts, so
    // leftovers of the old text would show.
    const std::string stale = "a text long enough to be kept on the heap, left from an earlier row";
    std::string out;
    struct Case {
        const char* name;
        std::function<void(std::string&)> write;
        std::string expected;
    };
    const Case cases[] = {
        {"tokens", [](std::string& o) { CurrencyUtils::ToFormattedPrimary(o, 1234567); }, T + "1,234,567"},
        {"tokens without the icon",
         [](std::string& o) { CurrencyUtils::ToFormattedPrimary(o, -5, Primary{false}); }, "0"},
        {"dollars", [](std::string& o) { CurrencyUtils::ToFormattedUsd(o, 123456789); }, T + "$1,234,567.89"},
        {"cents with their icon",
         [](std::string& o) {
             CurrencyUtils::ToFormattedUsd(o, 7, Usd{false, true, false});
         },
         "7\u00a2"},
        {"whole dollars cut",
         [](std::string& o) {
             CurrencyUtils::ToFormattedUsd(o, 1500, Usd{true, false, false});
         },
         "$15"},
        {"a localized word", [](std::string& o) { CurrencyUtils::ToLocalizedUsd(o, 0); }, "FOR FUN"},
        {"a localized amount", [](std::string& o) { CurrencyUtils::ToLocalizedPrimary(o, 25, false); },
         T + "25"},
        {"an event", [](std::string& o) { CurrencyUtils::ToLocalizedPrimary(o, 25, true); }, "EVENT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old text is put back before each write, so a form that appended instead of replacing
        // would fail in every row.
        out = stale;
        c.write(out);
        EXPECT_EQ(out, c.expected);
    }

    currency.SetExchangeRate(2.0f);
    for (bool localized : {false, true})
        for (auto type : {CurrencyType::Usd, CurrencyType::Primary}) {
            SCOPED_TRACE(testing::Message()
                         << "localized " << localized << ", type " << static_cast<int>(type));
            // Both ways of calling are compared with each other and not with literals. Zero is
            // among the values because the localized formatters turn it into a word.
            auto formatter = currency.TextFormatterDelegateFactory(localized, type);
            for (std::int64_t value : {0, 7, 250, 123456}) {
                out = stale;
                formatter->Into(out, value, false);
                EXPECT_EQ(out, (*formatter)(value, false));
            }
        }
    currency.SetExchangeRate(1.0f);

    // One made from a plain function writes its text; an empty one nothing.
    const TextFormatterDelegate plain = [](std::int64_t v, bool) { return "#" + std::to_string(v); };
    out = stale;
    plain.Into(out, 42, false);
    EXPECT_EQ(out, "#42");
    out = stale;
    // A delegate without a function still clears the string, so a reused row cannot go on showing
    // its former text.
    TextFormatterDelegate().Into(out, 42, false);
    EXPECT_EQ(out, "");
}

// What a stake wins (twice it) and a total of stakes stay in the 64-bit
// range however large the server's amounts are.
TEST(CurrencySums, TwiceAndSumHoldToTheRange) {
    constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();
    // Sums past either end stay at that end: MAX + 1 is MAX and MIN - 1 is MIN. MAX + MIN is -1
    // and fits, so it must come out exact.
    const struct {
        std::int64_t a, b, sum;
    } cases[] = {
        {10, 10, 20}, {-250001, 5, -249996}, {MAX, 1, MAX}, {MAX, MAX, MAX}, {MIN, -1, MIN}, {MAX, MIN, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CurrencyUtils::Sum(c.a, c.b), c.sum) << c.a << " + " << c.b;
        // Rows with two equal operands also serve as cases for doubling, which here are 10 and
        // MAX.
        if (c.a == c.b) EXPECT_EQ(CurrencyUtils::Twice(c.a), c.sum) << c.a;
    }
    EXPECT_EQ(CurrencyUtils::Twice(MIN), MIN);
    // MAX / 2 + 1 is 2^62, the smallest value whose double, 2^63, no longer fits.
    EXPECT_EQ(CurrencyUtils::Twice(MAX / 2 + 1), MAX);
}
