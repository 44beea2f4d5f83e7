#pragma once
// One daily prize of the first week: cash, or a power-up by name. Inside the
// app data it is read by member name, then FixUp settles its type.

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct Week1Prize : INetworkObject {
    enum class PrizeType { None = 0, Cash = 1, Powerup = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(PrizeType, None, Cash, Powerup)

    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    // Powerup when a power-up is named, else Cash.
    void FixUp() { Type = Powerup ? PrizeType::Powerup : PrizeType::Cash; }

    PrizeType Type = PrizeType::None;
    std::int64_t Cash = 0;
    std::optional<std::string> Powerup;
};
BOOST_DESCRIBE_STRUCT(Week1Prize, (), (Type, Cash, Powerup))

}  // namespace Quorvel::Common::Networking
