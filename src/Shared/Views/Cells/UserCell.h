#pragma once
// UserCell: the row of the player search and challenge lists, with an
// action button ("CHALLENGE"). A tap on the button raises only the
// selection callback; a tap elsewhere on the row only the cell callback.
// The user name is shown as plain text (escaped for the rich-text label).
// Recycling the row while its picture loads cancels that load; the row then
// loads the picture again when it next shows the player.

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Networking/Records/NWPublicUserBrief.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Views/Cells/PictureURLStatus.h"
#include "src/Shared/Views/Lists/VirtualScroll.h"

namespace Quorvel::Common::Views {

class UserCell : public VirtualScroll::VirtualItem, public Engine::IPointerClickHandler {
public:
    using UserCallback = std::function<void(const Networking::IPublicUser&)>;
    static constexpr const char* CHALLENGE_LABEL = "CHALLENGE";

    Engine::Ref<Components::ProfilePictureAvatar> Avatar;
    Engine::Ref<Engine::Text> UsernameField;
    Engine::Ref<Components::ColorButtonBase> Button;
    Engine::Ref<Engine::Text> ButtonLabel;

    void Init(UserCallback userSelectedCallback, UserCallback onCellClicked);
    virtual void SetData(const Networking::IPublicUser& data);
    void SetButtonActive(bool isActive);
    void Recycle() override;
    void OnPointerClick(Engine::PointerEventData& e) override;

    const Networking::NWPublicUserBrief* User() const { return hasUser ? &user : nullptr; }
    const std::shared_ptr<PictureURLStatus>& PictureStatus() const { return pictureStatus; }

protected:
    void Awake() override { OnCreated(); }
    void OnDestroy() override { OnTeardown(); }
    virtual void OnCreated();
    virtual void OnTeardown();
    void SetButtonLabel(const std::string& label);

    std::shared_ptr<Services::IAssetService> AssetService;

private:
    void OnButtonClick();

    Networking::NWPublicUserBrief user;
    bool hasUser = false;
    UserCallback selectedCallback;
    UserCallback onCellClicked;
    bool cachedInteractiveState = true;
    std::shared_ptr<PictureURLStatus> pictureStatus = std::make_shared<PictureURLStatus>();
    Engine::Subscription buttonClick;
};

}  // namespace Quorvel::Common::Views
