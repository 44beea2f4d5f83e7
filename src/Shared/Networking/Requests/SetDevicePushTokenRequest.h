#pragma once
// Registers this device's push token. Waits for a signed-in user before its
// first attempt (IAwaitAuthentication); the reply is ignored.

#include "src/Shared/Networking/NullNetworkObject.h"
#include "src/Shared/Networking/Records/NWPushNoteToken.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class SetDevicePushTokenRequest : public PostRequest<NullNetworkObject, NWPushNoteToken>,
                                  public virtual IAwaitAuthentication {
public:
    explicit SetDevicePushTokenRequest(const NWPushNoteToken& deviceTokenData) {
        requestData = deviceTokenData;
        SetMockDataKeys(MakeMockKeys(deviceTokenData.PushNoteToken));
    }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::PUSH_NOTE_REGISTRATION; }
};

}  // namespace Quorvel::Common::Networking::Requests
