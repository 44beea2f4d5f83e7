#pragma once
// The hub's list cells: the challenge and user cells, each taking its row's
// record from the row's data provider.

#include "src/Shared/Networking/Records/NWPublicUserBrief.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Views/Cells/ActiveChallengeCell.h"
#include "src/Shared/Views/Cells/UserCell.h"
#include "src/Shared/Views/Lists/IDataReceiver.h"

namespace Quorvel::Common::Views {

class HubChallengeCell : public ActiveChallengeCell, public IDataReceiver<Networking::NWUser::PlaySession> {
public:
    using ActiveChallengeCell::SetData;
    void SetData(const Networking::NWUser::PlaySession& data) override { ActiveChallengeCell::SetData(data); }
};

class HubUserCell : public UserCell, public IDataReceiver<Networking::NWPublicUserBrief> {
public:
    using UserCell::SetData;
    void SetData(const Networking::NWPublicUserBrief& data) override { UserCell::SetData(data); }
};

}  // namespace Quorvel::Common::Views
