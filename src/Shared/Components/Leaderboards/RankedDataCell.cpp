#include "src/Shared/Components/Leaderboards/RankedDataCell.h"

#include "engine/ui/RichText.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Utils/TextBounds.h"

namespace Quorvel::Common::Components {

std::string RankedDataCell::NameText(const std::optional<std::string>& username) {
    return Engine::RichText::Escape(Utils::TextBounds::PlayerName(username.value_or(std::string())));
}

Engine::Task<void> RankedDataCell::Populate(User user, int rank, ValueSetDelegate scoreRendererMethod,
                                            OnClickDelegate onClick, bool interactive,
                                            std::shared_ptr<Engine::Sprite> defaultAvatar, bool forceUSD) {
    if (NameField) NameField->SetText(NameText(user.Username));
    if (rank < 1) {
        if (RankField) RankField->SetText(EmptyValue);
        if (ValueField) {
            ValueField->SetText(EmptyValue);
            ValueField->SetColor(Theme.PositiveColor.ToColor());
        }
    } else {
        if (RankField) RankField->SetText(std::to_string(rank));
        if (ValueField && scoreRendererMethod) {
            auto currency = Services::ServiceLocator::Get<Services::CurrencyService>();
            std::shared_ptr<const Services::TextFormatterDelegate> formatter;
            if (currency)
                formatter = currency->TextFormatterDelegateFactory(
                    false, forceUSD ? std::optional(Networking::CurrencyType::Usd) : std::nullopt);
            scoreRendererMethod(*ValueField, user.Score, formatter.get(), &Theme, "--", false);
        }
    }
    auto populate = Views::DataCell<User>::Populate(std::move(user), std::move(onClick), interactive,
                                                    std::move(defaultAvatar), {});
    co_await std::move(populate);
}

}  // namespace Quorvel::Common::Components
