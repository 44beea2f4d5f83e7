/*
 * Fills a leaderboard row by one of two routes: Populate, a task that can wait for the picture, or
 * PopulateNow, which finishes at once or declines. Both leave picture and click handling to the
 * base cell and share SetTexts for name, rank and score.
 */
#include "src/Shared/Components/Leaderboards/RankedDataCell.h"

#include <charconv>
#include <string_view>

#include "engine/ui/RichText.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Utils/TextBounds.h"

namespace Quorvel::Common::Components {

std::string RankedDataCell::NameText(const std::optional<std::string>& username) {
    // Cut first, then escaped, so that the cut cannot split an escape and the added characters do
    // not count towards the length.
    return Engine::RichText::Escape(Utils::TextBounds::PlayerName(username.value_or(std::string())));
}

const Services::TextFormatterDelegate* RankedDataCell::Formatter(bool forceUSD) {
    auto currency = Services::ServiceLocator::Get<Services::CurrencyService>();
    if (!currency) return nullptr;
    // Kept while the currency it was made for stays: a row is filled each
    // time it scrolls into view.
    const auto chosen = forceUSD ? Networking::CurrencyType::Usd : currency->Currency;
    // Rebuilt when the currency or the service differs from last time, for example when a row
    // forced to USD is reused for a player's other currency.
    if (!formatter || formatterCurrency != chosen || formatterService != currency) {
        formatter = currency->TextFormatterDelegateFactory(false, chosen);
        formatterCurrency = chosen;
        formatterService = currency;
    }
    // The cell keeps ownership, so the pointer is good only until a later call replaces the
    // formatter.
    return formatter.get();
}

void RankedDataCell::SetTexts(const User& user, int rank, const ValueSetDelegate& scoreRendererMethod,
                              bool forceUSD) {
    if (NameField) {
        // Cut and escaped in buffers that keep their room from row to row.
        thread_local std::string cut, shown;
        Utils::TextBounds::PlayerName(cut,
                                      user.Username ? std::string_view(*user.Username) : std::string_view());
        // Without a '<' the name cannot contain a tag, so the escape and its second buffer are
        // skipped.
        if (cut.find('<') == std::string::npos) {
            NameField->SetText(cut);
        } else {
            Engine::RichText::Escape(shown, cut);
            NameField->SetText(shown);
        }
    }
    if (rank < 1) {
        if (RankField) RankField->SetText(EmptyValue);
        if (ValueField) {
            ValueField->SetText(EmptyValue);
            ValueField->SetColor(Theme.PositiveColor.ToColor());
        }
    } else {
        if (RankField) {
            char digits[16];
            // to_chars writes no terminating zero, so the length comes from the end pointer: rank
            // 250 gives three characters.
            const auto end = std::to_chars(digits, digits + sizeof digits, rank).ptr;
            RankField->SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
        }
        if (ValueField && scoreRendererMethod) {
            // Formatter returns null when there is no currency service, and the renderer receives
            // that null.
            scoreRendererMethod(*ValueField, user.Score, Formatter(forceUSD), &Theme, "--", false);
        }
    }
}

Engine::Task<void> RankedDataCell::Populate(User user, int rank, ValueSetDelegate scoreRendererMethod,
                                            OnClickDelegate onClick, bool interactive,
                                            std::shared_ptr<Engine::Sprite> defaultAvatar, bool forceUSD) {
    // Must precede the move of user below. It also lets the texts appear without waiting for the
    // picture.
    SetTexts(user, rank, scoreRendererMethod, forceUSD);
    auto populate = Views::DataCell<User>::Populate(std::move(user), std::move(onClick), interactive,
                                                    std::move(defaultAvatar), {});
    co_await std::move(populate);
}

bool RankedDataCell::PopulateNow(const User& user, int rank, const ValueSetDelegate& scoreRendererMethod,
                                 OnClickDelegate& onClick, bool interactive,
                                 const std::shared_ptr<Engine::Sprite>& defaultAvatar, bool forceUSD) {
    // Asked before any text is written, so a refusal leaves the row as it was for the caller's
    // Populate.
    if (!Views::DataCell<User>::PopulateNow(user, onClick, interactive, defaultAvatar)) return false;
    SetTexts(user, rank, scoreRendererMethod, forceUSD);
    return true;
}

}  // namespace Quorvel::Common::Components
