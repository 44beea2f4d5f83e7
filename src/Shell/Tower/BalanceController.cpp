/*
 * Seeds the avatar from the last user in Awake, follows later user changes through a subscription,
 * and counts the balance towards amounts handed to SetBalanceAmount. User changes don't move the
 * balance; RefreshBalanceAsync or a direct SetBalanceAmount call does. currentBalance is the
 * number last shown, so in mid-count it is an in-between value, and -1 means nothing has been
 * shown yet. An animated change runs count, hold and then SetState(DEFAULT) from one chain in
 * balanceTween, which a newer amount kills before it starts its own.
 */
#include "src/Shell/Tower/BalanceController.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Components/Buttons/GraphicButton.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/SoundManager.h"
#include "src/Shared/Utils/TextBounds.h"
#include "src/Shared/Views/Bars/TopBar.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/Tower/TowerFormat.h"

namespace Quorvel::Shell::Tower {

using Common::StateData;
using Common::Sequencing::FutureRef;
using Common::Sequencing::Tasks;
using Common::Services::ServiceLocator;

void BalanceController::Awake() {
    assetService = ServiceLocator::Get<Common::Services::IAssetService>();
    screenManager = ServiceLocator::Get<Common::Views::ScreenManager>();
    if (!RectTransform) RectTransform = GetGameObject().GetTransformAs<Engine::RectTransform>();
    const auto& user = StateData::LastUser();
    if (user.Profile.PictureURL && !user.Profile.PictureURL->empty()) LoadPicture(*user.Profile.PictureURL);
    if (ProfilePicture) {
        ProfilePicture->SetPlayerName(user.Username.value_or(""));
        ProfilePicture->SetRank(user.Rank);
        ProfilePicture->SetXP(user.XpNormalized(), true);
    }
    userChange = StateData::OnLastUserChange().Add(
        [this](const Common::Networking::NWUser& o, const Common::Networking::NWUser& n) {
            OnUserChanged(o, n);
        });
    if (balanceButton) balanceClick = balanceButton->OnClick().Add([this] { OpenSettingsScreen(); });
    if (RectTransform) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*RectTransform);
}

void BalanceController::Start() {
    if (ProfilePicture) ProfilePicture->AddOnClick([this] { OpenSettingsScreen(); });
    // A balance set before Start stays; 0 is the fallback while currentBalance is still -1.
    if (currentBalance == -1) SetBalanceAmount(0, true);
}

void BalanceController::OnDestroy() {
    userChange.Reset();
    balanceClick.Reset();
    if (balanceTween.IsAlive()) balanceTween->Kill();
    if (assetService && !pictureUrl.empty()) assetService->UnloadAsset(pictureUrl);
}

void BalanceController::LoadPicture(const std::string& url) {
    if (!assetService || !ProfilePicture) return;
    // Kept so that OnUserChanged and OnDestroy can unload by the same URL. With no service or
    // avatar it stays as it was, and nothing is requested.
    pictureUrl = url;
    Engine::Spawn(
        TowerFormat::Discard(assetService->GetRemoteSprite(url, ProfilePicture->RemoteSpriteCallback())));
}

void BalanceController::OnUserChanged(const Common::Networking::NWUser&,
                                      const Common::Networking::NWUser& newUser) {
    // A user without a name is ignored as a whole, so a new picture or rank that comes with it is
    // not applied either.
    if (!newUser.Username || newUser.Username->empty()) return;
    const std::string url = newUser.Profile.PictureURL.value_or("");
    if (url != pictureUrl) {
        const std::string old = pictureUrl;
        // Cleared first, so an empty new URL leaves nothing for OnDestroy to unload. The old
        // picture is released after the new one has been requested.
        pictureUrl.clear();
        if (!url.empty()) LoadPicture(url);
        if (!old.empty() && assetService) assetService->UnloadAsset(old);
    }
    if (ProfilePicture) {
        ProfilePicture->SetPlayerName(*newUser.Username);
        ProfilePicture->SetRank(newUser.Rank);
        ProfilePicture->SetXP(newUser.XpNormalized(), true);
    }
}

