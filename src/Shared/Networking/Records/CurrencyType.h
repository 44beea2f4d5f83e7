#pragma once

namespace Quorvel::Common::Networking {

// The currency of an amount. No member has the value 0: an unrecognised
// currency text reads as 0, which names no currency.
enum class CurrencyType { Usd = 1, Primary = 2, Secondary = 3 };

}  // namespace Quorvel::Common::Networking
