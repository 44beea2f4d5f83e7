/*
 * Turns bar items into buttons and keeps their highlight and counts current. Init fills the
 * buttons map, which the highlight and badge methods look up by screen key, so a key received
 * before Init highlights nothing. Badge counts are worked out anew after Init, after each change
 * of tab and whenever the user's sessions are updated. The show, hide and input methods return a
 * future that the caller can wait on, whether or not there is an animation to run.
 */
#include "src/Shared/Views/Bars/BottomBar.h"

#include "engine/ui/LayoutRebuilder.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BottomBarScreens.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Bars/SpecialEventsReader.h"

namespace Quorvel::Common::Views::Bars {

using Networking::NWUser;
using Sequencing::Tasks;
using Services::BottomBarScreens;
using Services::ServiceLocator;

void BottomBar::Init() {
    // Without a container `built` stays false, so Init can be called again once one is set. A
    // second full run would add the buttons twice.
    if (built || !buttonsContainer) return;
    built = true;
    // Taken while the row still has its full height; SetButtonBarVisible(true) returns to this
    // value after a collapse to 0.
    visibleHeight = buttonsContainer->SizeDelta().y;
    Engine::Ref<BottomBar> self(this);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const BottomBarItem& item = items[i];
        BarButton* button = BarButton::Create(item.Key + "Button", &buttonsContainer->GetGameObject());
        button->SetLabel(item.Label);
        button->SetIcon(item.Icon);
        // The handler keeps the index, not the item, so the order of `items` must not change after
        // Init.
        clicks.push_back(button->OnClick().Add([self, i] {
            if (self) self->OnButtonPressed(i);
        }));
        button->SetInteractive(true);
        button->SetColor(defaultColor);
        buttons[item.Key] = button;
        // The goals tab uses the ARCADE key. Giving its badge a type makes it follow the
        // notification service, while RefreshBadges sets the match-ups and events badges itself.
        if (item.Key == BottomBarScreens::ARCADE && button->Badge()) {
            button->Badge()->NotificationType = Networking::ClientNotificationType::UnclaimedGoal;
        }
    }
    UpdateActionItems();
}

void BottomBar::OnStart() {
    auto service = ServiceLocator::Get<Services::BottomBarService>();
    Engine::Ref<BottomBar> self(this);
    if (service) {
        serviceClick = service->OnBottomBarClick.Add([self](const std::string& key, const std::any& state) {
            if (self) self->OnBottomBarClick(key, state);
        });
        // A screen may already be active before this subscription exists, so its highlight is set
        // here by a direct call.
        if (const auto& active = service->ActiveScreenName()) OnBottomBarClick(*active, {});
    }
    sessionsUpdated = StateData::OnUserSessionsUpdated().Add([self] {
        if (self) self->UpdateActionItems();
    });
}

void BottomBar::OnDestroy() {
    clicks.clear();
    sessionsUpdated.Reset();
    serviceClick.Reset();
}

void BottomBar::OnButtonPressed(std::size_t index) {
    if (index >= items.size()) return;
    if (auto service = ServiceLocator::Get<Services::BottomBarService>())
        service->ShowScreen(items[index].Key);
}

void BottomBar::OnBottomBarClick(const std::string& key, const std::any&) {
    // A repeated key changes nothing and also skips the badge refresh.
    if (activeButton && *activeButton == key) return;
    if (activeButton) {
        if (BarButton* previous = GetBarButton(*activeButton)) {
            previous->SetInteractive(true);
            previous->SetColor(defaultColor);
        }
    }
    // A key without a button highlights nothing.
    if (BarButton* next = GetBarButton(key)) {
        next->SetInteractive(false);
        next->SetColor(activeColor);
    }
    // Stored even when the key has no button, so a later event for the old tab counts as a change
    // and highlights it again.
    activeButton = key;
    UpdateActionItems();
}

void BottomBar::OnTopScreenChanged(const std::string& screenName) {
    // The highlighted tab stays highlighted under a screen opened from it
    // (a tournament over the events list), and a tap on it leads back to
    // its own screen.
    if (!activeButton) return;
    // With the events tab active and a tournament on top the names differ, so the tab takes taps;
    // once the events screen is on top again they match and it is locked. Only the interactive
    // state changes here, not the colour.
    if (BarButton* button = GetBarButton(*activeButton)) button->SetInteractive(screenName != *activeButton);
}

