#pragma once
// Spends one spin item: posts the item type to "/users/use_item" and reads
// the user record with the spin's prize.

#include "src/Shared/Components/Wheels/SpinAwardReply.h"
#include "src/Shared/Networking/Requests/UseItemRequest.h"

namespace Quorvel::Common::Components {

using UseSpinItemRequest = Networking::Requests::UseItemRequestOf<SpinAwardReply>;

}  // namespace Quorvel::Common::Components
