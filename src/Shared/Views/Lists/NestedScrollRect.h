#pragma once
// NestedScrollRect: a scroll area that hands drags across its own axis on to
// an enclosing scroll area, so a horizontal row inside a vertical page
// scrolls either way. The choice is made once per drag, at its start: a
// drag that moves more along an axis this area does not scroll goes to the
// parent's drag handlers (equal movement stays here). The parent is always
// told of a potential drag, so it is ready to take one over.
//
// The parent is set with SetParentRect, or found on start (searchForParent)
// as the nearest scroll area above this object. With no parent, a
// cross-axis drag moves nothing.

#include <vector>

#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Quorvel::Common::Views {

class NestedScrollRect : public Engine::ScrollRect {
public:
    bool searchForParent = false;

    NestedScrollRect() { SetPassCrossAxisDragsToParent(false); }

    void SetParentRect(Engine::ScrollRect* parentRect);
    Engine::ScrollRect* ParentRect() const { return parentScrollRect.Get(); }
    bool ShouldBubble() const { return shouldBubble; }

    void OnInitializePotentialDrag(Engine::PointerEventData& e) override;
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;

protected:
    void Start() override;

private:
    Engine::Ref<Engine::ScrollRect> parentScrollRect;
    bool shouldBubble = false;
    std::vector<Engine::IBeginDragHandler*> parentBeginDragHandlers;
    std::vector<Engine::IDragHandler*> parentDragHandlers;
    std::vector<Engine::IEndDragHandler*> parentEndDragHandlers;
    std::vector<Engine::IInitializePotentialDragHandler*> parentInitDragHandlers;
};

}  // namespace Quorvel::Common::Views
