/*
 * Writes one row of the winnings feed and then hands the record to the base cell. Populate only
 * starts the coroutine and returns; PopulateWithRenderer takes its arguments by value, so they
 * live in its frame however long the base populate takes. Texts, game icon and replay button are
 * set before the first wait.
 */
#include "src/Shared/Views/Cells/WinningsFeedDataCell.h"

#include "engine/ui/RichText.h"
#include "src/Shared/Components/Colours/SharedLocalization.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Utils/TextBounds.h"

namespace Quorvel::Common::Views {

// PlayerName runs before Escape, so it works on the raw name and not on escape markup. A record
// without a username gives an empty name.
std::string WinningsFeedDataCell::FeedText(const Item& item, const std::string& timeAgo) {
    return Utils::Format(
        FEED_TEXT_FORMAT,
        Engine::RichText::Escape(Utils::TextBounds::PlayerName(item.Username.value_or(std::string()))),
        Games::Common::SharedLocalization::GetLocalizedGameTitle(item.GameType), timeAgo);
}

void WinningsFeedDataCell::Populate(Item user, Components::ValueSetDelegate scoreRendererMethod,
                                    OnClickDelegate onClick, bool interactive,
                                    std::shared_ptr<Engine::Sprite> defaultAvatar, OnClickDelegate onReplay) {
    Engine::Spawn(PopulateWithRenderer(std::move(user), std::move(scoreRendererMethod), std::move(onClick),
                                       interactive, std::move(defaultAvatar), std::move(onReplay)));
}

Engine::Task<void> WinningsFeedDataCell::PopulateWithRenderer(
    Item user, Components::ValueSetDelegate scoreRendererMethod, OnClickDelegate onClick, bool interactive,
    std::shared_ptr<Engine::Sprite> defaultAvatar, OnClickDelegate onReplay) {
    if (NameField) NameField->SetText(FeedText(user, TimeAgo(user.Timestamp)));
    if (ValueField && scoreRendererMethod) {
        auto currency = Services::ServiceLocator::Get<Services::CurrencyService>();
        // Held in a local so that the raw pointer from get() stays valid during the renderer call;
        // null without a currency service.
        const auto formatter = currency ? currency->TextFormatterDelegateFactory() : nullptr;
        scoreRendererMethod(*ValueField, user.Winnings, formatter.get(), &Theme, EmptyValue, false);
    }
    SetGameIcon(user.GameType);
    SetReplayButton(user.GameId, std::move(onReplay));
    // The record is moved away here, so each read of its fields must stay above this line.
    auto populate = DataCell<Item>::Populate(std::move(user), std::move(onClick), interactive,
                                             std::move(defaultAvatar), {});
    co_await std::move(populate);
}

}  // namespace Quorvel::Common::Views
