#pragma once
// PaginatedScrollRect: a horizontal scroll area whose active children are
// pages. After a drag it settles with a short eased tween on the page
// nearest the release, and a drag of more than a tenth of a page step past
// the current page still turns the page. OnIndexChange is raised with the
// page it heads for at the start of every turn (also a spring back).
// Positions are normalized horizontal positions (0 far left, 1 far right).
//
// It nests (NestedScrollRect): drags along the other axis go to an
// enclosing scroll area. While a page turn runs, drags are ignored (one
// begun before it still ends, here and in the enclosing area); a GoTo
// during a turn only retargets the running tween.
//
// Callers run Refresh after adding, removing or hiding pages: hidden
// children have no position, so page numbers count active children only.

#include <cmath>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "src/Shared/Sequencing/Future.h"
#include "src/Shared/Sequencing/PropertyTween.h"
#include "src/Shared/Views/Lists/NestedScrollRect.h"

namespace Quorvel::Common::Views {

class PaginatedScrollRect : public NestedScrollRect {
public:
    using PageTween = Sequencing::PropertyTween<Engine::Ref<PaginatedScrollRect>, float>;

    float AnimatedScrollSpeed = 0.2f;
    bool Interactable = true;
    float epsilon = 0.0001f;
    float percentOfCurrentCell = 0.1f;

    PaginatedScrollRect();

    Engine::Event<int>& OnIndexChange() { return onIndexChange; }
    int Index() const { return index; }
    void SetIndex(int value);
    float IndexPosition() const { return indexPosition; }
    int PageCount() const { return static_cast<int>(childPositions.size()); }
    const std::vector<float>& ChildPositions() const { return childPositions; }
    bool IsTurning() const { return !internalInteractable; }

    float Spacing() const;
    void SetSpacing(float value);

    // Rebuilds the centring position of each active page, sorted ascending.
    void Refresh();
    void GoTo(int page);
    void Next();
    void Previous();
    // Index = the page resting within epsilon of the scroll position, or -1.
    void SetIndex();
    bool Approximately(float f1, float f2) const { return std::abs(f1 - f2) < epsilon; }
    // Where a release at the current position turns to (the snap rule).
    void SnapToClosestElement();

    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void TurnFinished();

    Engine::Event<int> onIndexChange;
    bool internalInteractable = true;
    std::vector<float> childPositions;
    int index = 0;
    float indexPosition = -1;
    float indexPositionPlaceholder = -1;
    Sequencing::FutureRef<PageTween> scrollTween;
    bool isDown = false;
    Engine::Ref<Engine::HorizontalLayoutGroup> layoutGroup;
    Engine::Subscription valueChanged;
};

}  // namespace Quorvel::Common::Views