void BalanceController::OpenSettingsScreen() {
    if (screenManager) screenManager->Show(std::string(SETTINGS_SCREEN));
}

// The avatar takes the name as given. For the text field TextBounds runs before Escape, so it
// works on the name itself and cannot cut through an escape sequence.
void BalanceController::SetUsername(const std::string& newUsername) {
    if (ProfilePicture) ProfilePicture->SetPlayerName(newUsername);
    // The name is the server's text: shown as written, never read as tags.
    if (usernameTextField)
        usernameTextField->SetText(Engine::RichText::Escape(Common::Utils::TextBounds::PlayerName(newUsername)));
}

void BalanceController::ShowAmount(std::int64_t amount) {
    if (amountTextField) amountTextField->SetText(TowerFormat::Formatted(amount));
}

FutureRef<> BalanceController::SetBalanceAmount(std::int64_t penniesAmount, bool immediate) {
    if (penniesAmount == currentBalance) return Tasks::Immediate();
    // Two live counts would both write currentBalance, the scale and the colours, so the earlier
    // one ends here, also when the new amount is immediate.
    if (balanceTween.IsAlive()) balanceTween->Kill();
    if (immediate) {
        currentBalance = penniesAmount;
        ShowAmount(penniesAmount);
        return Tasks::Immediate();
    }
    // The label's scale is the base for the size, while the steps below write to the widget's own
    // transform. With a label scale of 1, a gain takes the widget from 1 to 1.5 and a loss from 1
    // to 0.625.
    const Engine::Vector3 labelScale = amountTextField
                                           ? amountTextField->GetGameObject().GetTransform().LocalScale()
                                           : Engine::Vector3{1, 1, 1};
    const Engine::Vector2 s{labelScale.x, labelScale.y};
    const bool loss = penniesAmount < currentBalance;
    const float factor = loss ? balanceHeightLost : balanceHeightGained;
    // The starting amount is copied because the steps overwrite currentBalance. Going from 500 to
    // 300 is a loss with StartingAmount 500 and PenniesAmount 300.
    TweenProps props{this, currentBalance, penniesAmount,
                     s,    s * factor,     loss ? BalanceLostColor : BalanceGainColor};
    const auto sound = loss ? loseBalanceSFX : gainBalanceSFX;
    Engine::Ref<BalanceController> self(this);
    auto count =
        Tasks::Tween(self, balanceTweenDuration, [props](Engine::Ref<BalanceController>& b, float t) {
            const float k = std::clamp(t, 0.0f, 1.0f);
            const Engine::Vector2 size = props.StartingSize + (props.FinalSize - props.StartingSize) * k;
            b->GetGameObject().GetTransform().SetLocalScale({size.x, size.y, 1});
            const Engine::Color c = Engine::Color::Lerp(b->BalanceDefaultColor, props.FinalColor, t);
            if (b->amountTextField) b->amountTextField->SetColor(c);
            if (b->usernameTextField) b->usernameTextField->SetColor(c);
            // Counted as the top bar counts: inside the two amounts at any size.
            b->currentBalance =
                Common::Views::Bars::TopBar::CountValue(props.StartingAmount, props.PenniesAmount, t);
            b->ShowAmount(b->currentBalance);
        });
    count->SetEase(BalanceTweenEase);
    count->OnStarted([sound] {
        if (auto* manager = Common::SoundManager::Instance.Get()) manager->PlaySingle(sound);
    });
    // The future given back covers count and hold, 0.2 + 0.96 = 1.16 seconds by default. The
    // return to the default look starts after that, and its own future is dropped.
    auto chain = Tasks::Chain({count, Tasks::Wait(balanceTweenHoldDuration)});
    chain->Then([self] {
        if (self) self->SetState(State::DEFAULT, false);
    });
    balanceTween = chain;
    return chain;
}

