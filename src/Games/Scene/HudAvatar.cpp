/*
 * Fills a HUD panel's avatar with the name and the default or remote picture, and keeps the asset
 * service's reference count in step. RequestPicture starts the load and returns at once; the
 * callback later shows the picture and then settles which URL the panel holds.
 */
#include "src/Games/Scene/HudAvatar.h"

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "src/Games/Scene/PlayerHud.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Networking/Records/IPublicUser.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IAssetService.h"

namespace Quorvel::Games::Common {

using Quorvel::Common::Services::IAssetService;
using Quorvel::Common::Services::RemoteAsset;

namespace {

// The parameters are taken by value so that the coroutine owns the service pointer and the URL
// while it is suspended.
Engine::Task<void> Fetch(std::shared_ptr<IAssetService> assets, std::string url,
                         IAssetService::RemoteCallback deliver) {
    auto load = assets->GetRemoteSprite(std::move(url), std::move(deliver));
    co_await std::move(load);
}

}  // namespace

void HudAvatar::RequestPicture(PlayerHud& panel, const Quorvel::Common::Networking::IPublicUser* user) {
    auto* avatar = panel.profilePicture.Get();
    if (!avatar) return;
    avatar->SetRank(-1);
    avatar->SetPlayerName(user ? user->GetUsername().value_or("") : std::string());
    const std::string url = user ? user->GetPictureURL().value_or("") : std::string();
    auto assets = Quorvel::Common::Services::ServiceLocator::Get<IAssetService>();
    if (url.empty() || !assets) {
        avatar->SetToDefaultSprite();
        return;
    }
    auto show = avatar->RemoteSpriteCallback();
    // The panel may be destroyed before the picture arrives, so the callback holds a checked
    // reference rather than the raw pointer.
    Engine::Ref<PlayerHud> owner(&panel);
    std::weak_ptr<IAssetService> service = assets;
    IAssetService::RemoteCallback delivered = [show, owner, service, url](const RemoteAsset& picture) {
        show(picture);
        // A failed load leaves heldPictureUrl as it was, so the earlier picture's reference stays
        // recorded.
        if (!picture.Sprite) return;
        auto* hud = owner.Get();
        auto held = service.lock();
        if (!hud || !held) return;
        if (hud->heldPictureUrl == url) {
            held->UnloadAsset(url);  // the panel already holds this picture
            return;
        }
        // When the panel holds A and B arrives, A is released and B recorded, after the avatar has
        // already been given B.
        if (hud->heldPictureUrl) held->UnloadAsset(*hud->heldPictureUrl);
        hud->heldPictureUrl = url;
    };
    Engine::Spawn(Fetch(assets, url, std::move(delivered)));
}

}  // namespace Quorvel::Games::Common
