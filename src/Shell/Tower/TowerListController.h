#pragma once
// TowerListController: the tower's ladder. One TowerButton per level (the
// highest at the top) and a divider between stages are built once, when the
// controller is created; Refresh(balance) only re-locks them: a level is
// open when it is available on the server, not above the player's unlocked
// level and its stake is covered. The banner sits right below the lowest
// level that is unavailable or above the unlocked level (at the top of the
// list when there is none) with an overlay that covers the list from there
// up to the top bar; markers follow the best level and the cash-out level.
//
// A click on an open button selects it: the match content (MatchInfo) takes
// the place of its text, the button grows and the list scrolls it to the
// middle. ZoomTo scales the whole list (the post-game replay), Deactivate
// locks every staked level and slides the list down, Reactivate undoes that.
//
// A divider mirrors the lock of the button its lookup names; a lookup that
// names no built button leaves the divider unlocked.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"
#include "src/Shared/Sequencing/EaseType.h"
#include "src/Shared/Sequencing/Future.h"
#include "src/Shared/Sequencing/PropertyTween.h"

namespace Engine {
class Canvas;
class CanvasGroup;
class GameObject;
class GraphicRaycaster;
class RectTransform;
class ScrollRect;
class Text;
class VerticalLayoutGroup;
}  // namespace Engine

namespace Quorvel::Common::Components {
class GraphicButton;
}
namespace Quorvel::Common::Views {
class DialogManager;
class ScreenManager;
}  // namespace Quorvel::Common::Views

namespace Quorvel::Shell::Tower {

class LockableGraphic;
class MatchInfo;
class TowerButton;

class TowerListController : public Common::Components::QuorvelComponent {
public:
    static constexpr const char* CASH_OUT_TEXT = "CASH OUT";
    static constexpr const char* BEST_TEXT = "BEST";
    static constexpr const char* RANK_BANNER_TEXT = "ACCESS HIGHER LEVELS AT PLAYER RANK";
    static constexpr const char* LOCKED_BANNER_TEXT =
        "HIGHER LEVELS LOCKED! WE'LL OPEN THEM UP AS OUR AUDIENCE GROWS";

    struct TowerProps {
        TowerListController* Owner = nullptr;
        float StartingValue = 0;
        float TargetValue = 0;
        TowerButton* FocusButton = nullptr;
    };
    using Mapper = std::function<void(Engine::RectTransform&)>;

    // ---- tuning
    float zoomDuration = 0.6f, scrollDuration = 0.5f, activationDuration = 0.5f;
    Common::Utils::EaseType zoomEase = Common::Utils::EaseType::CircEaseInOut;
    Common::Utils::EaseType activationEase = Common::Utils::EaseType::CircEaseInOut;
    Common::Utils::EaseType scrollEase = Common::Utils::EaseType::CircEaseInOut;
    float minZoom = 0.5f, maxZoom = 1;
    float ActivatedBottomPadding = 200, DeactivatedBottomPadding = 380;
    float topBarHeight = 150;

    // ---- scene references
    Engine::RectTransform* blockScreen = nullptr;
    Engine::RectTransform* blockedScreenBanner = nullptr;
    Engine::CanvasGroup* bannerCanvasGroup = nullptr;
    Engine::RectTransform* cashOutMarker = nullptr;
    Engine::RectTransform* highScoreMarker = nullptr;
    Engine::Text* blockScreenLabelField = nullptr;
    Engine::Text* blockScreenRankField = nullptr;
    Engine::Text* cashOutField = nullptr;
    Engine::Text* highScoreField = nullptr;
    std::string buttonTemplate;
    std::string expandedButtonContentTemplate;
    std::optional<std::string> expandedButtonSFX;
    std::string levelDividerTemplate;
    Engine::ScrollRect* listScrollRect = nullptr;
    Engine::Canvas* rootCanvas = nullptr;
    Engine::GraphicRaycaster* raycaster = nullptr;
    Common::Components::GraphicButton* bannerButton = nullptr;
    // Switches the list's touches with its input (beside the raycaster).
    Engine::CanvasGroup* listGroup = nullptr;

    // ---- state (read by tests and the guide)
    float Zoom() const { return zoom; }
    TowerButton* SelectedButton() const { return selectedButton; }
    MatchInfo* MatchContent() const { return matchContent; }
    Engine::RectTransform* LowestUnavailableElement() const { return lowestUnavailableElement; }
    Engine::RectTransform* HighestLevelElement() const { return highestLevelElement; }
    Engine::RectTransform* CashoutLevelElement() const { return cashoutLevelElement; }
    std::int64_t CachedAmount() const { return cachedAmount; }
    const std::map<LockableGraphic*, TowerButton*>& Dividers() const { return dividerMap; }
    const std::map<int, TowerButton*>& Buttons() const { return listButtons; }
    bool InputEnabled() const { return inputEnabled; }
    Engine::RectTransform* Content() const;

    void Refresh(std::int64_t amount, bool immediate, bool scrollToMaxAvail);
    Common::Sequencing::FutureRef<> ZoomTo(float normalizedZoom, bool immediate, int levelIndex);
    Common::Sequencing::FutureRef<> ScrollToLevel(int index, bool immediate);
    Common::Sequencing::FutureRef<> ScrollToLevel(TowerButton& levelButton);
    TowerButton* GetButton(int level) const;
    void ClearSelectedButton();
    void SetInputEnabled(bool value);
    void Deactivate();
    Common::Sequencing::FutureRef<> Reactivate();
    void TestZoom();

    void MatchHeightToBlockBanner(Engine::RectTransform& element);
    void MatchScaleToZoom(Engine::RectTransform& to);
    static void TrackVerticalPosition(Engine::RectTransform& to, const Engine::RectTransform& from);

protected:
    void Awake() override;
    void OnStart() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    void Build();
    void SetupProp(Engine::RectTransform* rect, Engine::RectTransform* required, Mapper mapper);
    void UpdateMappedProps(bool reassignRefs);
    void OnTowerButtonClicked(TowerButton& button);
    void OnSelectedButtonSizeChange();
    void CenterOn(TowerButton* focus);
    void ApplyZoom(float value, TowerButton* focus);
    Common::Sequencing::FutureRef<> TweenActivation(float target);
    Engine::RectTransform* RectOf(TowerButton* button) const;

    float zoom = 1;
    TowerButton* selectedButton = nullptr;
    std::map<int, TowerButton*> listButtons;
    std::map<LockableGraphic*, TowerButton*> dividerMap;
    std::vector<Engine::Subscription> buttonClicks;
    Engine::Subscription selectedSizeChange, scrolled, bannerClick;
    Common::Sequencing::FutureRef<Common::Sequencing::PropertyTween<Engine::Ref<Engine::ScrollRect>, float>>
        scrollTween;
    Common::Sequencing::FutureRef<> zoomTween;
    MatchInfo* matchContent = nullptr;
    Engine::RectTransform* lowestUnavailableElement = nullptr;
    Engine::RectTransform* highestLevelElement = nullptr;
    Engine::RectTransform* cashoutLevelElement = nullptr;
    std::int64_t cachedAmount = -1;
    // The unlocked level the ladder was laid out for: a refresh for the same
    // amount still re-locks when it changed.
    int cachedUnlocked = -1;
    std::vector<std::pair<Engine::RectTransform*, Mapper>> mappedProps;
    std::shared_ptr<Common::Views::DialogManager> dialogManager;
    std::shared_ptr<Common::Views::ScreenManager> screenManager;
    Engine::VerticalLayoutGroup* listLayout = nullptr;
    bool inputEnabled = true;
};

}  // namespace Quorvel::Shell::Tower
