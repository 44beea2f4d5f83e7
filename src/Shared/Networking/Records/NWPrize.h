#pragma once
// One prize (name and amount). A value record that is read from goals,
// special events and the goals reply, and written as the body of the test
// award request.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWPrize : INetworkObject {
    NWPrize() = default;
    NWPrize(std::int64_t amount, std::optional<std::string> name) : Name(std::move(name)), Amount(amount) {}

    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    // A prize is valid when it has a non-empty name.
    bool IsValid() const { return Name && !Name->empty(); }

    std::optional<std::string> Name;
    std::optional<std::string> OverrideText;
    bool DisplayIcon = false;
    std::int64_t Amount = 0;
    bool IsFromBox = false;
};

}  // namespace Quorvel::Common::Networking
