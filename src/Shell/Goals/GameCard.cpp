/*
 * Fills one game card from the last user record. SetLockState does the real work: it stores the
 * game id, looks the game up, then dresses the card as unlocked or locked, skipping parts that are
 * null. The play and tutorial clicks are bound once in OnStart and read the stored id when they
 * fire, while the rank help click is bound anew with each locked state. The card holds one logo
 * asset at a time, tracked by its key, and gives it back when the logo changes or the card is
 * destroyed.
 */
#include "src/Shell/Goals/GameCard.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "src/Shared/Components/Colours/Colors.h"
#include "src/Shared/Components/Items/GameUnlockProgressIndicator.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Goals/TutorialConfig.h"

namespace Quorvel::Shell::Goals {

using namespace Common;

void GameCard::OnStart() {
    if (playButton) playClick = playButton->OnClick().Add([this] {
        if (!OnCardClicked.Empty()) OnCardClicked.Invoke(gameType);
    });
    if (tutorialButton) tutorialClick = tutorialButton->OnClick().Add([this] { ShowTutorial(); });
}

void GameCard::OnDestroy() {
    playClick.Reset();
    tutorialClick.Reset();
    rankHelpClick.Reset();
    OnCardClicked.Clear();
    // An empty key means no logo is held, so only a successful GetAsset is matched by an unload
    // here.
    if (!logoKey.empty())
        if (auto assets = Services::ServiceLocator::Get<Services::IAssetService>())
            assets->UnloadAsset(logoKey, LOGOS_FOLDER);
}

void GameCard::Init(const std::string& gameId, bool unlocked) { SetLockState(gameId, unlocked); }

void GameCard::ShowTutorial() {
    auto assets = Services::ServiceLocator::Get<Services::IAssetService>();
    auto dialogs = Services::ServiceLocator::Get<Views::DialogManager>();
    if (!assets || !dialogs) return;
    if (auto tutorial = Views::TutorialConfig::Load(*assets, gameType)) dialogs->ShowCards(tutorial->Data);
}

void GameCard::SetLockState(const std::string& gameId, bool unlocked) {
    // Stored before the lookup, so clicks and the tutorial use the new id even when the user
    // record lacks the game and the card's look stays as it was.
    gameType = gameId;
    const auto* game = StateData::LastUser().AvailableGames.Find(gameId);
    if (!game) return;
    if (unlocked) {
        const auto colors = Themes::Colors::FromGameId(gameId).ToColors();
        if (background) background->SetColors(colors.first, colors.second);
        if (lockedIndicator) lockedIndicator->GetGameObject().SetActive(false);
        if (lockCountText) lockCountText->GetGameObject().SetActive(false);
        for (auto* o : unlockedElements) o->SetActive(true);
        if (logo) {
            auto assets = Services::ServiceLocator::Get<Services::IAssetService>();
            // Repeated calls for the same game keep the loaded sprite. For another game the old
            // logo is released first, under the key it was loaded with.
            if (assets && logoKey != gameId) {
                if (!logoKey.empty()) assets->UnloadAsset(logoKey, LOGOS_FOLDER);
                logoSprite = assets->GetAsset<Engine::Sprite>(gameId, LOGOS_FOLDER);
                // A failed load leaves the key empty, so the next unlocked call tries again and
                // nothing is unloaded for it. The logo object is then hidden below.
                logoKey = logoSprite ? gameId : std::string();
            }
            if (logoSprite) logo->SetSprite(logoSprite);
            logo->GetGameObject().SetActive(logoSprite != nullptr);
        }
        if (actionBar) actionBar->SetActive(true);
        if (tutorialButton) tutorialButton->GetGameObject().SetActive(true);
        if (winCountLabel) winCountLabel->SetText("TOTAL WINS");
        if (winCountValueText) winCountValueText->SetText(std::to_string(game->Wins));
        if (winRateLabel) winRateLabel->SetText("WIN RATE");
        // The ratio becomes a rounded whole percentage: 0.456 gives 45.6 and shows "46%". A
        // negative ratio is raised to 0 and shows "0%".
        if (winRateValueText)
            winRateValueText->SetText(std::to_string(static_cast<int>(std::lround(std::max(0.0f, game->WinRatio) * 100))) +
                                      "%");
        if (streakLabel) streakLabel->SetText("BEST STREAK");
        if (streakValueText) streakValueText->SetText(std::to_string(std::max(0, game->LongestWinStreak)));
        return;
    }
    if (background)
        background->SetColors(Engine::Color::FromRgba32(0, 0, 0, 102), Engine::Color::FromRgba32(0, 0, 0, 38));
    if (logo) logo->GetGameObject().SetActive(false);
    for (auto* o : unlockedElements) o->SetActive(false);
    // These defaults hold when the card has no indicator: it then reads "LOCKED", with the rank
    // and its help hidden.
    bool hidden = true, next = false;
    if (lockedIndicator) {
        lockedIndicator->Init(gameId, game->Progress);
        lockedIndicator->GetGameObject().SetActive(true);
        // Read after Init has handed over this game and its progress. The two answers decide the
        // text, its colour and whether the rank shows.
        hidden = lockedIndicator->HideProgress();
        next = lockedIndicator->IsNext();
    }
    if (actionBar) actionBar->SetActive(false);
    if (lockCountText) {
        lockCountText->SetColor(!hidden && next ? NextColor : LockedColor);
        lockCountText->SetText(hidden ? "LOCKED" : "UNLOCKS AT PLAYER RANK");
        lockCountText->GetGameObject().SetActive(true);
    }
    if (unlockRankText) {
        unlockRankText->SetText(std::to_string(game->NeedRank));
        // The parent is switched rather than the text alone, so whatever else sits under it
        // appears and disappears with the number.
        if (auto* parent = unlockRankText->GetGameObject().Parent()) parent->SetActive(!hidden);
    }
    if (rankHelpButton) {
        rankHelpButton->GetGameObject().SetActive(!hidden);
        // Dropping the earlier subscription first leaves no click bound while the button is
        // hidden, and only one after repeated locked calls.
        rankHelpClick.Reset();
        if (!hidden)
            rankHelpClick = rankHelpButton->OnClick().Add([] {
                if (auto dialogs = Services::ServiceLocator::Get<Views::DialogManager>()) dialogs->ShowRankHelp();
            });
    }
    if (tutorialButton) tutorialButton->GetGameObject().SetActive(false);
}

}  // namespace Quorvel::Shell::Goals
