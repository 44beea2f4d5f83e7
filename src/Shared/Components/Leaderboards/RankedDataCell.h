#pragma once
// RankedDataCell: one row of a leaderboard: the player's name, the rank and
// the score written by the caller's score renderer. A row with a rank below
// 1 (an empty podium place, an unranked player) shows EmptyValue for rank and
// score, the score in the theme's positive colour. The name is the server's
// text and shows as written (escaped, cut to a player name's length).

#include <memory>

#include "engine/core/Task.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Texts/TextScoreExtensions.h"
#include "src/Shared/Networking/Records/NWLeaderboardUser.h"
#include "src/Shared/Views/Cells/DataCell.h"

namespace Quorvel::Common::Components {

class RankedDataCell : public Views::DataCell<Networking::NWLeaderboardUser> {
public:
    using User = Networking::NWLeaderboardUser;
    Engine::Ref<Engine::Text> RankField;

    using Views::DataCell<User>::Populate;
    virtual Engine::Task<void> Populate(User user, int rank, ValueSetDelegate scoreRendererMethod,
                                        OnClickDelegate onClick, bool interactive,
                                        std::shared_ptr<Engine::Sprite> defaultAvatar, bool forceUSD);

    // Populate at once, with no task, when the row's picture needs no load
    // (as a list's recycled rows mostly do); false, having changed nothing,
    // when it does: the caller then runs Populate. A row that fills itself
    // differently answers false.
    virtual bool PopulateNow(const User& user, int rank, const ValueSetDelegate& scoreRendererMethod,
                             OnClickDelegate& onClick, bool interactive,
                             const std::shared_ptr<Engine::Sprite>& defaultAvatar, bool forceUSD);

    // The name as a row shows it: cut and escaped.
    static std::string NameText(const std::optional<std::string>& username);

private:
    // The name, rank and score.
    void SetTexts(const User& user, int rank, const ValueSetDelegate& scoreRendererMethod, bool forceUSD);
    // The currency service's formatter for the row's amounts, looked up once.
    const Services::TextFormatterDelegate* Formatter(bool forceUSD);
    std::shared_ptr<const Services::TextFormatterDelegate> formatter;
    Networking::CurrencyType formatterCurrency = Networking::CurrencyType::Usd;
    std::shared_ptr<Services::CurrencyService> formatterService;
};

}  // namespace Quorvel::Common::Components
