#pragma once
// RecentGamesDataCell: the row of one finished match of the player: "You won
// a game of {game} against {opponent}!" (lost to, tied with) and how long ago,
// the stake level's value (2 to the level; 0 below level 1), the game's icon
// and the watch button. A tap on the opponent's avatar opens the opponent's
// head-to-head screen instead of the row's click. The opponent's name is
// escaped where it enters the rich text.

#include "src/Shared/Networking/Records/NWRecentMatchStat.h"
#include "src/Shared/Views/Cells/ReplayableGameDataCell.h"

namespace Quorvel::Common::Views {

class RecentGamesDataCell : public ReplayableGameDataCell<Networking::NWRecentMatchStat> {
public:
    using Item = Networking::NWRecentMatchStat;
    static constexpr const char* TEMPLATE_KEY = "RecentGamesRow";

    static std::string RowText(const Item& item, const std::string& timeAgo);
    // 2 raised to the level, 0 when that is below 2.
    static std::int64_t LevelValue(int level);

    using ReplayableGameDataCell<Item>::Populate;
    void Populate(Item matchData, Components::ValueSetDelegate scoreRendererMethod, OnClickDelegate onClick,
                  bool interactive, std::shared_ptr<Engine::Sprite> defaultAvatar, OnClickDelegate onReplay) override;
    void OnPointerClick(Engine::PointerEventData& data) override;

private:
    Engine::Task<void> PopulateAsync(Item matchData, Components::ValueSetDelegate scoreRendererMethod,
                                     OnClickDelegate onClick, bool interactive,
                                     std::shared_ptr<Engine::Sprite> defaultAvatar, OnClickDelegate onReplay);
};

}  // namespace Quorvel::Common::Views
