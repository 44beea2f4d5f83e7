/*
 * Reads a spin's answer into the user record and an optional award, which PrizeSince then turns
 * into the prize or refuses by throwing.
 */
#include "src/Shared/Components/Wheels/SpinAwardReply.h"

#include <string>

namespace Quorvel::Common::Components {

void SpinAwardReply::FromJson(const boost::json::value* jsonData) {
    NWUser::FromJson(jsonData);
    // Cleared before any early return, so a reused object cannot keep the previous spin's award.
    AwardedTokens.reset();
    if (!jsonData || !jsonData->is_object()) return;
    const auto* prize = jsonData->as_object().if_contains("awardedTokens");
    if (prize && prize->is_int64()) AwardedTokens = prize->as_int64();
}

std::int64_t SpinAwardReply::PrizeSince(std::int64_t accountBefore) const {
    if (AwardedTokens && *AwardedTokens < 0) throw BadSpinReply("the award is " + std::to_string(*AwardedTokens));
    if (Account < 0) throw BadSpinReply("the account is " + std::to_string(Account));
    if (AwardedTokens) return *AwardedTokens;
    std::int64_t rise = 0;
    // Going from 500 to 650 pays 150, while 500 to 450 throws; a difference too large for 64 bits
    // is refused too.
    if (__builtin_sub_overflow(Account, accountBefore, &rise) || rise < 0)
        throw BadSpinReply("no award named and the account went from " + std::to_string(accountBefore) + " to " +
                           std::to_string(Account));
    return rise;
}

void SpinAwardReply::ResetState() {
    NWUser::ResetState();
    AwardedTokens.reset();
}

}  // namespace Quorvel::Common::Components
