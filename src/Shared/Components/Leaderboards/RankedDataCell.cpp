#include "src/Shared/Components/Leaderboards/RankedDataCell.h"

#include "engine/ui/RichText.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Utils/TextBounds.h"

namespace Quorvel::Common::Components {

std::string RankedDataCell::NameText(const std::optional<std::string>& username) {
    return Engine::RichText::Escape(Utils::TextBounds::PlayerName(username.value_or(std::string())));
}

const Services::TextFormatterDelegate* RankedDataCell::Formatter(bool forceUSD) {
    auto currency = Services::ServiceLocator::Get<Services::CurrencyService>();
    if (!currency) return nullptr;
    // Kept while the currency it was made for stays: a row is filled each
    // time it scrolls into view.
    const auto chosen = forceUSD ? Networking::CurrencyType::Usd : currency->Currency;
    if (!formatter || formatterCurrency != chosen || formatterService != currency) {
        formatter = currency->TextFormatterDelegateFactory(false, chosen);
        formatterCurrency = chosen;
        formatterService = currency;
    }
    return formatter.get();
}

Engine::Task<void> RankedDataCell::Populate(User user, int rank, ValueSetDelegate scoreRendererMethod,
                                            OnClickDelegate onClick, bool interactive,
                                            std::shared_ptr<Engine::Sprite> defaultAvatar, bool forceUSD) {
    if (NameField) {
        // Most names need no escaping: those are shown without a new string.
        const std::string name = Utils::TextBounds::PlayerName(user.Username.value_or(std::string()));
        if (name.find('<') == std::string::npos)
            NameField->SetText(name);
        else
            NameField->SetText(Engine::RichText::Escape(name));
    }
    if (rank < 1) {
        if (RankField) RankField->SetText(EmptyValue);
        if (ValueField) {
            ValueField->SetText(EmptyValue);
            ValueField->SetColor(Theme.PositiveColor.ToColor());
        }
    } else {
        if (RankField) RankField->SetText(std::to_string(rank));
        if (ValueField && scoreRendererMethod) {
            scoreRendererMethod(*ValueField, user.Score, Formatter(forceUSD), &Theme, "--", false);
        }
    }
    auto populate = Views::DataCell<User>::Populate(std::move(user), std::move(onClick), interactive,
                                                    std::move(defaultAvatar), {});
    co_await std::move(populate);
}

}  // namespace Quorvel::Common::Components
