/*
 * Lays out a horizontal virtual scroll as pages, one item each, and keeps a row of dots in step
 * with the current page. Init gives the base scroll the carousel's own range and position
 * functions, whose geometry comes from ItemSize, the view's width and the two overlap shares.
 * Scrolling and rebuilding both update the selected dot, while Start and dot clicks move the
 * content through Goto. isBusy lets one such move run at a time.
 */
#include "src/Shared/Views/Lists/CarouselVirtualScroll.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/Services/TemplateAsset.h"

namespace Quorvel::Common::Views {

void CarouselVirtualScroll::OnCreated() {
    VirtualScroll::OnCreated();
    if (ScrollRect) paginatedScrollRect = dynamic_cast<PaginatedScrollRect*>(ScrollRect.Get());
}

void CarouselVirtualScroll::Start() {
    // Tries the cast again for a scroll rect that was assigned after OnCreated. A plain scroll
    // rect leaves the pointer null and the page refresh is skipped.
    if (!paginatedScrollRect && ScrollRect)
        paginatedScrollRect = dynamic_cast<PaginatedScrollRect*>(ScrollRect.Get());
    InstantiateButtons();
    Goto(0);
    if (paginatedScrollRect) {
        Engine::Ref<PaginatedScrollRect> pages = paginatedScrollRect;
        rebuildRefresh = OnRebuildChanged().Add([pages] {
            if (pages) pages->Refresh();
        });
    }
}

void CarouselVirtualScroll::Init() {
    if (ScrollRect)
        scrollChanged = ScrollRect->OnValueChanged().Add([this](Engine::Vector2 p) { OnScrollChanged(p); });
    Axis = ScrollAxis::Horizontal;
    CalculateVisibleRange = [this] { return CarouselRange(); };
    CalculateItemPosition = [this](int index) { return CarouselPosition(index); };
    SetRectProps = [this](Engine::RectTransform& rect) { HorizontalRectProps(rect); };
}

void CarouselVirtualScroll::Destroyed() {
    // The killed move may not reach its end handler, so isBusy is cleared here by hand. The click
    // and scroll handlers capture this object and have to go with it.
    if (auto* running = move.Live()) running->Kill();
    isBusy = false;
    buttonClicks.clear();
    for (auto& dot : buttons)
        if (dot) dot->OnClick().Clear();
    rebuildRefresh.Reset();
    scrollChanged.Reset();
}

float CarouselVirtualScroll::OwnWidth() const {
    auto* rect = GetGameObject().GetTransformAs<Engine::RectTransform>();
    return rect ? rect->Size().x : 0;
}

// The space on each side of a centred item: a view 1000 wide with items of 600 gives 200.
float CarouselVirtualScroll::Half() const {
    return (OwnWidth() - static_cast<float>(ItemSize)) / 2;
}

// The distance from one page to the next. With a width of 1000, items of 600 and both overlaps at
// 0.5 it is 600 + 100 + 100 = 800; with no overlap it is the full 1000.
float CarouselVirtualScroll::WindowWidth() const {
    return static_cast<float>(ItemSize) + Half() * (1 - endWindowOverlapPercent) +
           Half() * (1 - beginWindowOverlapPercent);
}

int CarouselVirtualScroll::GetCurrentIndex() const {
    auto* content = Content();
    const float w = WindowWidth();
    // Without content or a positive width there is no page, and the division below would have no
    // meaning.
    if (!content || w <= 0) return -1;
    // Nearest integer, halves to even.
    return static_cast<int>(std::nearbyint(-content->AnchoredPosition().x / w));
}

VirtualScroll::Range CarouselVirtualScroll::CarouselRange() const {
    const int c = GetCurrentIndex();
    // The current page and its neighbours: page 3 gives {2, 4}. Page 0 has no earlier neighbour,
    // so its range starts at 0.
    return {c == 0 ? 0 : c - 1, c + 1};
}

Engine::Vector2 CarouselVirtualScroll::CarouselPosition(int index) const {
    // With the numbers above, item 1 lies at 800 + 100 = 900. The lower limit of 0 matters when
    // the item is wider than the view and Half turns negative.
    const float x =
        std::max(0.0f, WindowWidth() * static_cast<float>(index) + Half() * (1 - beginWindowOverlapPercent));
    // Uneven padding shifts the item by half the difference: 20 above and 0 below gives y = -10.
    return {x, -static_cast<float>(Padding.top - Padding.bottom) / 2};
}

void CarouselVirtualScroll::SetContentSize() {
    if (auto* content = Content())
        content->SetSizeWithCurrentAnchors(Engine::RectAxis::Horizontal,
                                           OwnWidth() * static_cast<float>(CachedCount));
}

void CarouselVirtualScroll::OnScrollChanged(Engine::Vector2 position) {
    VirtualScroll::OnScrollChanged(position);
    SetSelectedDot();
}

void CarouselVirtualScroll::FullRebuild() {
    VirtualScroll::FullRebuild();
    if (static_cast<int>(buttons.size()) < CachedCount) {
        InstantiateButtons();
    } else {
        // Surplus dots go from the end, so the remaining ones keep the index their click handlers
        // captured.
        while (static_cast<int>(buttons.size()) > CachedCount) {
            if (auto& dot = buttons.back()) {
                dot->OnClick().Clear();
                Engine::GameObject::Destroy(&dot->GetGameObject());
            }
            buttons.pop_back();
            if (buttonClicks.size() > buttons.size()) buttonClicks.pop_back();
        }
        // Forgets a selection whose dot was removed, so the next update does not treat that index
        // as already coloured.
        if (activeIndex >= static_cast<int>(buttons.size())) activeIndex = -1;
    }
    SetSelectedDot();
}

void CarouselVirtualScroll::SetSelectedDot() {
    const int c = GetCurrentIndex();
    // Scroll events arrive far more often than page changes, so the same page returns early, as
    // does a page without a dot.
    if (c < 0 || c == activeIndex || c >= static_cast<int>(buttons.size())) return;
    if (activeIndex >= 0 && activeIndex < static_cast<int>(buttons.size()) &&
        buttons[static_cast<std::size_t>(activeIndex)])
        Colour(*buttons[static_cast<std::size_t>(activeIndex)], nonselectedColor);
    if (buttons[static_cast<std::size_t>(c)]) Colour(*buttons[static_cast<std::size_t>(c)], selectedColor);
    activeIndex = c;
}

void CarouselVirtualScroll::InstantiateButtons() {
    // Starts at the present number of dots, so repeated calls add just the missing ones: with 3
    // dots and 5 items it makes 3 and 4.
    for (int index = static_cast<int>(buttons.size()); index < CachedCount; ++index) InstantiateButton(index);
    if (buttonContainer)
        if (auto* rect = buttonContainer->GetTransformAs<Engine::RectTransform>())
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void CarouselVirtualScroll::InstantiateButton(int index) {
    // Dots are optional: without a template or container the carousel still scrolls.
    if (!dotTemplate || !buttonContainer) return;
    auto* go = Services::TemplateAsset::Instantiate(dotTemplate->GetGameObject(), buttonContainer.Get());
    auto* dot = go ? go->GetComponent<Engine::Button>() : nullptr;
    if (!dot) return;
    buttonClicks.push_back(dot->OnClick().Add([this, index] { Goto(index); }));
    Colour(*dot, nonselectedColor);
    buttons.emplace_back(dot);
}

void CarouselVirtualScroll::Colour(Engine::Button& dot, Engine::Color color) {
    if (auto* graphic = dot.TargetGraphic()) graphic->SetColor(color);
}

void CarouselVirtualScroll::Goto(int index) {
    // A request made during a move is dropped, not queued.
    if (isBusy) return;
    auto* content = Content();
    if (!content) return;
    // Set after the content check, since an early return has no tween to clear the flag again.
    isBusy = true;
    const float s = static_cast<float>(ItemSize);
    // The second term takes Half off the item's position: item 1 at 900 gives 900 - 200 = 700.
    // Item 0 at 100 would give -100 and pull the content past its start, so it uses 0.
    const float target = index == 0 ? 0 : CarouselPosition(index).x + (s - OwnWidth()) / 2;
    Engine::Ref<Engine::RectTransform> moved(content);
    const Engine::Vector2 start = content->AnchoredPosition();
    Engine::Ref<CarouselVirtualScroll> self(this);
    auto tween = Sequencing::Tasks::Tween<Engine::Ref<Engine::RectTransform>>(
        moved, scrollTime, [start, target](Engine::Ref<Engine::RectTransform>& rect, float p) {
            if (!rect) return;
            const Engine::Vector2 now = rect->AnchoredPosition();
            // Runs from the x captured at the start to -target, while y is read afresh so that a
            // vertical change made during the move is kept.
            rect->SetAnchoredPosition({start.x + (-target - start.x) * p, now.y});
        });
    tween->SetEase(scrollEaseType);
    // The end handler holds a checked reference because the tween can finish after the carousel is
    // gone.
    tween->Then([self] {
        if (self) self->isBusy = false;
    });
    move = tween;
}

}  // namespace Quorvel::Common::Views
