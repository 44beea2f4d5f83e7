#pragma once
// The canned user record, opponent search, match request and bot picture of
// the tutorial (key "TutorialUser"). The user record follows the guide around
// its steps "Match-1-search", "Match-1", "Summary", "Match-2-search" and
// "Match-2"; the match request answers the first match before
// "Match-2-search", the second from then on.

#include "src/Shared/Networking/MockData/BaseMockProvider.h"

namespace Quorvel::Common::Networking::MockData {

class TutorialUserProvider : public BaseMockProvider {
public:
    TutorialUserProvider();
};

}  // namespace Quorvel::Common::Networking::MockData
