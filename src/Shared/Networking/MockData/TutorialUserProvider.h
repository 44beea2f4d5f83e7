#pragma once
// The canned user record, opponent search, match request and bot picture of
// the tutorial (key "TutorialUser"). The user record follows the guide around
// its steps "Match-1-search" and "Match-1".

#include "src/Shared/Networking/MockData/BaseMockProvider.h"

namespace Quorvel::Common::Networking::MockData {

class TutorialUserProvider : public BaseMockProvider {
public:
    TutorialUserProvider();
};

}  // namespace Quorvel::Common::Networking::MockData
