#pragma once
// InviteScreen (key "InvitesScreen"): the player's referral link, to share or
// copy, with their gem count and the way to the gem leaderboard. Its state is
// the link. A tap on the link text's link region copies the link and says so
// for copyWaitSeconds; sharing goes to the platform's share sheet, and when
// that put the text on the clipboard instead (a desktop) the link text says
// so the same way.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"
#include "platform/media/IShareSheet.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Shell::Account {

class InviteScreen : public Common::Views::ScreenView<std::string>, public Engine::IPointerClickHandler {
public:
    static constexpr const char* TEMPLATE_KEY = "InvitesScreen";

    Engine::Ref<Common::Components::ColorButtonBase> shareButton, cryptoPortalButton,
        loyaltyPointsLeaderboardButton;
    Engine::Ref<Engine::Text> cryptoPortalButtonText, titleText, descriptionText,
        loyaltyPointsTotalCountField, yourInviteLinkText;
    float copyWaitSeconds = 1;
    // The device's share sheet; the desktop's when unset.
    std::shared_ptr<Platform::IShareSheet> shareSheet;

    void Share();
    // Copies the link when `world` (a pointer position) is on the link.
    void CopyAt(Engine::Vector2 world);
    void OnPointerClick(Engine::PointerEventData& e) override;

protected:
    void OnStart() override;
    void OnTeardown() override;

private:
    Engine::Task<void> SaySo();

    std::vector<Engine::Subscription> bindings;
    bool sayingSo = false;
};

}  // namespace Quorvel::Shell::Account
