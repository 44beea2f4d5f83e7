#pragma once
// The body of the create-private-tournament request: the prize and the kind
// ("adhocQF" or "adhocMini"). Only written.

#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWPostCreateSpecialEvent : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> Prize;
    std::optional<std::string> Type;
};

}  // namespace Quorvel::Common::Networking
