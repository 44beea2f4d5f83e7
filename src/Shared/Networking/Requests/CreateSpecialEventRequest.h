#pragma once
// Creates a private tournament: its prize and its type ("adhocQF" for a
// real-time timer, else "adhocMini").

#include "src/Shared/Networking/Records/CreateTournamentData.h"
#include "src/Shared/Networking/Records/NWPostCreateSpecialEvent.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class CreateSpecialEventRequest : public PostRequest<NWSpecialEvent, NWPostCreateSpecialEvent> {
public:
    explicit CreateSpecialEventRequest(const CreateTournamentData& tournamentData) {
        requestData.Prize = tournamentData.Prize;
        requestData.Type = tournamentData.SpecialEventTypeApiArg();
    }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::CREATE_SPECIAL_EVENT; }
};

}  // namespace Quorvel::Common::Networking::Requests
