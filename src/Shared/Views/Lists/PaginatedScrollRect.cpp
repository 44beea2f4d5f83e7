/*
 * Turns the content's active children into a sorted list of scroll positions and moves between
 * them with a single tween. Refresh fills childPositions, and page numbers are indices into it, so
 * GoTo and both SetIndex overloads depend on it being current. A release runs
 * SnapToClosestElement, which picks a page and calls GoTo. GoTo announces the page, blocks
 * dragging through internalInteractable and starts the tween; when that completes, TurnFinished
 * unblocks dragging and reads the index back from the position.
 */
#include "src/Shared/Views/Lists/PaginatedScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "src/Shared/Components/Layout/UIExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Common::Views {

PaginatedScrollRect::PaginatedScrollRect() = default;

void PaginatedScrollRect::SetIndex(int value) {
    index = value;
    // An out-of-range number is still stored in index, but its position becomes the placeholder,
    // which the snap rule reads as "no known position".
    indexPosition = (index >= 0 && index < PageCount()) ? childPositions[static_cast<std::size_t>(index)]
                                                        : indexPositionPlaceholder;
}

float PaginatedScrollRect::Spacing() const {
    return layoutGroup ? layoutGroup->Spacing() : 0;
}

void PaginatedScrollRect::SetSpacing(float value) {
    if (layoutGroup) layoutGroup->SetSpacing(value);
}

