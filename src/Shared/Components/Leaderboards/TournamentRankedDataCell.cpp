/*
 * Fills one row of a tournament ranking from a user record. Populate picks a colour set by the
 * player's status, writes the avatar, name, round and status text, lets ShowPrize resolve the
 * prize against the stored event, and then hands the record on to the generic cell. SetEventData
 * has to come before Populate, because the prize index is checked against that event's list.
 */
#include "src/Shared/Components/Leaderboards/TournamentRankedDataCell.h"

#include <boost/describe/enum_to_string.hpp>

#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IPrizeService.h"
#include "src/Shared/Services/Implementations/SpecialEventsLocalization.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Components {

using Networking::UserSpecialEventStatus;

std::string TournamentRankedDataCell::UserStatusToString(UserSpecialEventStatus status) {
    switch (status) {
        case UserSpecialEventStatus::Won:
            return Services::SpecialEventsLocalization::WON_STATUS;
        case UserSpecialEventStatus::Active:
            return Services::SpecialEventsLocalization::ACTIVE_STATUS;
        default: {
            // enum_to_string returns the fallback passed to it, here null, for a value the enum
            // does not describe. Such a status is shown as its number, so an undescribed 42 reads
            // "42".
            const char* name = boost::describe::enum_to_string(status, nullptr);
            return name ? name : std::to_string(static_cast<int>(status));
        }
    }
}

Engine::Task<void> TournamentRankedDataCell::Populate(User user, int, ValueSetDelegate,
                                                      OnClickDelegate onClick, bool interactive,
                                                      std::shared_ptr<Engine::Sprite> defaultAvatar, bool) {
    const auto& colors =
        user.UserStatus == UserSpecialEventStatus::Eliminated ? eliminatedColors : defaultColors;
    // A colour list with fewer than four entries gives white for the missing ones instead of an
    // out-of-range read.
    auto color = [&](std::size_t i) {
        return i < colors.size() ? colors[i].ToColor() : Engine::Color::White();
    };
    if (Avatar) Avatar->SetAvatarColor(color(0));
    if (NameField) {
        NameField->SetColor(color(1));
        NameField->SetText(NameText(user.Username));
    }
    if (RankField) {
        RankField->SetColor(color(2));
        RankField->SetText(Services::SpecialEventsService::GetRoundNumberText(user.Score));
    }
    if (ValueField) {
        ValueField->SetColor(color(3));
        ValueField->SetText(UserStatusToString(user.UserStatus));
    }
    ShowPrize(user);
    // The record is moved away here, so whatever reads user has to come before this line. The
    // qualified call bypasses virtual dispatch and does not come back into this override.
    auto populate = Views::DataCell<User>::Populate(std::move(user), std::move(onClick), interactive,
                                                    std::move(defaultAvatar), {});
    co_await std::move(populate);
}

void TournamentRankedDataCell::ShowPrize(const User& user) {
    std::optional<std::string> text;
    // A negative index means no prize and logs nothing. With three prizes, 0 to 2 are looked up,
    // while 3 logs the warning.
    if (user.PrizeIndex >= 0) {
        const auto& prizes = specialEvent.Prizes;
        const auto count = static_cast<std::int32_t>(prizes.Count());
        if (user.PrizeIndex < count) {
            auto prizeService = Services::ServiceLocator::Get<Services::IPrizeService>();
            text = prizeService ? prizeService->GetInlineSpriteStringFor(prizes[user.PrizeIndex]).value_or("")
                                : std::string();
        } else {
            // A row naming a prize the event does not list shows none.
            Utils::Logger::GetLogger<TournamentRankedDataCell>().Warn(
                "Prize {0} of a tournament row is not among the event's {1} prizes", user.PrizeIndex, count);
        }
    }
    const bool shown = text.has_value();
    if (prizeText) prizeText->SetText(shown ? *text : std::string());
    for (auto& object : prizeDisplayObjects)
        if (object) object->SetActive(shown);
}

}  // namespace Quorvel::Common::Components
