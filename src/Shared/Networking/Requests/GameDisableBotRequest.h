/*
 * Posts a caller-built bot state record to a developer endpoint; the reply type is
 * NullNetworkObject.
 */
#pragma once
// Developer endpoint: turns bot play off or on for a user and game.

#include "src/Shared/Networking/NullNetworkObject.h"
#include "src/Shared/Networking/Records/NWSetBotDisabledState.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class GameDisableBotRequest : public PostRequest<NullNetworkObject, NWSetBotDisabledState>,
                              public virtual IDeveloperEndpointRequest {
public:
    explicit GameDisableBotRequest(const NWSetBotDisabledState& botDisabledState) {
        // The record is copied, so the caller's object need not outlive the constructor call.
        requestData = botDisabledState;
        // Only the game and phone form the keys, so two different states for the same pair share
        // them.
        SetMockDataKeys(MakeMockKeys(botDisabledState.GameId, botDisabledState.Phone));
    }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::TEST_SET_BOT_DISABLED_STATE; }
};

}  // namespace Quorvel::Common::Networking::Requests
