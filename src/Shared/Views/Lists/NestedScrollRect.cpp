/*
 * Begin, drag and end events either run the base scroll handling or are replayed on the handler
 * lists cached by SetParentRect. OnBeginDrag makes that choice from the movement since the press
 * and stores it in shouldBubble. OnDrag and OnEndDrag only read the flag, so one drag never
 * switches receiver halfway, and the end clears it for the next. The cached handlers are raw
 * pointers, so each replay first tests the parent reference.
 */
#include "src/Shared/Views/Lists/NestedScrollRect.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace Quorvel::Common::Views {

void NestedScrollRect::Start() {
    Engine::ScrollRect::Start();
    // A parent set before Start wins over the search, which begins one level up so that this area
    // cannot find itself.
    if (!parentScrollRect && searchForParent) {
        for (auto* go = GetGameObject().Parent(); go; go = go->Parent()) {
            if (auto* found = go->GetComponent<Engine::ScrollRect>()) {
                parentScrollRect = found;
                break;
            }
        }
    }
    SetParentRect(parentScrollRect.Get());
}

void NestedScrollRect::SetParentRect(Engine::ScrollRect* parentRect) {
    parentScrollRect = parentRect;
    parentBeginDragHandlers.clear();
    parentDragHandlers.clear();
    parentEndDragHandlers.clear();
    parentInitDragHandlers.clear();
    if (!parentRect) return;
    auto& go = parentRect->GetGameObject();
    parentBeginDragHandlers = go.GetComponents<Engine::IBeginDragHandler>();
    parentDragHandlers = go.GetComponents<Engine::IDragHandler>();
    parentEndDragHandlers = go.GetComponents<Engine::IEndDragHandler>();
    parentInitDragHandlers = go.GetComponents<Engine::IInitializePotentialDragHandler>();
}

void NestedScrollRect::OnInitializePotentialDrag(Engine::PointerEventData& e) {
    if (parentScrollRect)
        for (auto* h : parentInitDragHandlers) h->OnInitializePotentialDrag(e);
    Engine::ScrollRect::OnInitializePotentialDrag(e);
}

void NestedScrollRect::OnBeginDrag(Engine::PointerEventData& e) {
    const Engine::Vector2 moved = e.position - e.pressPosition;
    const float dx = std::fabs(moved.x), dy = std::fabs(moved.y);
    // In a horizontal-only area a movement of (3, -10) gives dx 3 < dy 10 and bubbles, while (10,
    // 3) stays here. An area that scrolls both ways never bubbles.
    shouldBubble = (!Horizontal() && dx > dy) || (!Vertical() && dx < dy);
    if (shouldBubble) {
        if (parentScrollRect)
            for (auto* h : parentBeginDragHandlers) h->OnBeginDrag(e);
        return;
    }
    Engine::ScrollRect::OnBeginDrag(e);
}

void NestedScrollRect::OnDrag(Engine::PointerEventData& e) {
    if (shouldBubble) {
        if (parentScrollRect)
            for (auto* h : parentDragHandlers) h->OnDrag(e);
        return;
    }
    Engine::ScrollRect::OnDrag(e);
}

void NestedScrollRect::OnEndDrag(Engine::PointerEventData& e) {
    if (shouldBubble) {
        if (parentScrollRect)
            for (auto* h : parentEndDragHandlers) h->OnEndDrag(e);
    } else {
        Engine::ScrollRect::OnEndDrag(e);
    }
    shouldBubble = false;
}

}  // namespace Quorvel::Common::Views
