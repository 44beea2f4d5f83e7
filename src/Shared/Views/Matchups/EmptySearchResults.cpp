/*
 * Fills and shows the block for a failed search, and passes the player's referral link to the
 * invite screen when the button is clicked.
 */
#include "src/Shared/Views/Matchups/EmptySearchResults.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RichText.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Views {

void EmptySearchResults::Start() {
    if (title) title->SetText("No result found");
    // Without a button there is no subscription; with one, inviteClick holds it until OnDestroy,
    // since the handler uses this object.
    if (inviteButton) {
        inviteButton->SetLabel("INVITE FRIENDS");
        inviteClick = inviteButton->OnClick().Add([this] { OpenInviteScreen(); });
    }
}

// The message is set before the block is activated, so an earlier name does not show.
void EmptySearchResults::SetActive(const std::string& searchedUsername) {
    if (message)
        message->SetText(Utils::Format("Username {0} not found.\nInvite your friends to play against them.",
                                       Engine::RichText::Escape(searchedUsername)));
    GetGameObject().SetActive(true);
}

void EmptySearchResults::SetInactive() {
    GetGameObject().SetActive(false);
}

// Without a referral link the screen gets an empty string; without a ScreenManager nothing opens.
void EmptySearchResults::OpenInviteScreen() {
    if (auto screens = Services::ServiceLocator::Get<ScreenManager>())
        screens->ShowWithState<ScreenView<std::string>, std::string>(INVITES_SCREEN,
                                                                     StateData::AppData.ReferralLink.value_or(""));
}

}  // namespace Quorvel::Common::Views
