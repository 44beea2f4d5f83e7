/*
 * Loads a row's remote picture through the asset service and settles who gives its reference back.
 * TrySetSprite records the wanted URL and starts the load; the load's callback runs the static
 * SetSprite, which either shows the sprite or returns it. The shared status object links these
 * steps, so its URL has to change before the load starts.
 */
#include "src/Shared/Views/Cells/BaseDataCell.h"

#include "engine/scene/GameObject.h"
#include "src/Shared/ServiceLocator.h"

namespace Quorvel::Common::Views {

std::shared_ptr<Services::IAssetService> BaseDataCell::AssetService() {
    return Services::ServiceLocator::Get<Services::IAssetService>();
}

void BaseDataCell::SetSprite(const Services::RemoteAsset& remoteAsset) {
    SetSprite(this, Avatar, remoteAsset, PictureURLAndStatus);
}

void BaseDataCell::SetSprite(Engine::Ref<Engine::Component> cell,
                             Engine::Ref<Components::ProfilePictureAvatar> avatar,
                             const Services::RemoteAsset& remoteAsset,
                             const std::shared_ptr<PictureURLStatus>& urlStatus) {
    const bool alive = cell && !cell->GetGameObject().IsBeingDestroyed();
    if (alive && urlStatus && urlStatus->Url == remoteAsset.Url) {
        if (avatar) avatar->SetSprite(remoteAsset.Sprite);
        // Done is set only with a sprite, because UnloadAsset releases a reference for that status
        // alone.
        urlStatus->Status = remoteAsset.Sprite ? FetchStatus::Done : FetchStatus::NullSprite;
        return;
    }
    // Stale (or the cell is gone): never shown, released at once.
    if (remoteAsset.Sprite && !remoteAsset.Url.empty())
        if (auto assets = AssetService()) assets->UnloadAsset(remoteAsset.Url);
}

Engine::Task<void> BaseDataCell::TrySetSprite(Engine::Ref<Engine::Component> cell,
                                              Engine::Ref<Components::ProfilePictureAvatar> avatar,
                                              std::shared_ptr<PictureURLStatus> urlStatus,
                                              std::string newUrl) {
    // The same URL starts no second load, even after one that ended as NullSprite.
    if (!urlStatus || urlStatus->Url == newUrl) co_return;
    if (!newUrl.empty() && avatar) avatar->SetToDefaultSprite();
    // Copied before SetUrl, which resets the status to InProgress and would hide a reference that
    // is still held.
    const PictureURLStatus previous = urlStatus->Clone();
    urlStatus->SetUrl(newUrl);
    if (auto assets = AssetService()) {
        Services::IAssetService::RemoteCallback deliver = [cell, avatar,
                                                           urlStatus](const Services::RemoteAsset& asset) {
            SetSprite(cell, avatar, asset, urlStatus);
        };
        auto load = assets->GetRemoteSprite(newUrl, std::move(deliver));
        co_await std::move(load);
    }
    // If the previous load was still running, this does nothing: its own callback finds another
    // URL and releases the picture.
    UnloadAsset(previous);
}

void BaseDataCell::UnloadAsset(const PictureURLStatus& picUrlAndStatus) {
    if (picUrlAndStatus.Status != FetchStatus::Done) return;
    if (auto assets = AssetService()) assets->UnloadAsset(picUrlAndStatus.Url);
}

void BaseDataCell::OnTeardown() {
    // Must come before SetUrl, which erases the Done status this call tests.
    UnloadAsset(*PictureURLAndStatus);
    // A load still running finds the cell gone and releases what it brings.
    PictureURLAndStatus->SetUrl({});
}

}  // namespace Quorvel::Common::Views
