/*
 * Lets the player pass on the referral link held in State, by the share sheet or by the clipboard.
 * OnStart wires the buttons and fills the texts. Share and CopyAt are the two ways out, and both
 * end in SaySo when the text landed on the clipboard. SaySo swaps the link text for a short notice
 * and then restores it, with sayingSo blocking further copies by tap meanwhile.
 */
#include "src/Shell/Account/InviteScreen.h"

#include <fmt/format.h>

#include "engine/system/Application.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "platform/media/DesktopShareSheet.h"
#include "src/Shared/Networking/Records/LeaderboardType.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shell/Account/InviteLocalization.h"
#include "src/Shell/Account/SafeLinks.h"

namespace Quorvel::Shell::Account {

using Common::StateData;
using Common::Services::ServiceLocator;

void InviteScreen::OnStart() {
    ScreenView<std::string>::OnStart();
    Engine::Ref<InviteScreen> self(this);
    if (shareButton) {
        bindings.push_back(shareButton->OnClick().Add([self] {
            if (self) self->Share();
        }));
        shareButton->SetLabel(InviteLocalization::BUTTON_TEXT);
    }
    // The address is looked up at the click, so a value that changes after the screen opened is
    // still used.
    if (cryptoPortalButton)
        bindings.push_back(cryptoPortalButton->OnClick().Add(
            [] { SafeLinks::Open(StateData::AppData.LoyaltyPointsLeaderboardLink.value_or("")); }));
    if (loyaltyPointsLeaderboardButton) {
        bindings.push_back(loyaltyPointsLeaderboardButton->OnClick().Add([self] {
            if (!self) return;
            // The invite screens are dismissed first, then the bottom bar is asked for the
            // leaderboard; without that service the dismissal still happens.
            self->DismissGroup();
            if (auto bar = ServiceLocator::Get<Common::Services::BottomBarService>())
                bar->ShowScreen("LeaderboardScreen", Common::Networking::LeaderboardType::totalLoyaltyPoints);
        }));
        loyaltyPointsLeaderboardButton->SetLabel(InviteLocalization::LOYALTY_POINTS_LEADERBOARD_TEXT);
    }
    if (cryptoPortalButtonText)
        cryptoPortalButtonText->SetText(InviteLocalization::CRYPTO_PORTAL_BUTTON_TEXT);
    if (titleText) titleText->SetText(InviteLocalization::TITLE);
    if (descriptionText) descriptionText->SetText(InviteLocalization::DESCRIPTION_FORMAT);
    if (loyaltyPointsTotalCountField)
        loyaltyPointsTotalCountField->SetText(
            fmt::format("<sprite tint=1 name=\"gem\">{}", StateData::LastUser().LoyaltyPoints.TotalCount));
    if (yourInviteLinkText) yourInviteLinkText->SetText(InviteLocalization::COPY_TO_CLIPBOARD);
    // Runs last, so the layout is computed from the texts set above.
    if (auto* rect = GetGameObject().GetTransformAs<Engine::RectTransform>())
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void InviteScreen::Share() {
    // A sheet set beforehand is kept; the desktop one is fetched only on the first share without
    // one.
    if (!shareSheet) shareSheet = Platform::DesktopShareSheet::Shared();
    const auto outcome =
        shareSheet->Share(fmt::format(fmt::runtime(InviteLocalization::SHARE_REFERRAL_LINK_FORMAT), State));
    // Only the clipboard outcome needs a notice here.
    if (outcome == Platform::ShareOutcome::CopiedToClipboard) Engine::Spawn(SaySo());
}

void InviteScreen::OnPointerClick(Engine::PointerEventData& e) {
    CopyAt(e.position);
}

void InviteScreen::CopyAt(Engine::Vector2 world) {
    if (!yourInviteLinkText || sayingSo) return;
    auto& rect = yourInviteLinkText->GetRectTransform();
    // LinkAt works in the text's own coordinates, so the pointer position is converted first; an
    // empty result means the tap missed the link.
    if (yourInviteLinkText->LinkAt(rect.WorldToLocal(world)).empty()) return;
    // Copies the bare link, without the message that Share wraps around it.
    Engine::Application::SetClipboardText(State);
    Engine::Spawn(SaySo());
}

Engine::Task<void> InviteScreen::SaySo() {
    if (!yourInviteLinkText) co_return;
    Engine::Ref<InviteScreen> self(this);
    sayingSo = true;
    yourInviteLinkText->SetText(InviteLocalization::COPY_SUCCESS);
    co_await Engine::DelaySeconds(copyWaitSeconds);
    // The screen may have closed during the wait, and then neither the flag nor the text may be
    // touched.
    if (!self) co_return;
    sayingSo = false;
    if (yourInviteLinkText) yourInviteLinkText->SetText(InviteLocalization::COPY_TO_CLIPBOARD);
}

void InviteScreen::OnTeardown() {
    // Dropping the subscriptions detaches the click handlers added in OnStart.
    bindings.clear();
    ScreenView<std::string>::OnTeardown();
}

}  // namespace Quorvel::Shell::Account
