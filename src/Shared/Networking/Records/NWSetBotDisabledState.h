/*
 * Declares a request body that is filled by its constructor or field by field, then turned into
 * JSON by ToJson.
 */
#pragma once
// A test body that turns bot play of a game off or on.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWSetBotDisabledState : INetworkObject {
    NWSetBotDisabledState() = default;
    // The game id comes first and the phone last, the reverse of the field order. Both are
    // optional strings, so swapped arguments still compile.
    NWSetBotDisabledState(std::optional<std::string> gameId, bool botPlayDisabled,
                          std::optional<std::string> phone) {
        GameId = std::move(gameId);
        BotPlayDisabled = botPlayDisabled;
        Phone = std::move(phone);
    }

    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> Phone;
    bool BotPlayDisabled = false;
    std::optional<std::string> GameId;
};

}  // namespace Quorvel::Common::Networking
