#pragma once
// ObjectWheelView: draws an ObjectWheel as a short vertical drum. It owns the
// wheel and one label per element; each frame it copies every element's
// slot position, scale, opacity, tint and label to what is drawn. Slots run from
// the bottom of the drum to its top, so the values above the middle one are
// the higher ones.
//
// The drum also takes taps and drags and asks for a step through OnStep
// (+1 for the next higher value, -1 for the next lower one): a tap above the
// middle slot asks for +1 and one below it for -1; a drag asks for one step
// per slot height travelled, +1 as the labels are pulled down (the higher
// values come towards the middle) and -1 as they are pushed up. Whether a
// step happens is the owner's call.

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "src/Shared/Components/Steppers/ObjectWheel.h"

namespace Engine {
class Text;
}

namespace Quorvel::Common::Components {

class ObjectWheelView : public Engine::Component,
                        public Engine::IPointerClickHandler,
                        public Engine::IBeginDragHandler,
                        public Engine::IDragHandler,
                        public Engine::IEndDragHandler {
public:
    // Builds a drum of `size` under `parent`, with five slots.
    static ObjectWheelView* Create(Engine::GameObject* parent, Engine::Vector2 size);

    Engine::Event<int> OnStep;

    ObjectWheel& Wheel() { return *wheel_; }
    // The drawn label of element i (creation order).
    Engine::Text& Label(int i) { return *labels_.at(static_cast<std::size_t>(i)); }
    float SlotHeight() const { return slotHeight_; }

    void OnPointerClick(Engine::PointerEventData& e) override;
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;

protected:
    void LateUpdate() override;

private:
    void Refresh();
    float LocalY(Engine::Vector2 world) const;

    std::unique_ptr<ObjectWheel> wheel_;
    std::vector<Engine::Text*> labels_;
    float slotHeight_ = 0;
    float dragAnchor_ = 0;
    bool dragging_ = false;
};

}  // namespace Quorvel::Common::Components
