#pragma once
// The currency of an amount. No member has the value 0: an amount whose
// currency text is missing or unrecognised keeps 0, which names no currency.

#include <boost/describe/enum.hpp>

namespace Quorvel::Common::Networking {

enum class CurrencyType {
    Usd = 1,
    Primary = 2,
    Secondary = 3,
};
BOOST_DESCRIBE_ENUM(CurrencyType, Usd, Primary, Secondary)

}  // namespace Quorvel::Common::Networking
