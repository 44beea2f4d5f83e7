#pragma once
// ScrollRectLooper: makes a scroll area's content endless. The content's own
// layout places the items once; from the first scroll on, the layout is
// switched off and an item that travelled past one end of the loop moves to
// the other end (at most one item per scroll event), so the user can scroll
// either way forever. The content itself stays within one loop of where the
// layout left it: once it has scrolled a whole loop away, it and all its
// items shift back by whole loops together, so a strip that runs for days
// keeps small coordinates and its float precision. The content's children must be exactly the items, in
// the direction of increasing position.
//
// Items handed to SetItems become the looper's: the next SetItems destroys
// them. With fewer than two items there is no item distance and nothing to
// loop: such a looper leaves its items where the layout put them and does
// not wrap.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Quorvel::Common::Views {

class ScrollRectLooper : public Engine::Component {
public:
    enum class LoopAxis { Horizontal = 0, Vertical = 1 };

    Engine::Ref<Engine::ScrollRect> ScrollRect;
    bool useExistingItems = false;
    float layoutBuffer = 100;

    void SetItems(const std::vector<Engine::RectTransform*>& replacementItems);
    void OnScroll(Engine::Vector2 position);

    int NumItems() const { return numItems; }
    float Offset() const { return offset; }
    float ContentSize() const { return contentSize; }
    bool LayoutDisabled() const { return layoutDisabled; }
    LoopAxis Axis() const { return axis; }

protected:
    void Awake() override;
    void OnDestroy() override { scrollSubscription.Reset(); }
    bool WantsUpdate() const override { return false; }

private:
    void Init();
    void DisableLayout();
    void KeepContentNearOrigin(float loop);
    float Along(Engine::Vector2 v) const { return axis == LoopAxis::Horizontal ? v.x : v.y; }

    std::vector<Engine::Ref<Engine::RectTransform>> items;
    int numItems = 0;
    LoopAxis axis = LoopAxis::Vertical;
    Engine::Ref<Engine::LayoutGroup> layoutGroup;
    Engine::Ref<Engine::ContentSizeFitter> sizeFitter;
    bool layoutDisabled = false;
    float offset = 0;
    float contentSize = 0;
    float contentOrigin = 0;  // the content's position along the axis when the layout went off
    bool initialized = false;
    Engine::Subscription scrollSubscription;
};

}  // namespace Quorvel::Common::Views
