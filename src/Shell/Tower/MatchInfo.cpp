/*
 * Builds the match card in code, fills it from level data and passes a press on play to the shared
 * OnSelect event. Two animations can run side by side: popIn grows the whole card, interactiveFade
 * shows or hides the avatar, stake and play button. Each is held in one future that is stopped
 * before a new one replaces it. inputEnabled gates the button: it falls as soon as a hide begins
 * and rises once a show has finished.
 */
#include "src/Shell/Tower/MatchInfo.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Components/Buttons/GraphicButton.h"
#include "src/Shared/Components/Colours/AnimationInts.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Utils/CurrencyUtils.h"
#include "src/Shell/Goals/GoalsLayout.h"
#include "src/Shell/Tower/TowerFormat.h"

namespace Quorvel::Shell::Tower {

using Common::StateData;
using Common::Sequencing::FutureRef;
using Common::Sequencing::Tasks;
using Engine::Color;
using namespace Goals::Layout;

// One event serves every card, so a listener subscribes once and tells cards apart by the
// argument. It is built on first use and lives until the program ends.
Engine::Event<MatchInfo&>& MatchInfo::OnSelect() {
    static Engine::Event<MatchInfo&> event;
    return event;
}

MatchInfo* MatchInfo::Create(Engine::GameObject* parent) {
    auto* root = Child(parent, TEMPLATE_KEY, {0, 0}, {WIDTH, HEIGHT});
    auto* go = &root->GetGameObject();
    auto* self = go->AddComponent<MatchInfo>();
    self->canvasGroup = go->AddComponent<Engine::CanvasGroup>();

    // The prize, which the stake upload lifts off towards the balance.
    auto* amountGroup = Child(go, "AmountGroup", {0, 110}, {WIDTH - 80, 120});
    // The animator sits on the amount's own group; the title hangs from the root, outside what the
    // group carries along.
    self->uploadingAmountAnimator = amountGroup->GetGameObject().AddComponent<Engine::Animator>();
    self->uploadingAmountAnimator->SetController(Engine::AnimatorController::Load(UPLOAD_ANIMATOR_KEY));
    self->riskTitleField =
        Label(go, "PrizeTitle", {0, 190}, {WIDTH - 80, 40}, 30, Color::FromRgba32(255, 230, 160));
    self->riskTitleField->SetText("WIN");
    self->amountTextField = Label(&amountGroup->GetGameObject(), "Amount", {0, 0}, {WIDTH - 80, 120}, 96,
                                  Color::FromRgba32(255, 255, 255));
    // The prize and the stake: one line each, smaller for a long amount,
    // never over the title, the avatar or the play button.
    self->amountTextField->FitOnOneLine(12);

    auto* interactive = Child(go, "Interactive", {0, -70}, {WIDTH, 240});
    // One canvas group over avatar, stake and play button lets FadeInteractiveElements fade them
    // together while the prize stays.
    self->interactiveElements = interactive->GetGameObject().AddComponent<Engine::CanvasGroup>();
    auto* igo = &interactive->GetGameObject();
    self->playerAvatar = Common::Components::ProfilePictureAvatar::Create(igo, "Avatar", 130);
    self->playerAvatar->GetGameObject().GetTransformAs<Engine::RectTransform>()->SetAnchoredPosition(
        {-WIDTH / 2 + 110, 40});
    self->riskTextField =
        Label(igo, "Risk", {70, 60}, {WIDTH - 260, 50}, 34, Color::FromRgba32(250, 250, 255));
    self->riskTextField->FitOnOneLine(12);

    auto* play = Child(igo, "PlayButton", {0, -60}, {WIDTH - 120, 120});
    auto* playImage = play->GetGameObject().AddComponent<Engine::Image>();
    auto* gradient = play->GetGameObject().AddComponent<Engine::UIGradient>();
    gradient->SetColors(Color::FromRgba32(255, 255, 255), Color::FromRgba32(215, 235, 255));
    gradient->SetAngle(90);
    self->playButton = play->GetGameObject().AddComponent<Common::Components::GraphicButton>();
    self->playButton->Target = playImage;
    self->playButton->DefaultColors = {{8, 207, 180, 255}};
    Label(&play->GetGameObject(), "Label", {0, 0}, {WIDTH - 160, 110}, 60, Color::FromRgba32(255, 255, 255))
        ->SetText("PLAY");
    return self;
}

void MatchInfo::Awake() {
    assetService = Common::Services::ServiceLocator::Get<Common::Services::IAssetService>();
    const auto& user = StateData::LastUser();
    if (playerAvatar) playerAvatar->SetPlayerName(user.Username.value_or(""));
    if (user.Profile.PictureURL && !user.Profile.PictureURL->empty()) LoadPicture(*user.Profile.PictureURL);
    // The handler holds a bare this and is dropped in OnDestroy, not OnDisable, so a disabled card
    // still follows user changes.
    userChange = StateData::OnLastUserChange().Add(
        [this](const Common::Networking::NWUser& oldUser, const Common::Networking::NWUser& newUser) {
            OnUserChanged(oldUser, newUser);
        });
    if (playButton) playClick = playButton->OnClick().Add([this] { Select(); });
    RectTransform = GetGameObject().GetTransformAs<Engine::RectTransform>();
    if (RectTransform) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*RectTransform);
}