void PaginatedScrollRect::Start() {
    NestedScrollRect::Start();
    SetHorizontal(true);
    SetVertical(false);
    if (auto* content = Content())
        layoutGroup = content->GetGameObject().GetComponent<Engine::HorizontalLayoutGroup>();
    childPositions.clear();
    // The list is still empty here, so this stores page 0 with the placeholder position. The
    // layout must be rebuilt before Refresh measures the children, and Refresh then gives page 0
    // its real position.
    SetIndex(0);
    if (auto* content = Content()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    Refresh();
    GoTo(0);
    valueChanged = OnValueChanged().Add([](Engine::Vector2) {});
}

void PaginatedScrollRect::OnDestroy() {
    valueChanged.Reset();
    if (auto* tween = scrollTween.Live()) tween->Kill();
    NestedScrollRect::OnDestroy();
}

void PaginatedScrollRect::Refresh() {
    childPositions.clear();
    auto* content = Content();
    if (!content) return;
    for (auto& child : content->GetGameObject().Children()) {
        if (!child->ActiveSelf() || child->IsPendingDestroy()) continue;
        if (auto* rect = child->GetTransformAs<Engine::RectTransform>())
            childPositions.push_back(Components::UIExtensions::CalculateCenterPosition(*this, *rect));
    }
    std::sort(childPositions.begin(), childPositions.end());
    // Applies the same number again to pick up its new position. The number itself is not adjusted
    // when pages were added or removed before it.
    SetIndex(index);
}

void PaginatedScrollRect::GoTo(int page) {
    if (page < 0 || page >= PageCount()) {
        // Listeners hear about an out-of-range page too, although the content does not move.
        onIndexChange.Invoke(page);
        return;
    }
    const float t = childPositions[static_cast<std::size_t>(page)];
    onIndexChange.Invoke(page);
    const float x = HorizontalNormalizedPosition();
    // The tolerance is a millionth of the larger value, so 0.0000005 around 0.5. The tiny floor
    // matters when t and x are both 0: the strict comparison below would otherwise be 0 < 0, and a
    // pointless tween would start.
    const float tolerance =
        std::max(0.000001f * std::max(std::fabs(t), std::fabs(x)), 8 * std::numeric_limits<float>::min());
    if (std::fabs(t - x) < tolerance) {
        SetIndex();
        return;
    }
    // Dragging is already blocked and the completion callback already attached, so only the target
    // changes. A second tween would fight the first over the same position.
    if (auto* running = scrollTween.Live()) {
        running->ChangeTargetValue(t, true, true);
        return;
    }
    internalInteractable = false;
    // Leftover scroll momentum would otherwise move the content while the tween is setting its
    // position.
    StopMovement();
    // The tween can outlive this object, so its callbacks hold a Ref and test it before use.
    Engine::Ref<PaginatedScrollRect> self(this);
    auto tween = Sequencing::Tasks::Tween<Engine::Ref<PaginatedScrollRect>, float>(
        self, t, AnimatedScrollSpeed,
        [](Engine::Ref<PaginatedScrollRect>& owner) {
            return owner ? owner->HorizontalNormalizedPosition() : 0.0f;
        },
        [](Sequencing::ITweenProps<Engine::Ref<PaginatedScrollRect>, float>& props, float progress) {
            if (!props.Owner) return;
            const float p = std::clamp(progress, 0.0f, 1.0f);
            props.Owner->SetHorizontalNormalizedPosition(props.StartingValue +
                                                         (props.TargetValue - props.StartingValue) * p);
        });
    tween->SetEase(Utils::EaseType::CircEaseInOut);
    tween->Then([self] {
        if (self) self->TurnFinished();
    });
    scrollTween = tween;
}

// The index comes from where the content really came to rest, not from the page that was
// requested, so it becomes -1 if no page lies within epsilon.
void PaginatedScrollRect::TurnFinished() {
    internalInteractable = true;
    scrollTween.Reset();
    SetIndex();
}

void PaginatedScrollRect::Next() {
    // From index -1 this goes to page 0, provided there is a page. Setting the index before GoTo
    // makes Index() report the new page while the turn still runs; a direct GoTo leaves the old
    // number until the end.
    if (index < PageCount() - 1) {
        SetIndex(index + 1);
        GoTo(index);
    }
}

void PaginatedScrollRect::Previous() {
    if (index > 0) {
        SetIndex(index - 1);
        GoTo(index);
    }
}

void PaginatedScrollRect::SetIndex() {
    const float x = HorizontalNormalizedPosition();
    for (int i = 0; i < PageCount(); ++i) {
        if (Approximately(childPositions[static_cast<std::size_t>(i)], x)) {
            SetIndex(i);
            return;
        }
    }
    SetIndex(-1);
}

// Finds the page nearest the release, then applies the small-drag rule if that is still the
// current page. With pages at 0, 0.5 and 1, the step c is 0.5 and the threshold h is 0.05. From
// page 0, a release at 0.3 is nearest page 1 and goes there; 0.08 is nearest page 0 but past h, so
// it also turns to page 1; 0.03 springs back to 0.
void PaginatedScrollRect::SnapToClosestElement() {
    if (childPositions.empty()) return;
    std::sort(childPositions.begin(), childPositions.end());
    const auto& P = childPositions;
    const int n = PageCount();
    const float p = std::clamp(HorizontalNormalizedPosition(), 0.0f, 1.0f);
    int i;
    auto it = std::lower_bound(P.begin(), P.end(), p);
    if (it != P.end() && *it == p) {
        i = static_cast<int>(it - P.begin());
    } else if (it == P.end()) {
        i = n - 1;
    } else if (it == P.begin()) {
        i = 0;
    } else {
        const int after = static_cast<int>(it - P.begin());
        const int before = after - 1;
        // On a tie the later page wins.
        i = (p - P[static_cast<std::size_t>(before)] < P[static_cast<std::size_t>(after)] - p) ? before
                                                                                               : after;
    }
    // The first gap stands for all of them, so the threshold is a true fraction of a step only
    // when pages are evenly spaced.
    const float c = n >= 2 ? P[1] - P[0] : 0;
    const float h = c * percentOfCurrentCell;
    const float at = P[static_cast<std::size_t>(i)];
    if (i != index) {
        GoTo(i);
    } else if (indexPosition != indexPositionPlaceholder && std::fabs(indexPosition - at) >= epsilon) {
        GoTo(i);
    } else if (i + 1 < n && p - at > h) {
        GoTo(i + 1);
    } else if (i > 0 && at - p > h) {
        GoTo(i - 1);
    } else {
        GoTo(i);
    }
}

void PaginatedScrollRect::OnBeginDrag(Engine::PointerEventData& e) {
    if (!Interactable || !internalInteractable) return;
    // Marks the drag as accepted. A drag refused at its start leaves this false, so its later
    // events are dropped even if dragging becomes possible meanwhile.
    isDown = true;
    NestedScrollRect::OnBeginDrag(e);
}

void PaginatedScrollRect::OnDrag(Engine::PointerEventData& e) {
    if (Interactable && isDown && internalInteractable) NestedScrollRect::OnDrag(e);
}

void PaginatedScrollRect::OnEndDrag(Engine::PointerEventData& e) {
    // A drag this area accepted always ends, here and in the enclosing area
    // it may have passed the drag to, even when a page turn started (or the
    // owner switched dragging off) meanwhile; only the snap is skipped then,
    // and the turn's tween alone moves the content.
    if (!isDown) return;
    isDown = false;
    const bool settle = Interactable && internalInteractable;
    if (settle) SnapToClosestElement();
    NestedScrollRect::OnEndDrag(e);
    // No snap ran to halt the content, so the momentum left by the drag is dropped here.
    if (!settle) StopMovement();
}

}  // namespace Quorvel::Common::Views
