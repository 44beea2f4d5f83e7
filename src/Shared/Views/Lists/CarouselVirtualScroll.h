#pragma once
// CarouselVirtualScroll: a recycling list laid out as a horizontal carousel
// of equal items, one centred page at a time, with a row of dot buttons
// that shows and selects the current page.
//
// With w the list's own width, s the item step (width + Spacing) and
// half = (w - s) / 2, one page window is
//     W = s + half * (1 - endWindowOverlapPercent) + half * (1 - beginWindowOverlapPercent)
// wide: with both fractions 0 a page is the whole width and item i sits at
// W * i + half; with both 1 neighbouring items touch. The content is w per
// item long, and the current page is the window nearest the content's
// position.
//
// Goto(i) moves the content to page i over scrollTime seconds; a Goto while
// one runs (a dot pressed during a page change) is ignored.

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "src/Shared/Sequencing/EaseType.h"
#include "src/Shared/Views/Lists/PaginatedScrollRect.h"
#include "src/Shared/Views/Lists/VirtualScroll.h"

namespace Quorvel::Common::Views {

class CarouselVirtualScroll : public VirtualScroll {
public:
    Engine::Ref<Engine::GameObject> buttonContainer;
    // A dot: a button whose target graphic takes the dot colours.
    Engine::Ref<Engine::Button> dotTemplate;
    Engine::Color selectedColor = Engine::Color::FromRgba32(255, 255, 255, 255);
    Engine::Color nonselectedColor = Engine::Color::FromRgba32(128, 128, 128, 255);
    float scrollTime = 1;
    Utils::EaseType scrollEaseType = Utils::EaseType::Linear;
    float endWindowOverlapPercent = 0;
    float beginWindowOverlapPercent = 0;

    int GetCurrentIndex() const;
    float GetStartOfWindowAtIndex(int i) const { return WindowWidth() * static_cast<float>(i); }
    void Goto(int index);
    bool IsBusy() const { return isBusy; }
    int ActiveIndex() const { return activeIndex; }
    const std::vector<Engine::Ref<Engine::Button>>& Buttons() const { return buttons; }

    void FullRebuild() override;

protected:
    void OnCreated() override;
    void Start() override;
    void Init() override;
    void Destroyed() override;
    void OnScrollChanged(Engine::Vector2 position) override;
    void SetContentSize() override;

private:
    float OwnWidth() const;
    float Half() const;
    float WindowWidth() const;
    Range CarouselRange() const;
    Engine::Vector2 CarouselPosition(int index) const;
    void SetSelectedDot();
    void InstantiateButtons();
    void InstantiateButton(int index);
    void Colour(Engine::Button& dot, Engine::Color color);

    Engine::Ref<PaginatedScrollRect> paginatedScrollRect;
    int activeIndex = -1;
    std::vector<Engine::Ref<Engine::Button>> buttons;
    std::vector<Engine::Subscription> buttonClicks;
    Engine::Subscription scrollChanged;
    Engine::Subscription rebuildRefresh;
    Sequencing::FutureRef<> move;
    bool isBusy = false;
};

}  // namespace Quorvel::Common::Views