void MatchInfo::OnDisable() {
    // A card that is merely disabled settles at full size and opacity, so it isn't half grown when
    // enabled again. One being destroyed is left as it stands.
    StopTweens(!GetGameObject().IsBeingDestroyed());
}

void MatchInfo::OnDestroy() {
    // Also here: content made inactive was never enabled, so never disabled.
    StopTweens(false);
    userChange.Reset();
    playClick.Reset();
    if (assetService) {
        assetService->CancelTransientImageRequests();
        if (!pictureUrl.empty()) assetService->UnloadAsset(pictureUrl);
    }
    pictureUrl.clear();
}

void MatchInfo::LoadPicture(const std::string& url) {
    if (!assetService || !playerAvatar) return;
    pictureUrl = url;
    Engine::Spawn(
        TowerFormat::Discard(assetService->GetRemoteSprite(url, playerAvatar->RemoteSpriteCallback())));
}

void MatchInfo::OnUserChanged(const Common::Networking::NWUser&, const Common::Networking::NWUser& newUser) {
    // A missing name keeps the old one on the avatar but doesn't stop the picture below from
    // changing.
    if (playerAvatar && newUser.Username && !newUser.Username->empty())
        playerAvatar->SetPlayerName(*newUser.Username);
    const std::string url = newUser.Profile.PictureURL.value_or("");
    if (url == pictureUrl) return;
    const std::string old = pictureUrl;
    // Cleared first, so an empty URL, or a load that returns early, leaves no stale one to unload
    // twice.
    pictureUrl.clear();
    if (!url.empty()) LoadPicture(url);
    if (!old.empty() && assetService) assetService->UnloadAsset(old);
}

void MatchInfo::SetData(const Common::Networking::LevelData& data, bool immediate) {
    Level = data.Level;
    riskAmount = data.Amount;
    // Both lines come from data.Amount: the stake as it is, the prize as Twice of it.
    if (amountTextField)
        amountTextField->SetText(TowerFormat::Localized(Common::Utils::CurrencyUtils::Twice(riskAmount)));
    if (riskTextField) riskTextField->SetText("RISK " + TowerFormat::Formatted(riskAmount) + " TO PLAY");
    // Settles an earlier pop-in at full size; otherwise an immediate call would leave the card at
    // the scale where that tween was cut off.
    StopPopIn(true);
    if (immediate) return;
    auto& transform = GetGameObject().GetTransform();
    // Zero is written before the tween's first step, so the card isn't seen at full size for a
    // moment.
    transform.SetLocalScale({0, 0, 1});
    if (canvasGroup) canvasGroup->SetAlpha(0);
    Engine::Ref<MatchInfo> self(this);
    popIn =
        Tasks::Tween(self, FADE_DURATION, [](Engine::Ref<MatchInfo>& info, float t) {
            info->GetGameObject().GetTransform().SetLocalScale({t, t, 1});
            if (info->canvasGroup) info->canvasGroup->SetAlpha(t);
            if (info->interactiveElements)
                if (auto* rect =
                        info->interactiveElements->GetGameObject().GetTransformAs<Engine::RectTransform>())
                    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        })->SetEase(Common::Utils::EaseType::QuadEaseOut);
}

