/*
 * Keeps the wizard's wording in one place as constants, some of them patterns with numbered
 * placeholders that callers fill through fmt. CashoutFinished passes its patterns as runtime
 * strings, so a placeholder without a matching argument throws when the screen is filled instead
 * of failing the build.
 */
#pragma once
// The texts of the cash-out wizard.

namespace Quorvel::Shell::Account {

struct CashoutLocalization {
    static constexpr const char* TOKENS_VALUE = "{0}";
    // The percent sign is plain text after the placeholder, so callers pass the bare number: 10
    // gives "At least 10% of winnings".
    static constexpr const char* CHARITY_WINNINGS = "At least {0}% of winnings go to charity";
    static constexpr const char* UNLOCK_THRESHOLD = "CASH OUT UNLOCKS AT {0}!";
    static constexpr const char* UNLOCK_DIFFERENCE = "You're just {0} away from being able to cash out";
    // The color tag is rich-text markup and must stay paired; fmt touches only the braces.
    static constexpr const char* CHARITY_DONATION_LINK = "{0} <color=#00EEFF>Learn More...</color>";
    static constexpr const char* CHARITY_DONATION_CONFIRMATION_TITLE = "Donating 100%?";
    static constexpr const char* CHARITY_DONATION_CONFIRMATION_BODY =
        "Wow, that's so generous of you to donate all of your winnings to charity!";
    static constexpr const char* CONTACT_INSTRUCTIONS =
        "No PayPal account? Fear not. Use any valid email.\nFor users outside the US, PayPal may deduct a "
        "small "
        "foreign transaction fee. We are working to avoid these fees in the future.";
    static constexpr const char* CONTACT_ERROR = "Please enter a vaild email address";
    static constexpr const char* GENERAL_ERROR = "Error during cash out";
    static constexpr const char* BALANCE_MISMATCH = "Error during cash out: Please try again.";
    static constexpr const char* USER_CASHED_OUT = "{0} CASHED OUT";
    static constexpr const char* GAVE_X_TO_CHARITY = "You chose to give {0}% to the charity";
    // Order matters here: the percentage is argument 0 and the recipient argument 1, so 25 and
    // "Charity" give "25% to Charity".
    static constexpr const char* PERCENT_TO = "{0}% to {1}";
    static constexpr const char* PERCENT = "{0}%";
};

}  // namespace Quorvel::Shell::Account
