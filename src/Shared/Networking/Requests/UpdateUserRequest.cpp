/*
 * Compares two copies of a user record and posts just the differing fields as JSON. The
 * constructor hands both records to BuildChanges, which gathers profile fields in a nested object
 * and the others at the top level.
 */
#include "src/Shared/Networking/Requests/UpdateUserRequest.h"

namespace Quorvel::Common::Networking::Requests {

namespace {
// An absent text must go out as an explicit null, because leaving the key out means unchanged.
boost::json::value TextOrNull(const std::optional<std::string>& text) {
    return text ? boost::json::value(*text) : boost::json::value(nullptr);
}
}  // namespace

UpdateUserRequest::UpdateUserRequest(const NWUser& lastUser, const NWUser& newUser) {
    requestData = std::make_shared<GenericWriteNetworkObject>();
    requestData->Payload = BuildChanges(lastUser, newUser);
    SetMockDataKeys(MakeMockKeys(newUser.Phone, newUser.Account, newUser.Rank));
}

boost::json::object UpdateUserRequest::BuildChanges(const NWUser& lastUser, const NWUser& newUser) {
    boost::json::object top;
    boost::json::object profile;
    const auto& a = lastUser.Profile;
    const auto& b = newUser.Profile;
    if (lastUser.AdjustId != newUser.AdjustId) top["adjustId"] = TextOrNull(newUser.AdjustId);
    // The server's key has the opposite sense: switching ExpandedMatchmaking from false to true
    // sends strictMatchmakingMode as false.
    if (a.ExpandedMatchmaking != b.ExpandedMatchmaking)
        profile["strictMatchmakingMode"] = !b.ExpandedMatchmaking;
    if (a.UseDefaultMatchmakingLevel != b.UseDefaultMatchmakingLevel) {
        profile["useDefaultMatchmakingLevel"] = b.UseDefaultMatchmakingLevel;
    }
    if (a.DefaultMatchmakingLevel != b.DefaultMatchmakingLevel) {
        profile["defaultMatchmakingLevel"] = b.DefaultMatchmakingLevel;
    }
    if (a.LowestMatchmakingLevel != b.LowestMatchmakingLevel) {
        profile["lowestMatchmakingLevel"] = b.LowestMatchmakingLevel;
    }
    if (a.ExcludeBots != b.ExcludeBots) profile["excludeBots"] = b.ExcludeBots;
    if (a.SubscribePN != b.SubscribePN) profile["subscribePN"] = b.SubscribePN;
    if (lastUser.FirebasePNToken != newUser.FirebasePNToken) {
        top["firebasePNToken"] = TextOrNull(newUser.FirebasePNToken);
    }
    if (lastUser.DeleteAccount != newUser.DeleteAccount) top["deleteAccount"] = newUser.DeleteAccount;
    // Only the change from present to absent is sent, as null; a replaced URL adds nothing to the
    // object.
    if (!b.PictureURL && a.PictureURL) profile["pictureURL"] = nullptr;
    // Left out when empty, so a change to adjustId alone sends no profile key.
    if (!profile.empty()) top["profile"] = std::move(profile);
    return top;
}

}  // namespace Quorvel::Common::Networking::Requests
