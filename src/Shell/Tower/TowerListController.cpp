/*
 * Builds the ladder of level buttons, last stage first, and keeps its locks, markers, scroll and
 * zoom in step with the player's balance and unlocked level. Build runs once from Awake; Refresh
 * then only changes locks and looks again for the lowest closed element. UpdateMappedProps places
 * the banner and markers by those elements, so it follows whatever moves the list. A tapped button
 * receives the one shared MatchInfo, and the list is centred on it again as its size changes.
 * Deactivate and Reactivate close and reopen the list around a balance treated as zero.
 */
#include "src/Shell/Tower/TowerListController.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/system/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/Shared/Components/Buttons/GraphicButton.h"
#include "src/Shared/Components/Layout/UIExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/SoundManager.h"
#include "src/Shared/Utils/CurrencyUtils.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/Tower/MatchInfo.h"
#include "src/Shell/Tower/TowerButton.h"
#include "src/Shell/Tower/TowerFormat.h"

namespace Quorvel::Shell::Tower {

using Common::StateData;
using Common::Components::UIExtensions;
using Common::Sequencing::FutureRef;
using Common::Sequencing::Tasks;
using Common::Services::ServiceLocator;
using Common::Services::TemplateAsset;

namespace {

template <typename T>
T* InstanceOf(const std::string& key, Engine::GameObject* parent) {
    // An empty or unknown key gives null instead of an instance, and callers skip that element, so
    // a missing template leaves a gap in the list rather than stopping the build.
    if (key.empty() || !Engine::Templates::Has(key)) return nullptr;
    auto* go = TemplateAsset::Instantiate(key, parent);
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

Engine::RectTransform* TowerListController::Content() const {
    return listScrollRect ? listScrollRect->Content() : nullptr;
}

// Passes null through, so RectOf(GetButton(level)) is null for a level without a button, and
// SetupProp then hides the marker meant for it.
Engine::RectTransform* TowerListController::RectOf(TowerButton* button) const {
    return button ? &button->GetRectTransform() : nullptr;
}

TowerButton* TowerListController::GetButton(int level) const {
    auto found = listButtons.find(level);
    return found == listButtons.end() ? nullptr : found->second;
}

void TowerListController::Awake() {
    dialogManager = ServiceLocator::Get<Common::Views::DialogManager>();
    screenManager = ServiceLocator::Get<Common::Views::ScreenManager>();
    if (auto* content = Content())
        listLayout = content->GetGameObject().GetComponent<Engine::VerticalLayoutGroup>();
    if (cashOutField) cashOutField->SetText(CASH_OUT_TEXT);
    if (highScoreField) highScoreField->SetText(BEST_TEXT);
    Build();
}

// Children are created from the last stage and level down to the first, because the order of
// creation is their order in the list. lowestUnavailableElement is overwritten on the way, so the
// last closed element met, the lowest one, remains.
void TowerListController::Build() {
    auto* content = Content();
    if (!content) return;
    const auto& user = StateData::LastUser();
    const std::int64_t account = user.Account;
    const int unlocked = StateData::GetMaxLevelUnlocked();
    lowestUnavailableElement = nullptr;
    const auto& stages = StateData::TowerData().TowerStages;
    const int stageCount = static_cast<int>(stages.Count());
    for (int s = stageCount - 1; s >= 0; --s) {
        const auto& stage = stages[s];
        const int levelCount = static_cast<int>(stage.Count());
        // Dividers go between stages only: three stages get two, and none stands above the last
        // stage.
        if (s < stageCount - 1) {
            if (auto* divider =
                    InstanceOf<LockableGraphic>(levelDividerTemplate, &content->GetGameObject())) {
                // The button this divider mirrors: one of a stage above it.
                TowerButton* mirrored = GetButton(stageCount + s * levelCount);
                if (mirrored) {
                    divider->SetLocked(mirrored->Locked(), true);
                    // When the mirrored button is the lowest closed element so far, the divider
                    // takes its place, so the banner goes below the divider and not between the
                    // two. A closed level further down still replaces it.
                    if (RectOf(mirrored) == lowestUnavailableElement)
                        lowestUnavailableElement = &divider->GetRectTransform();
                } else {
                    divider->SetLocked(false, true);
                }
                dividerMap[divider] = mirrored;
            }
        }
        for (int i = levelCount - 1; i >= 0; --i) {
            const auto& level = stage[i];
            auto* button = InstanceOf<TowerButton>(buttonTemplate, &content->GetGameObject());
            if (!button) continue;
            button->SetText(TowerFormat::Formatted(Common::Utils::CurrencyUtils::Twice(level.Amount)));
            button->Data = level;
            // A level that is unavailable or above the unlocked one stays locked whatever the
            // balance, and only such a level counts for the banner. An open level is locked just
            // while the account is below its stake: with 500, a stake of 500 is playable and one
            // of 501 is not.
            bool locked = true;
            if (level.Available && unlocked >= level.Level) {
                locked = account < level.Amount;
            } else {
                lowestUnavailableElement = &button->GetRectTransform();
            }
            button->SetLocked(locked, true);
            buttonClicks.push_back(
                button->OnClicked.Add([this](ExpandableButton<Common::Networking::LevelData>& b) {
                    OnTowerButtonClicked(static_cast<TowerButton&>(b));
                }));
            listButtons[level.Level] = button;
        }
    }
    if (blockScreen && blockedScreenBanner)
        SetupProp(blockScreen, blockedScreenBanner,
                  [this](Engine::RectTransform& r) { MatchHeightToBlockBanner(r); });
    // The markers are placed by the buttons' positions, so the new children have to be laid out
    // before the props are updated.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    UpdateMappedProps(true);
}

void TowerListController::OnStart() {
    // Scrolling moves the elements but does not change which ones the props follow, so the
    // references are left as they are.
    if (listScrollRect)
        scrolled =
            listScrollRect->OnValueChanged().Add([this](Engine::Vector2) { UpdateMappedProps(false); });
    if (bannerButton)
        bannerClick = bannerButton->OnClick().Add([this] {
            if (dialogManager) dialogManager->ShowRankHelp();
        });
    UpdateMappedProps(true);
}

// The handlers hold a bare this, so the subscriptions are dropped and both tweens stopped before
// the controller goes.
void TowerListController::OnDestroy() {
    buttonClicks.clear();
    selectedSizeChange.Reset();
    scrolled.Reset();
    bannerClick.Reset();
    if (scrollTween.IsAlive()) scrollTween->Cancel(false, true);
    if (zoomTween.IsAlive()) zoomTween->Kill();
}

// Registers a prop to be placed by its mapper, or, when the element it needs is null, removes it
// from the list and hides it.
void TowerListController::SetupProp(Engine::RectTransform* rect, Engine::RectTransform* required,
                                    Mapper mapper) {
    if (!rect) return;
    auto found = std::find_if(mappedProps.begin(), mappedProps.end(),
                              [rect](const auto& p) { return p.first == rect; });
    if (!required) {
        if (found != mappedProps.end()) mappedProps.erase(found);
        rect->GetGameObject().SetActive(false);
        return;
    }
    rect->GetGameObject().SetActive(true);
    // A prop already registered keeps its first mapper and the new one is dropped. Mappers
    // therefore have to read the followed element from the members each time; a captured pointer
    // would go on following the old element.
    if (found == mappedProps.end()) mappedProps.emplace_back(rect, std::move(mapper));
}

// With reassignRefs the banner and the marked levels are worked out again from the state data;
// without it the props are only moved to where their elements are now.
void TowerListController::UpdateMappedProps(bool reassignRefs) {
    if (reassignRefs) {
        if (blockedScreenBanner) {
            // Going to the front first shifts every other child up by one, so the closed element's
            // index is then the slot right after it. For A, B, C with B the lowest closed, the
            // banner in front makes B number 2, and moving the banner to 2 gives A, B, banner, C.
            blockedScreenBanner->GetGameObject().SetSiblingIndex(0);
            const int available = StateData::TowerData().MaxLevelAvailable;
            const int unlocked = StateData::GetMaxLevelUnlocked();
            const auto& levels = StateData::FlattendLevelData();
            // The gate is the player's rank while there are available levels beyond the unlocked
            // one; only then are the rank and the help button shown. Otherwise the closed levels
            // are not available at all and the other text is used.
            const bool rankGate = unlocked < available;
            if (blockScreenLabelField)
                blockScreenLabelField->SetText(rankGate ? RANK_BANNER_TEXT : LOCKED_BANNER_TEXT);
            if (blockScreenRankField) {
                if (rankGate && unlocked >= 0 && unlocked < static_cast<int>(levels.size()))
                    blockScreenRankField->SetText(std::to_string(levels[unlocked].UnlocksAtRank));
                if (auto* parent = blockScreenRankField->GetGameObject().Parent())
                    parent->SetActive(rankGate);
            }
            if (bannerButton) bannerButton->GetGameObject().SetActive(rankGate);
            // Right below the lowest closed level; with none, at the top.
            if (lowestUnavailableElement)
                blockedScreenBanner->GetGameObject().SetSiblingIndex(
                    lowestUnavailableElement->GetGameObject().GetSiblingIndex());
        }
        // The marker never goes above a level that is both unlocked and available, even if the
        // player once got further: achieved 9, unlocked 7 and available 8 put it at 7.
        const int best = std::min({StateData::LastUser().MaxLevelAchieved, StateData::GetMaxLevelUnlocked(),
                                   StateData::TowerData().MaxLevelAvailable});
        highestLevelElement = RectOf(GetButton(best));
        SetupProp(highScoreMarker, highestLevelElement, [this](Engine::RectTransform& r) {
            if (highestLevelElement) TrackVerticalPosition(r, *highestLevelElement);
        });
        cashoutLevelElement = RectOf(GetButton(StateData::CharityData.MinCashoutLevel));
        // When both markers would stand at the same level only the high score is shown. The
        // cash-out marker is then hidden and its mapper removed below, and it is registered again
        // once the levels differ.
        if (cashoutLevelElement != highestLevelElement) {
            SetupProp(cashOutMarker, cashoutLevelElement, [this](Engine::RectTransform& r) {
                if (cashoutLevelElement) TrackVerticalPosition(r, *cashoutLevelElement);
            });
        }
        if (cashOutMarker) {
            const bool show = cashoutLevelElement && cashoutLevelElement != highestLevelElement;
            cashOutMarker->GetGameObject().SetActive(show);
            if (!show)
                mappedProps.erase(std::remove_if(mappedProps.begin(), mappedProps.end(),
                                                 [this](const auto& p) { return p.first == cashOutMarker; }),
                                  mappedProps.end());
        }
    }
    for (auto& [rect, mapper] : mappedProps)
        if (rect && mapper) mapper(*rect);
}

// Takes over only the height: the world position is turned into the space of the marker's parent,
// and the marker keeps its own x and z.
void TowerListController::TrackVerticalPosition(Engine::RectTransform& to,
                                                const Engine::RectTransform& from) {
    const Engine::Vector3 world = from.Position();
    Engine::Vector3 local = to.LocalPosition();
    if (auto* parent = to.GetGameObject().Parent())
        local.y = parent->GetTransform().InverseTransformPoint(world).y;
    else
        local.y = world.y;
    to.SetLocalPosition(local);
}

void TowerListController::MatchHeightToBlockBanner(Engine::RectTransform& element) {
    if (!blockedScreenBanner) return;
    const float scale = rootCanvas ? rootCanvas->ScaleFactor() : 1.0f;
    // The distance from the banner to the top of the screen in pixels, turned into canvas units,
    // less the top bar. On a screen 1920 high, with the banner at 1000, a scale of 2 and a bar of
    // 100, that is 920 / 2 - 100 = 360. A banner too close to the top gives 0, not a negative
    // height.
    const float height =
        std::max(0.0f, (static_cast<float>(Engine::Screen::Height()) - blockedScreenBanner->Position().y) /
                               (scale > 0 ? scale : 1.0f) -
                           topBarHeight);
    if (element.SizeDelta().y != height) element.SetSizeDelta({element.SizeDelta().x, height});
}

void TowerListController::MatchScaleToZoom(Engine::RectTransform& to) {
    to.SetLocalScale({zoom, zoom, zoom});
}

// Brings the locks in line with an amount, where a negative one stands for the current account.
// With the same amount and unlocked level as last time it returns at once, so it does not scroll
// either.
void TowerListController::Refresh(std::int64_t amount, bool immediate, bool scrollToMaxAvail) {
    if (amount < 0) amount = StateData::LastUser().Account;
    const int unlocked = StateData::GetMaxLevelUnlocked();
    if (amount == cachedAmount && unlocked == cachedUnlocked) return;
    lowestUnavailableElement = nullptr;
    TowerButton* best = nullptr;
    // Lowest level first, so the first closed one found is the lowest.
    for (auto& [level, button] : listButtons) {
        const auto& data = button->Data;
        const bool closed = !data.Available || data.Level > unlocked;
        if (closed && !lowestUnavailableElement) lowestUnavailableElement = RectOf(button);
        if (closed || data.Amount > amount) {
            if (!button->Locked()) button->SetLocked(true, immediate);
        } else if (button->Locked()) {
            button->SetLocked(false, immediate);
            // Among the buttons opened by this call, the highest stake wins, then the higher
            // level. Going from 150 to 500 with stakes 100, 200, 400 and 800 opens 200 and 400,
            // and the list scrolls to 400. If nothing opens, it scrolls to level 1.
            if (!best || data.Amount > best->Data.Amount ||
                (data.Amount == best->Data.Amount && data.Level > best->Data.Level))
                best = button;
        }
    }
    // Dividers copy the lock of their button, so they come after the loop that sets those locks.
    // As in Build, a divider takes over from its button as the lowest closed element.
    for (auto& [divider, button] : dividerMap) {
        if (!button) continue;
        if (divider->Locked() != button->Locked()) divider->SetLocked(button->Locked(), immediate);
        if (RectOf(button) == lowestUnavailableElement)
            lowestUnavailableElement = &divider->GetRectTransform();
    }
    cachedAmount = amount;
    cachedUnlocked = unlocked;
    UpdateMappedProps(true);
    if (scrollToMaxAvail) ScrollToLevel(best ? best->Data.Level : 1, immediate);
}

void TowerListController::CenterOn(TowerButton* focus) {
    if (!focus || !listScrollRect) return;
    listScrollRect->SetVerticalNormalizedPosition(
        UIExtensions::CalculateCenterPosition(*listScrollRect, focus->GetRectTransform()));
}

void TowerListController::ApplyZoom(float value, TowerButton* focus) {
    zoom = value;
    // The order matters: the centre position depends on the content's scale, and the props depend
    // on where the content ends up.
    if (auto* content = Content()) content->SetLocalScale({zoom, zoom, zoom});
    CenterOn(focus);
    UpdateMappedProps(false);
}

// The value is a scale held between minZoom and maxZoom, not a fraction of that range. If it
// equals the current zoom, only the scroll to levelIndex is done.
FutureRef<> TowerListController::ZoomTo(float normalizedZoom, bool immediate, int levelIndex) {
    if (normalizedZoom == zoom) return ScrollToLevel(levelIndex, immediate);
    const float target = std::clamp(normalizedZoom, minZoom, maxZoom);
    if (bannerCanvasGroup) Tasks::Fade(*bannerCanvasGroup, target < maxZoom ? 0.0f : 1.0f, zoomDuration);
    // A selected button stays in the centre whatever levelIndex says; with none selected, a
    // negative index zooms without centring.
    TowerButton* focus = selectedButton ? selectedButton : (levelIndex < 0 ? nullptr : GetButton(levelIndex));
    if (zoomTween.IsAlive()) zoomTween->Kill();
    if (immediate) {
        if (bannerCanvasGroup) bannerCanvasGroup->SetAlpha(target < maxZoom ? 0.0f : 1.0f);
        ApplyZoom(target, focus);
        return Tasks::Immediate();
    }
    Engine::Ref<TowerListController> self(this);
    // The button is held by a reference that can turn null, so the zoom can finish without a focus
    // if the button goes away.
    Engine::Ref<TowerButton> focusRef(focus);
    const float start = zoom;
    zoomTween = Tasks::Tween(self, zoomDuration,
                             [start, target, focusRef](Engine::Ref<TowerListController>& c, float t) {
                                 c->ApplyZoom(start + (target - start) * t, focusRef.Get());
                             })
                    ->SetEase(zoomEase);
    return zoomTween;
}

// A level without a button is no error: nothing moves and the result is already complete.
FutureRef<> TowerListController::ScrollToLevel(int index, bool immediate) {
    TowerButton* button = GetButton(index);
    if (button && !immediate) return ScrollToLevel(*button);
    if (button) {
        CenterOn(button);
        UpdateMappedProps(false);
    }
    return Tasks::Immediate();
}

FutureRef<> TowerListController::ScrollToLevel(TowerButton& levelButton) {
    if (!listScrollRect) return Tasks::Immediate();
    const float target =
        UIExtensions::CalculateCenterPosition(*listScrollRect, levelButton.GetRectTransform());
    auto tween = Tasks::ScrollToV(*listScrollRect, target, scrollDuration);
    tween->SetEase(zoomEase);
    return tween;
}

// Opens the match content inside the tapped button; a tap on the button already open does nothing.
// The content is created at the first tap and reused, and if it can't be created the selection
// stays as it was.
void TowerListController::OnTowerButtonClicked(TowerButton& button) {
    if (&button == selectedButton) return;
    if (!matchContent) {
        matchContent = InstanceOf<MatchInfo>(expandedButtonContentTemplate, &GetGameObject());
        if (!matchContent) return;
    }
    if (auto* sound = Common::SoundManager::Instance.Get()) sound->PlaySingle(expandedButtonSFX);
    // The content is shared, so it has to leave the old button before it is filled and handed to
    // the new one.
    ClearSelectedButton();
    matchContent->SetData(button.Data, false);
    // The selection and the size subscription are set before the content goes in, because a size
    // change raised meanwhile would otherwise be missed or ignored by the handler.
    selectedButton = &button;
    selectedSizeChange = button.OnSizeChanged.Add([this] { OnSelectedButtonSizeChange(); });
    button.SetReplacementContent(matchContent->RectTransform
                                     ? matchContent->RectTransform
                                     : matchContent->GetGameObject().GetTransformAs<Engine::RectTransform>(),
                                 true);
    if (scrollTween.IsAlive()) scrollTween->Cancel(false, true);
    if (!listScrollRect) return;
    const float target = UIExtensions::CalculateCenterPosition(*listScrollRect, button.GetRectTransform());
    scrollTween = Tasks::ScrollToV(*listScrollRect, target, scrollDuration);
    scrollTween->SetEase(zoomEase);
}

// Keeps the selected button centred while it grows or shrinks. The layout is rebuilt first so the
// target comes from the new size.
void TowerListController::OnSelectedButtonSizeChange() {
    if (!selectedButton || !listScrollRect) return;
    if (auto* content = Content()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    const float target =
        UIExtensions::CalculateCenterPosition(*listScrollRect, selectedButton->GetRectTransform());
    // A scroll still running is redirected to the new target; otherwise the list jumps there,
    // following the size step by step.
    if (!scrollTween.IsAlive() || scrollTween.IsCompleted()) {
        listScrollRect->SetVerticalNormalizedPosition(target);
    } else {
        scrollTween->ChangeTargetValue(target, false, true);
    }
}

void TowerListController::ClearSelectedButton() {
    if (!selectedButton) return;
    // The content is taken out while the button is still selected and subscribed, so a size change
    // raised by this call still centres the list; later ones do not.
    selectedButton->SetReplacementContent(nullptr, true);
    selectedSizeChange.Reset();
    selectedButton = nullptr;
    if (matchContent) {
        matchContent->ResetVisuals();
        // Kept for the next selection, outside the list.
        matchContent->GetGameObject().SetParent(&GetGameObject());
        matchContent->GetGameObject().SetActive(false);
    }
}

void TowerListController::SetInputEnabled(bool value) {
    inputEnabled = value;
    if (listScrollRect) listScrollRect->SetVertical(value);
    if (raycaster) raycaster->SetEnabled(value);
    if (listGroup) {
        listGroup->SetInteractable(value);
        listGroup->SetBlocksRaycasts(value);
    }
}

// Refreshing with 0 locks the levels with a stake above 0 and, as it opens none of them, scrolls
// down to level 1. The bottom padding then moves to its deactivated value.
void TowerListController::Deactivate() {
    SetInputEnabled(false);
    Refresh(0, false, true);
    ClearSelectedButton();
    TweenActivation(DeactivatedBottomPadding);
}

FutureRef<> TowerListController::Reactivate() {
    auto tween = TweenActivation(ActivatedBottomPadding);
    Engine::Ref<TowerListController> self(this);
    // Locks and input wait for the padding to arrive. The balance is read only then, so a change
    // during the tween is included, and input comes back after the locks are right.
    tween->Then([self] {
        if (!self) return;
        self->Refresh(-1, false, true);
        self->SetInputEnabled(true);
    });
    return tween;
}

FutureRef<> TowerListController::TweenActivation(float target) {
    if (!listLayout) return Tasks::Immediate();
    Engine::Ref<TowerListController> self(this);
    // Starting from the present padding lets a tween the other way begin where the list is now,
    // without a jump.
    const float start = static_cast<float>(listLayout->Padding().bottom);
    return Tasks::Tween(self, activationDuration,
                        [start, target](Engine::Ref<TowerListController>& c, float t) {
                            if (!c->listLayout) return;
                            auto padding = c->listLayout->Padding();
                            // Padding is a whole number and the fraction is cut off: from 0 to 45,
                            // the value at half way is 22.
                            padding.bottom = static_cast<int>(start + (target - start) * t);
                            c->listLayout->SetPadding(padding);
                            if (auto* content = c->Content())
                                Engine::LayoutRebuilder::MarkLayoutForRebuild(*content);
                        })
        ->SetEase(activationEase);
}

// Zooms out, waits, then zooms back in, with no level to centre on. The controller may go away
// during each wait, so every step checks it again.
void TowerListController::TestZoom() {
    Engine::Ref<TowerListController> self(this);
    ZoomTo(minZoom, false, -1)->Then([self] {
        if (!self) return;
        Tasks::Wait(2)->Then([self] {
            if (self) self->ZoomTo(self->maxZoom, false, -1);
        });
    });
}

}  // namespace Quorvel::Shell::Tower
