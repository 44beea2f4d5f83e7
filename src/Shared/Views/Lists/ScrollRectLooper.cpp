/*
 * Makes a fixed set of items wrap around by moving whichever end item has left the loop's range.
 * SetItems adopts the items and on first use runs Init, which hooks the scroll event and picks the
 * axis. The first scroll with enough items calls DisableLayout, which must measure the spacing
 * while the layout's placement still stands. From then on OnScroll moves end items and
 * KeepContentNearOrigin undoes accumulated drift. Sibling order has to match position order,
 * because the ends are looked up as child 0 and child numItems - 1.
 */
#include "src/Shared/Views/Lists/ScrollRectLooper.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace Quorvel::Common::Views {

void ScrollRectLooper::Awake() {
    if (!useExistingItems || !ScrollRect || !ScrollRect->Content()) return;
    std::vector<Engine::RectTransform*> existing;
    for (auto& child : ScrollRect->Content()->GetGameObject().Children())
        if (auto* rect = child->GetTransformAs<Engine::RectTransform>()) existing.push_back(rect);
    SetItems(existing);
}

void ScrollRectLooper::Init() {
    initialized = true;
    if (!ScrollRect) return;
    scrollSubscription = ScrollRect->OnValueChanged().Add([this](Engine::Vector2 p) { OnScroll(p); });
    // Clamped or elastic movement would hold the content at its bounds, and it could never travel
    // on past them.
    ScrollRect->SetMovementType(Engine::MovementType::Unrestricted);
    if (auto* content = ScrollRect->Content()) {
        layoutGroup = content->GetGameObject().GetComponent<Engine::LayoutGroup>();
        sizeFitter = content->GetGameObject().GetComponent<Engine::ContentSizeFitter>();
    }
    // An area with both axes enabled becomes horizontal.
    if (ScrollRect->Horizontal()) {
        ScrollRect->SetVertical(false);
        axis = LoopAxis::Horizontal;
    } else {
        ScrollRect->SetHorizontal(false);
        axis = LoopAxis::Vertical;
    }
}

void ScrollRectLooper::SetItems(const std::vector<Engine::RectTransform*>& replacementItems) {
    if (!initialized) Init();
    // A list that is too short leaves the previous items in place. Null entries count towards this
    // size but are skipped below, so numItems can still end up under two; OnScroll checks for
    // that.
    if (replacementItems.size() < 2) return;
    for (auto& item : items) {
        // The content's existing children may be handed in again.
        bool kept = false;
        for (auto* r : replacementItems) kept |= item.Get() == r;
        if (item && !kept) Engine::GameObject::Destroy(&item->GetGameObject());
    }
    items.clear();
    // The layout has to run again to place the new items. Clearing the flag makes the next scroll
    // measure them afresh.
    if (layoutDisabled) {
        if (layoutGroup) layoutGroup->SetEnabled(true);
        if (sizeFitter) sizeFitter->SetEnabled(true);
        layoutDisabled = false;
    }
    auto* content = ScrollRect ? ScrollRect->Content() : nullptr;
    for (auto* item : replacementItems) {
        if (!item) continue;
        if (content) item->SetParent(content, false);
        items.emplace_back(item);
    }
    numItems = static_cast<int>(items.size());
}

void ScrollRectLooper::DisableLayout() {
    // The distance between the first two items stands for every gap, so items must be evenly
    // spaced. Five items 120 apart give offset 120, contentSize 120 * 5 * 0.5 = 300 and a loop of
    // 600.
    offset = std::fabs(Along(items[1]->AnchoredPosition()) - Along(items[0]->AnchoredPosition()));
    contentSize = offset * static_cast<float>(numItems) * 0.5f;
    contentOrigin = Along(ScrollRect->Content()->AnchoredPosition());
    if (layoutGroup) layoutGroup->SetEnabled(false);
    if (sizeFitter) sizeFitter->SetEnabled(false);
    layoutDisabled = true;
}

void ScrollRectLooper::OnScroll(Engine::Vector2) {
    // Fewer than two items have no item distance: nothing loops.
    if (numItems < 2 || !ScrollRect || !ScrollRect->Content()) return;
    if (!layoutDisabled) DisableLayout();
    auto& content = ScrollRect->Content()->GetGameObject();
    if (content.ChildCount() < numItems) return;
    auto* first = content.GetChild(0)->GetTransformAs<Engine::RectTransform>();
    auto* last = content.GetChild(numItems - 1)->GetTransformAs<Engine::RectTransform>();
    auto& own = ScrollRect->ViewRect();
    auto local = [&](Engine::RectTransform* r) {
        // Positions are compared in the view's space, since an item's anchored position does not
        // change when the content scrolls.
        Engine::Vector3 w = r->Position();
        return own.WorldToLocal({w.x, w.y});
    };
    const float loop = offset * static_cast<float>(numItems);
    // With contentSize 300 and layoutBuffer 100, the last item wraps once it passes 400 and the
    // first once it falls below -300. Of five items at 0 to 480, the last moves from 480 to 480 -
    // 600 = -120, exactly one step before the first.
    if (Along(local(last)) > contentSize + layoutBuffer) {
        Engine::Vector2 p = last->AnchoredPosition();
        (axis == LoopAxis::Horizontal ? p.x : p.y) -= loop;
        last->SetAnchoredPosition(p);
        // Without the matching sibling move, the next scroll would pick the wrong items as first
        // and last.
        last->SetAsFirstSibling();
    } else if (Along(local(first)) < -contentSize) {
        Engine::Vector2 p = first->AnchoredPosition();
        (axis == LoopAxis::Horizontal ? p.x : p.y) += loop;
        first->SetAnchoredPosition(p);
        first->SetAsLastSibling();
    }
    KeepContentNearOrigin(loop);
}

void ScrollRectLooper::KeepContentNearOrigin(float loop) {
    // A drag places the content relative to where the drag began: moving it
    // under the drag would make it jump. The next scroll after the drag
    // brings it back.
    if (loop <= 0 || ScrollRect->IsDragging()) return;
    auto* content = ScrollRect->Content();
    const float drift = Along(content->AnchoredPosition()) - contentOrigin;
    // Truncation keeps only whole loops in either direction. With a loop of 600, a drift of 1300
    // gives 2 and, at scale 1, leaves 100; a drift of -500 gives 0 and nothing moves.
    const float loops = std::trunc(drift / loop);
    if (loops == 0) return;
    // The content and every item move by whole loops in opposite
    // directions, so nothing moves on screen and the order stays.
    const Engine::Vector3 scale = content->LocalScale();
    // Item positions are in the content's own units and the content's position is in its parent's,
    // so only the content's shift is multiplied by the scale.
    Engine::Vector2 p = content->AnchoredPosition();
    (axis == LoopAxis::Horizontal ? p.x : p.y) -=
        loops * loop * (axis == LoopAxis::Horizontal ? scale.x : scale.y);
    content->SetAnchoredPosition(p);
    for (auto& child : content->GetGameObject().Children()) {
        auto* rect = child->GetTransformAs<Engine::RectTransform>();
        if (!rect) continue;
        Engine::Vector2 q = rect->AnchoredPosition();
        (axis == LoopAxis::Horizontal ? q.x : q.y) += loops * loop;
        rect->SetAnchoredPosition(q);
    }
}

}  // namespace Quorvel::Common::Views
