/*
 * Fills the winner dialog from one state value. SetState stores the state, starts the picture
 * loads and writes the texts at once, while the pictures come in later through LoadPicture. Start
 * ties the continue button to Dismiss. Each widget is resolved through its Ref first, and one that
 * is not there is skipped.
 */
#include "src/Shared/Components/SpecialEvents/WinnerCelebrationScreen.h"

#include "engine/ui/RichText.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/IPrizeService.h"
#include "src/Shared/Utils/Format.h"

namespace Quorvel::Common::Components {

void WinnerCelebrationScreen::Start() {
    View::Start();
    if (auto* b = ContinueButton.Get()) continueClick = b->OnClick().Add([this] { Dismiss(); });
}

// Takes the address and the Ref by value, because the coroutine can still be waiting after
// SetState has returned. The image is resolved only after the wait, since it may be destroyed in
// the meantime.
Engine::Task<void> WinnerCelebrationScreen::LoadPicture(std::string url, Engine::Ref<Engine::Image> image) {
    auto assets = Services::ServiceLocator::Get<Services::IAssetService>();
    if (!assets || url.empty()) co_return;
    auto picture = co_await assets->GetRemoteSprite(url);
    if (auto* i = image.Get(); i && picture.Sprite) i->SetSprite(picture.Sprite);
}

void WinnerCelebrationScreen::SetState(WinnerCelebrationScreenState newState) {
    state = std::move(newState);
    using Engine::RichText;
    const auto& e = state.Event;
    if (auto url = e.CreatingUser.PictureURL; url && !url->empty()) Engine::Spawn(LoadPicture(*url, HostImage), *this);
    if (auto url = state.Winner.PictureURL; url && !url->empty()) Engine::Spawn(LoadPicture(*url, PlayerImage), *this);
    // Escaped so that markup characters in a user name show as text.
    if (auto* t = HostText.Get()) t->SetText(Utils::Format("Hosted By {0}", RichText::Escape(e.CreatingUser.Username.value_or(""))));
    if (auto* t = PlayerText.Get()) t->SetText(Utils::Format("{0} Won!", RichText::Escape(state.Winner.Username.value_or(""))));
    // The winner is not counted among the beaten: 16 players give "and defeated 15 players".
    if (auto* t = EventStatsText.Get()) t->SetText(Utils::Format("and defeated {0} players", e.PlayerCount - 1));
    if (auto* t = WinnerGetsText.Get()) t->SetText("Winner Gets");
    if (auto* t = PrizeText.Get()) {
        auto prizes = Services::ServiceLocator::Get<Services::IPrizeService>();
        // Shows the first prize only; the text is empty without a prize service, a prize or a
        // sprite string.
        t->SetText(prizes && e.Prizes.Any() ? prizes->GetInlineSpriteStringFor(e.Prizes[0]).value_or("") : "");
    }
    if (auto* t = DisclaimerText.Get()) t->SetText("Prize fulfilled by host");
}

}  // namespace Quorvel::Common::Components
