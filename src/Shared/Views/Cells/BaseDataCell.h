#pragma once
// BaseDataCell: the base of the player rows of the recycling lists. It
// loads the row player's remote picture into its avatar and drops results
// that arrive for a player the row no longer shows.
//
// Stale-picture guard: the cell's PictureURLAndStatus names the picture it
// wants now, and every load holds that same status object. A picture that
// arrives for another URL is released at once and never shown; the
// previous picture's reference is released after the new load ends. Once
// its loads have ended, a cell holds at most the reference of the picture
// it shows, and none after it is destroyed.

#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Components/Colours/ColorScheme.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Views/Cells/PictureURLStatus.h"
#include "src/Shared/Views/Lists/VirtualScroll.h"

namespace Quorvel::Common::Views {

class BaseDataCell : public VirtualScroll::VirtualItem, public Engine::IPointerClickHandler {
public:
    Engine::Ref<Engine::Text> NameField;
    Engine::Ref<Components::ProfilePictureAvatar> Avatar;
    Engine::Ref<Engine::Text> ValueField;
    std::string EmptyValue = "--";
    bool Interactive = false;
    // The colours of the value text.
    ColorScheme Theme;
    std::shared_ptr<PictureURLStatus> PictureURLAndStatus = std::make_shared<PictureURLStatus>();

    static std::shared_ptr<Services::IAssetService> AssetService();

    void SetSprite(const Services::RemoteAsset& remoteAsset);
    static void SetSprite(Engine::Ref<Engine::Component> cell,
                          Engine::Ref<Components::ProfilePictureAvatar> avatar,
                          const Services::RemoteAsset& remoteAsset,
                          const std::shared_ptr<PictureURLStatus>& urlStatus);
    // Points the cell at a new picture URL and loads it. `cell` is any row
    // component that holds `urlStatus` (the guard tests that it still lives).
    static Engine::Task<void> TrySetSprite(Engine::Ref<Engine::Component> cell,
                                           Engine::Ref<Components::ProfilePictureAvatar> avatar,
                                           std::shared_ptr<PictureURLStatus> urlStatus, std::string newUrl);
    // Releases one reference when the status is Done.
    static void UnloadAsset(const PictureURLStatus& picUrlAndStatus);

protected:
    void Awake() override { OnCreated(); }
    void OnDestroy() override { OnTeardown(); }
    virtual void OnCreated() {}
    virtual void OnTeardown();
};

}  // namespace Quorvel::Common::Views