Sequencing::FutureRef<> BottomBar::SetInputEnabled(bool value, bool immediate, bool setAlpha) {
    if (!canvasGroup) return Tasks::Immediate();
    // Input switches at once even when the alpha fades, so a bar being disabled takes no taps
    // during the fade.
    canvasGroup->SetInteractable(value);
    canvasGroup->SetBlocksRaycasts(value);
    if (setAlpha) {
        const float target = value ? 1.0f : disabledAlpha;
        if (immediate) {
            canvasGroup->SetAlpha(target);
        } else {
            return Tasks::Fade(*canvasGroup, target, transitionDuration);
        }
    }
    return Tasks::Immediate();
}

Sequencing::FutureRef<> BottomBar::SetButtonBarVisible(bool value, bool immediate) {
    if (!buttonsContainer) return Tasks::Immediate();
    Engine::RectTransform& row = *buttonsContainer;
    // Only the height changes: the width is carried over from the row's current size.
    const Engine::Vector2 target{row.SizeDelta().x, value ? visibleHeight : BAR_HEIGHT_INVISIBLE};
    if (immediate) {
        row.SetSizeDelta(target);
        Engine::LayoutRebuilder::MarkLayoutForRebuild(row);
        // Completes at its first step: a task completed here would already
        // be back in the pool when the caller looks at it.
        return Tasks::Immediate();
    }
    auto resize = Tasks::Resize(row, target, transitionDuration);
    Engine::Ref<Engine::RectTransform> rowRef(&row);
    // The layout is marked on each tick so the buttons follow the changing height. The row is
    // checked first, as it may be destroyed while the resize still runs.
    resize->OnTick([rowRef] {
        if (rowRef) Engine::LayoutRebuilder::MarkLayoutForRebuild(*rowRef);
    });
    return resize;
}

BarButton* BottomBar::GetBarButton(const std::string& buttonKey) const {
    auto found = buttons.find(buttonKey);
    return found == buttons.end() ? nullptr : found->second.Get();
}

Services::INotificationBadge* BottomBar::GetBarButtonBadge(const std::string& screenKey) {
    BarButton* button = GetBarButton(screenKey);
    return button ? button->Badge() : nullptr;
}

void BottomBar::UpdateActionItems() {
    // Starts a refresh without waiting for it, so callers carry on before the event data has
    // arrived.
    Engine::Spawn(RefreshBadges(), *this);
}

Engine::Task<void> BottomBar::RefreshBadges() {
    const NWUser user = StateData::LastUser();
    // With no user name there is nobody to count for, and the badges keep what they show.
    if (!user.Username || user.Username->empty()) co_return;
    int inPlayOutsideEvents = 0;
    int inPlayInsideEvents = 0;
    for (const auto& session : user.Sessions) {
        if (!session.ActionRequired || session.Status != Networking::PLAYER_STATUS::playing ||
            session.Type != Networking::UserPlaySessionType::challenge)
            continue;
        const auto& eventId = session.SpecialEventData.Id;
        if (eventId && !eventId->empty()) {
            ++inPlayInsideEvents;
        } else {
            ++inPlayOutsideEvents;
        }
    }
    int prizesToClaim = 0;
    std::optional<std::string> failure;
    try {
        // The temporary reader pointer lives until the end of this full expression, so the reader
        // stays alive across the wait.
        auto events = co_await ISpecialEventsReader::Resolve()->GetCurrentAndLastSpecialEvents();
        for (const auto& e : events) {
            if (e.Type == Networking::SpecialEventType::Adhoc &&
                (e.UserStatus == Networking::UserSpecialEventStatus::Won ||
                 e.UserStatus == Networking::UserSpecialEventStatus::RunnerUp))
                ++prizesToClaim;
        }
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation ends the refresh here without a warning or a badge change; other standard
        // exceptions only cost the prize count.
        throw;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (failure) {
        logger.Warn("{0}", "Could not get Special Event Data: " + *failure);
        // Drops a partial count if the failure came in mid-loop. With one session outside events,
        // two inside and one prize won, the badges show 1 and 3; after a failed fetch they show 1
        // and 2.
        prizesToClaim = 0;
    }
    if (auto* badge = GetBarButtonBadge(std::string(BottomBarScreens::CHALLENGES)))
        badge->Set(inPlayOutsideEvents);
    if (auto* badge = GetBarButtonBadge(std::string(BottomBarScreens::EVENTS)))
        badge->Set(prizesToClaim + inPlayInsideEvents);
}

}  // namespace Quorvel::Common::Views::Bars
