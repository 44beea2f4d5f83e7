/*
 * Turns a day's number, status and prize into the texts, colours and flags that a view copies.
 * Init checks the prize, gets the word and look for the status from GetStateData, fills in the
 * header and status, then chooses between picture and amount. Last it connects the click handler,
 * if there is one.
 */
#include "src/Shared/Components/Prizes/DailyPrizeCell.h"

#include <fmt/format.h>

#include <stdexcept>

#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"

namespace Quorvel::Common::Components {

DailyPrizeCell::StateData DailyPrizeCell::GetStateData(Status status) const {
    static const char* const WORDS[] = {"MISSED", "CLAIMED", "READY!", "NEXT", ""};
    const int i = static_cast<int>(status);
    // The number indexes both the words and the looks, five of each, so anything outside 0 to 4 is
    // refused before either is read.
    if (i < 0 || i > 4) throw std::invalid_argument(fmt::format("invalid status {0}", i));
    return {WORDS[i], looks[i]};
}

void DailyPrizeCell::Init(int day, Status status, bool isMegajump, std::optional<std::int64_t> prizeAmount,
                          std::function<void()> onClick) {
    if (isMegajump && prizeAmount) {
        logger.Error("Streak Cell should be a MegaJump and have a prizeAmount. Ignoring prize amount.");
        // A special day given an amount is only logged, and the picture wins. An ordinary day
        // without an amount has nothing to show, so it throws.
        prizeAmount.reset();
    } else if (!isMegajump && !prizeAmount) {
        logger.Error("Streak cell does not have a prizeAmount or MegaJump. Cannot continue");
        throw std::invalid_argument("Streak cell does not have a prizeAmount or MegaJump. Cannot continue");
    }
    // The prize check and this lookup can both throw, and both come before the first field is
    // written, so a call they refuse leaves the cell as it was.
    const StateData state = GetStateData(status);
    background = state.look.backgroundColors;
    statusText = state.word;
    // Only the status word takes the missed colour; the day header keeps the look's text colour.
    statusColor = status == Status::Missed ? missedStatusTextColor : state.look.textColor;
    headerText = fmt::format("Day {0}", day);
    headerColor = state.look.textColor;
    if (isMegajump) {
        centerImageColor = state.look.imageColor;
        centerImageEnabled = true;
    } else {
        auto currency = Services::ServiceLocator::Get<Services::CurrencyService>();
        centerText = currency->ToFormattedDefault(*prizeAmount);
        centerTextEnabled = true;
        centerTextColor = state.look.textColor;
    }
    if (state.look.hasParticles) particlesShown = true;
    if (onClick) {
        click_ = button.OnClick.Add(std::move(onClick));
        button.Interactive = true;
    } else {
        click_ = {};
        button.Interactive = false;
    }
}

}  // namespace Quorvel::Common::Components
