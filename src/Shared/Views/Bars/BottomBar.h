#pragma once
// BottomBar: the shell's tab bar along the bottom of the screen. One button
// per tab screen, the tab of the screen on show highlighted (non-interactive,
// in activeColor), and count badges: match-ups (challenges in play that wait
// for the player, outside special events), events (the same inside special
// events, plus finished ad hoc events whose prize waits to be claimed), and
// goals (unclaimed-goal client notifications, or set by the progress
// tracker through IBarButtonBadges).
//
// A tap asks the BottomBarService to show the screen; the screen manager
// does the showing and the bar follows the same service event to move its
// highlight. Build it with Init once its fields are set.

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"
#include "src/Shared/Sequencing/Future.h"
#include "src/Shared/Services/IProgressTrackerService.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Bars/BarButton.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Views::Bars {

// One tab: its label, its icon and the key of the screen it opens.
struct BottomBarItem {
    std::string Label;
    std::shared_ptr<Engine::Sprite> Icon;
    std::string Key;
};

class BottomBar : public Components::QuorvelComponent, public IBottomBar, public Services::IBarButtonBadges {
public:
    static constexpr float BAR_HEIGHT_INVISIBLE = 0;

    Engine::Color activeColor = Engine::Color::FromRgba32(0, 255, 0, 255);
    Engine::Color defaultColor = Engine::Color::FromRgba32(26, 139, 255, 255);
    float disabledAlpha = 0.3f;
    float transitionDuration = 0.3f;
    Engine::Ref<Engine::RectTransform> buttonsContainer;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    std::vector<BottomBarItem> items;

    // The creation step: one button per item under the container, then a
    // badge refresh. Runs once.
    void Init();

    // Refreshes the match-ups and events badges; returns at once.
    void UpdateActionItems() override;
    // Moves the highlight to `key`; the state is not used.
    void OnBottomBarClick(const std::string& key, const std::any& state);
    Sequencing::FutureRef<> SetInputEnabled(bool value, bool immediate, bool setAlpha);
    void SetBarInputEnabled(bool value) override { SetInputEnabled(value, true, false); }
    void OnTopScreenChanged(const std::string& screenName) override;
    Sequencing::FutureRef<> SetButtonBarVisible(bool value, bool immediate);
    BarButton* GetBarButton(const std::string& buttonKey) const;
    Services::INotificationBadge* GetBarButtonBadge(const std::string& screenKey) override;

    const std::optional<std::string>& ActiveButton() const { return activeButton; }
    float VisibleHeight() const { return visibleHeight; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnButtonPressed(std::size_t index);
    Engine::Task<void> RefreshBadges();

    Utils::Logger logger{std::string("Quorvel.Shell.Components.BottomBar")};
    std::map<std::string, Engine::Ref<BarButton>> buttons;
    std::vector<Engine::Subscription> clicks;
    std::optional<std::string> activeButton;
    float visibleHeight = 0;
    bool built = false;
    Engine::Subscription serviceClick;
    Engine::Subscription sessionsUpdated;
};

}  // namespace Quorvel::Common::Views::Bars
