#pragma once
// HudAvatar: a player's picture on that player's HUD panel. The picture is
// asked for by the user's picture URL and shown when it arrives, unless a
// newer picture was asked for or set meanwhile; a user without a picture
// shows the default one. The HUD shows no rank: the avatar's badge stays
// hidden.
//
// References: each arriving picture counts one reference in the asset
// service. The panel keeps one per URL (a repeated request, as after a
// reconnection, gives its extra one back), so the single release per user
// when the match is left balances it.

#include <optional>
#include <string>

namespace Quorvel::Common::Networking {
class IPublicUser;
}

namespace Quorvel::Games::Common {

class PlayerHud;

struct HudAvatar {
    static void RequestPicture(PlayerHud& panel, const Quorvel::Common::Networking::IPublicUser* user);
};

}  // namespace Quorvel::Games::Common
