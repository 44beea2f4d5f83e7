#include "src/Shared/Components/Wheels/SpinAwardReply.h"

namespace Quorvel::Common::Components {

void SpinAwardReply::FromJson(const boost::json::value* jsonData) {
    NWUser::FromJson(jsonData);
    AwardedTokens.reset();
    if (!jsonData || !jsonData->is_object()) return;
    const auto* prize = jsonData->as_object().if_contains("awardedTokens");
    if (prize && prize->is_int64()) AwardedTokens = prize->as_int64();
}

void SpinAwardReply::ResetState() {
    NWUser::ResetState();
    AwardedTokens.reset();
}

}  // namespace Quorvel::Common::Components