// currentState changes at once, before an animation ends. HIDDEN fades and keeps the current
// scale; FOCUSED and DEFAULT set the scale to 1.125 or 1 and alpha to 1.
FutureRef<> BalanceController::SetState(State newState, bool immediate) {
    const Engine::Vector3 current = GetGameObject().GetTransform().LocalScale();
    Engine::Vector3 scale = current;
    float alpha = 1;
    if (newState == State::HIDDEN) {
        alpha = 0;
    } else {
        const float f = newState == State::FOCUSED ? balanceHeightFocused : blanceHeightDefault;
        scale = {f, f, 1};
    }
    currentState = newState;
    if (immediate) {
        GetGameObject().GetTransform().SetLocalScale(scale);
        if (canvasGroup) canvasGroup->SetAlpha(alpha);
        return Tasks::Immediate();
    }
    std::vector<FutureRef<>> parts;
    auto scaleTween = Tasks::Scale(GetGameObject().GetTransform(), scale, balanceTweenDuration);
    scaleTween->SetEase(BalanceTweenEase);
    parts.push_back(scaleTween);
    if (canvasGroup) {
        auto fade = Tasks::Fade(*canvasGroup, alpha, balanceTweenDuration);
        fade->SetEase(BalanceTweenEase);
        parts.push_back(fade);
    }
    // This is how a count's green or red wears off. The immediate branch above leaves the label
    // colours as they are.
    for (auto* label : {amountTextField, usernameTextField})
        if (label) {
            auto tint = Tasks::ColorTo(*label, BalanceDefaultColor, balanceTweenDuration);
            tint->SetEase(BalanceTweenEase);
            parts.push_back(tint);
        }
    return Tasks::All(std::move(parts));
}

// True means the account is 0, even when no panel could be put up for want of a placeholder or
// template. With a panel already up, a repeated call keeps it and its first callback; the new one
// is not used. A non-zero account, below zero too, removes the panel and is shown without
// animation.
bool BalanceController::HandlePossibleEmpty(
    std::function<void(ZeroBalancePanel::Status)> panelStatusCallback) {
    if (StateData::LastUser().Account != 0) {
        DestroyPanel();
        RefreshBalanceAsync(true);
        return false;
    }
    if (!zeroBalancePanel && zeroBalancePanelPlaceholder) {
        auto* parent = zeroBalancePanelPlaceholder->GetGameObject().Parent();
        auto* go = Engine::Templates::Has(zeroBalancePanelTemplate)
                       ? Common::Services::TemplateAsset::Instantiate(zeroBalancePanelTemplate, parent)
                       : nullptr;
        auto* panel = go ? go->GetComponent<ZeroBalancePanel>() : nullptr;
        if (panel) {
            go->GetTransform().SetPosition(zeroBalancePanelPlaceholder->Position());
            zeroBalancePanel = panel;
            Engine::Ref<BalanceController> self(this);
            panel->Init(parent ? &parent->GetTransform() : nullptr,
                        {[self](ZeroBalancePanel::Status s) {
                             if (self) self->OnZeroBalancePanelStatusChange(s);
                         },
                         std::move(panelStatusCallback)});
        }
    }
    return true;
}

void BalanceController::DestroyPanel() {
    if (auto* panel = zeroBalancePanel.Get()) Engine::GameObject::Destroy(&panel->GetGameObject());
    zeroBalancePanel.Reset();
}

void BalanceController::RefreshBalanceAsync(bool immediate) {
    SetBalanceAmount(StateData::LastUser().Account, immediate);
}

// Statuses other than Completed leave the panel up. The account is read from StateData at this
// point, so it must already hold the new amount; if it equals the shown one, SetBalanceAmount
// returns at once and nothing counts.
void BalanceController::OnZeroBalancePanelStatusChange(ZeroBalancePanel::Status status) {
    if (status != ZeroBalancePanel::Status::Completed) return;
    DestroyPanel();
    SetState(State::DEFAULT, false);
    RefreshBalanceAsync(false);
}

}  // namespace Quorvel::Shell::Tower
