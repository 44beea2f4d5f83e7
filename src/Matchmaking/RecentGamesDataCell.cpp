/*
 * Fills a row for a finished game with a sentence, a value, a game icon and a replay button, then
 * hands the match to the base cell. Populate only starts the task; PopulateAsync does the work on
 * its own copies of the arguments. Taps are split between the avatar and the row.
 */
#include "src/Matchmaking/RecentGamesDataCell.h"

#include "engine/ui/PointerEventData.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Components/Colours/SharedLocalization.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Utils/TextBounds.h"

namespace Quorvel::Common::Views {

std::string RecentGamesDataCell::RowText(const Item& item, const std::string& timeAgo) {
    // The patterns place the same three arguments in different orders, so one call below serves
    // them all. A result that is neither win nor loss reads as a tie.
    const char* format = item.Result == Networking::GameResult::win ? "You won a game of {1} against {0}! <color=#D161EBD9>{2}"
                         : item.Result == Networking::GameResult::loss ? "You lost a game of {1} to {0}. <color=#D161EBD9>{2}"
                                                                       : "You tied a game of {1} with {0}. <color=#D161EBD9>{2}";
    // The label takes rich text, so the name is escaped last to keep tags in it from acting as
    // markup; a missing name becomes empty.
    return Utils::Format(format,
                         Engine::RichText::Escape(Utils::TextBounds::PlayerName(item.OpponentUsername.value_or(""))),
                         Games::Common::SharedLocalization::GetLocalizedGameTitle(item.GameType), timeAgo);
}

std::int64_t RecentGamesDataCell::LevelValue(int level) {
    // The value is two to the power of level: 3 gives 8. At 63 the result would leave the signed
    // 64-bit range, so 62 is the last level with a value.
    if (level < 1 || level > 62) return 0;
    return std::int64_t{1} << level;
}

void RecentGamesDataCell::Populate(Item matchData, Components::ValueSetDelegate scoreRendererMethod,
                                   OnClickDelegate onClick, bool interactive,
                                   std::shared_ptr<Engine::Sprite> defaultAvatar, OnClickDelegate onReplay) {
    Engine::Spawn(PopulateAsync(std::move(matchData), std::move(scoreRendererMethod), std::move(onClick), interactive,
                                std::move(defaultAvatar), std::move(onReplay)));
}

Engine::Task<void> RecentGamesDataCell::PopulateAsync(Item matchData, Components::ValueSetDelegate scoreRendererMethod,
                                                      OnClickDelegate onClick, bool interactive,
                                                      std::shared_ptr<Engine::Sprite> defaultAvatar,
                                                      OnClickDelegate onReplay) {
    if (NameField) NameField->SetText(RowText(matchData, TimeAgo(matchData.EndedTs)));
    if (ValueField && scoreRendererMethod) {
        auto currency = Services::ServiceLocator::Get<Services::CurrencyService>();
        const auto formatter = currency ? currency->TextFormatterDelegateFactory(true) : nullptr;
        scoreRendererMethod(*ValueField, LevelValue(matchData.Level), formatter.get(), &Theme, EmptyValue,
                            Services::SpecialEventsService::IsSpecialEvent(matchData.GameStyle));
    }
    // These calls must read matchData before it is moved into the base call.
    SetGameIcon(matchData.GameType);
    SetReplayButton(matchData.GameId, std::move(onReplay));
    auto populate = DataCell<Item>::Populate(std::move(matchData), std::move(onClick), interactive,
                                             std::move(defaultAvatar), {});
    co_await std::move(populate);
}

void RecentGamesDataCell::OnPointerClick(Engine::PointerEventData& data) {
    auto* tapped = data.pointerPress ? data.pointerPress : data.rawPointerPress;
    // The test looks one level up, at the parent of the pressed object. On a match the row's own
    // click is skipped.
    if (Avatar && tapped && tapped->GetTransform().Parent() &&
        &tapped->GetTransform().Parent()->GetGameObject() == &Avatar->GetGameObject()) {
        OpenPvpScreen();
        return;
    }
    DataCell<Item>::OnPointerClick(data);
}

}  // namespace Quorvel::Common::Views