// The animator's ACTIVATE value is the upload state; no second flag is kept. Without an animator
// the task is done at once, so callers can wait on it either way.
FutureRef<> MatchInfo::SetUploading(bool value) {
    // The animator moves only on a change: a value it already has would
    // leave the task waiting for a state that never comes.
    if (!uploadingAmountAnimator ||
        uploadingAmountAnimator->GetBool(Common::AnimationInts::ACTIVATE) == value) {
        auto done = Tasks::Immediate();
        return done;
    }
    return Tasks::SimpleAnimation(*uploadingAmountAnimator, Common::AnimationInts::ACTIVATE, value);
}

FutureRef<> MatchInfo::UploadAmount() {
    return SetUploading(true);
}

FutureRef<> MatchInfo::ResetVisuals() {
    return SetUploading(false);
}

void MatchInfo::Select() {
    // Presses during a hide, while hidden or during a fade in are dropped here.
    if (!inputEnabled) return;
    OnSelect().Invoke(*this);
}

void MatchInfo::HideInteractiveElements() {
    FadeInteractiveElements(false);
}

void MatchInfo::ShowInteractiveElements() {
    FadeInteractiveElements(true);
}

void MatchInfo::FadeInteractiveElements(bool shown) {
    // A fade still running would go on writing (and a fade in would give the
    // input back after a later hide).
    StopFade(false);
    interactiveShown = shown;
    // Input goes before a fade out starts but comes back after a fade in ends, so a half-visible
    // button can't be pressed. Without the canvas group there is no fade, and the flag follows at
    // once.
    if (!shown) inputEnabled = false;
    if (!interactiveElements) {
        inputEnabled = shown;
        return;
    }
    interactiveFade = Tasks::Fade(*interactiveElements, shown ? 1.f : 0.f, FADE_DURATION);
    if (!shown) return;
    Engine::Ref<MatchInfo> self(this);
    interactiveFade->Then([self] {
        if (self) self->inputEnabled = true;
    });
}

void MatchInfo::StopTweens(bool toTheirEnd) {
    StopPopIn(toTheirEnd);
    StopFade(toTheirEnd);
}

// With toItsEnd false the scale and alpha stay where the tween left them; OnDestroy relies on this
// to leave the card's components alone.
void MatchInfo::StopPopIn(bool toItsEnd) {
    if (auto* running = popIn.Live()) {
        running->Cancel(false, false);
        if (toItsEnd) {
            GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
            if (canvasGroup) canvasGroup->SetAlpha(1);
        }
    }
    popIn.Reset();
}

void MatchInfo::StopFade(bool toItsEnd) {
    if (auto* running = interactiveFade.Live()) {
        running->Cancel(false, false);
        if (toItsEnd && interactiveElements) {
            interactiveElements->SetAlpha(interactiveShown ? 1.f : 0.f);
            // The end of a show includes the input that its follow-up would have given back. A
            // show cut short by OnDisable leaves alpha 1 and play usable; a hide leaves alpha 0
            // and play blocked.
            inputEnabled = interactiveShown;
        }
    }
    interactiveFade.Reset();
}

}  // namespace Quorvel::Shell::Tower
