#pragma once
// Bit flags of the parts an item definition has (not on the wire).

#include <boost/describe/enum.hpp>

namespace Quorvel::Common::Networking {

enum class ItemAttribute { Unknown = 0, Consumable = 1, Purchasable = 2, Convertible = 4 };
BOOST_DESCRIBE_ENUM(ItemAttribute, Unknown, Consumable, Purchasable, Convertible)

}  // namespace Quorvel::Common::Networking
