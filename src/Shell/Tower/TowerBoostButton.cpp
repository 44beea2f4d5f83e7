/*
 * Keeps a counter of the player's boosters current and runs the prize spin on a tap. Start
 * subscribes to the button and to user changes, and both handlers stay until OnDestroy. A tap runs
 * TryTowerBoost, which waits for the award screen and judges the result by comparing the account
 * before and after it. Show and Hide pair a fade with switching input on or off.
 */
#include "src/Shell/Tower/TowerBoostButton.h"

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/Goals/AwardTokensScreen.h"

namespace Quorvel::Shell::Tower {

using Common::StateData;
using Common::Sequencing::Tasks;
using Common::Services::ServiceLocator;

void TowerBoostButton::Awake() {
    assetService = ServiceLocator::Get<Common::Services::IAssetService>();
    screenManager = ServiceLocator::Get<Common::Views::ScreenManager>();
    dialogManager = ServiceLocator::Get<Common::Views::DialogManager>();
}

void TowerBoostButton::Start() {
    loadedAssets.clear();
    if (button)
        click = button->OnClick().Add([this] {
            // One spin at a time: busy is set when the coroutine starts and cleared when the
            // screen is done, so taps in between are dropped.
            if (busy) return;
            Engine::Spawn(TryTowerBoost(), GetGameObject());
        });
    userChange = StateData::OnLastUserChange().Add(
        [this](const Common::Networking::NWUser&, const Common::Networking::NWUser& newUser) {
            UpdateBoosters(newUser);
        });
    // The event only reports later changes, so the first count has to be read here.
    UpdateBoosters(StateData::LastUser());
}

void TowerBoostButton::OnDestroy() {
    click.Reset();
    userChange.Reset();
    OnRequestStatusChange.Clear();
    if (assetService)
        for (const auto& key : loadedAssets) assetService->UnloadTemplate(key);
    loadedAssets.clear();
}

void TowerBoostButton::UpdateBoosters(const Common::Networking::NWUser& user) {
    numBoosters = 0;
    // The first power-up of the type decides the count; with none in the list it stays 0 and the
    // counter is hidden.
    for (const auto& p : user.Powerups)
        if (p.Type && *p.Type == POWER_UP_TYPE) {
            numBoosters = p.Quantity;
            break;
        }
    if (boosterCountText) boosterCountText->SetText(fmt::format(fmt::runtime(CountFormat), numBoosters));
    if (boosterCounterContainer) boosterCounterContainer->SetActive(numBoosters > 0);
}

Engine::Task<void> TowerBoostButton::TryTowerBoost() {
    // The button may be destroyed while the screen is open, so self is checked after the wait
    // before any member is touched, and the manager is held by a local copy.
    Engine::Ref<TowerBoostButton> self(this);
    busy = true;
    const std::int64_t before = StateData::LastUser().Account;
    auto screens = screenManager;
    if (screens)
        co_await screens->ShowAsync<Goals::AwardTokensScreen, Goals::AwardTokensScreen::Type>(
            Goals::AwardTokensScreen::TEMPLATE_KEY, Goals::AwardTokensScreen::Type::Mega);
    if (!self) co_return;
    busy = false;
    // An account going from 0 to 500 reports Completed; an unchanged one, also when there is no
    // screen manager, reports Dismissed.
    OnRequestStatusChange.Invoke(StateData::LastUser().Account > before ? RequestStatus::Completed
                                                                        : RequestStatus::Dismissed);
}

void TowerBoostButton::Show() {
    GetGameObject().SetActive(true);
    SetInteractive(true);
    if (canvasGroup) Tasks::Fade(*canvasGroup, 1, showHideDuration);
}

// Input goes off at once, but the object stays active until the fade ends, as deactivating it
// first would hide it without a fade.
void TowerBoostButton::Hide() {
    SetInteractive(false);
    if (!canvasGroup) {
        GetGameObject().SetActive(false);
        return;
    }
    Engine::Ref<Engine::GameObject> go(&GetGameObject());
    Tasks::Fade(*canvasGroup, 0, showHideDuration)->Then([go] {
        if (go) go->SetActive(false);
    });
}

void TowerBoostButton::SetInteractive(bool value) {
    if (!canvasGroup) return;
    canvasGroup->SetInteractable(value);
    canvasGroup->SetBlocksRaycasts(value);
}

}  // namespace Quorvel::Shell::Tower
