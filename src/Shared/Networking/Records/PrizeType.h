#pragma once
// The kinds of prize of the app data's prize definitions ("prizeType", exact).

#include <boost/describe/enum.hpp>

namespace Quorvel::Common::Networking {

enum class PrizeType {
    None = 0,
    Tokens = 1,
    Secondary = 2,
    PowerUp = 3,
    Tangible = 4,
    Intangible = 5,
    CryptoCurrency = 6,
    GameUnlock = 7,
    XP = 8,
    XPToRank = 9,
    CurrencyBox = 10,
    PoolSplit = 11,
    Item = 12,
    Custom = 13,
};
BOOST_DESCRIBE_ENUM(PrizeType, None, Tokens, Secondary, PowerUp, Tangible, Intangible, CryptoCurrency,
                    GameUnlock, XP, XPToRank, CurrencyBox, PoolSplit, Item, Custom)

}  // namespace Quorvel::Common::Networking
