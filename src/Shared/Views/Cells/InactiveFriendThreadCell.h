#pragma once
// InactiveFriendThreadCell: one finished match-up on the head-to-head
// screen: who won (arrows, token alphas, backing), the amount of the
// match-up's level, the game's icon, the status line and both scores ("?"
// when either name has none). Levels are numbered from 1: level L is entry
// L - 1 of the flattened level table, and level 0 has no amount.

#include <string>

#include "src/Shared/Networking/Records/NWMatchupResult.h"
#include "src/Shared/Views/Cells/BaseFriendThreadCell.h"

namespace Quorvel::Common::Views {

class InactiveFriendThreadCell : public BaseFriendThreadCell {
public:
    Engine::Ref<Engine::GameObject> playerArrow, opponentArrow;

    // `leftUsername` is the player, `rightUsername` the opponent.
    void SetState(const Networking::NWMatchupResult& state, const std::string& leftUsername,
                  const std::string& rightUsername);
    // The amount of a level (0 for level 0); throws std::out_of_range for a
    // level outside the table.
    static std::int64_t LevelAmount(std::int32_t level);
};

}  // namespace Quorvel::Common::Views
