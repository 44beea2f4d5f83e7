#pragma once
// The designer's record of one titled list of tournament cards on the events
// screen: which card states it takes, its header and the templates of the
// list and its cards.

#include <string>
#include <vector>

#include "src/Shared/Services/SpecialEventCardState.h"

namespace Quorvel::Common::Services {

// The kind of a card list. The events screen treats only Featured,
// InviteCode and NoHeaderTop apart; the others only name the lists.
enum class SpecialEventCardBucket {
    None = 0,
    Claimable = 1,
    ActiveActionRequired = 2,
    ActiveNoActionRequired = 3,
    Joinable = 4,
    Ended = 5,
    Upcoming = 6,
    Eliminated = 7,
    Closed = 8,
    Featured = 9,
    InviteCode = 10,
    NoHeaderTop = 11,
};

struct TournamentListViewDefinition {
    SpecialEventCardBucket Bucket = SpecialEventCardBucket::None;
    std::vector<SpecialEventCardState> States;
    std::string Header;
    // Template keys.
    std::string ListTemplate = "TournamentListView";
    std::string CardTemplate = "TournamentCard";
    // A size above 0 becomes the card container's preferred size.
    float PreferredHeight = 0;
    float PreferredWidth = 0;
};

}  // namespace Quorvel::Common::Services
