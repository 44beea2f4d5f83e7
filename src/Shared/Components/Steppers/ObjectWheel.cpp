/*
 * Moves a fixed set of elements through the slots. The elements keep their order in the vector and
 * only their slot numbers change, which lets a tween pair its data with them by index. Initialize
 * stores the callbacks and lays everything out; Move settles each element, gives it its next slot,
 * and starts a tween towards that slot's look.
 */
#include "src/Shared/Components/Steppers/ObjectWheel.h"

#include <algorithm>

#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Common::Components {

using Sequencing::Tasks;

namespace {

WheelVector Lerp(const WheelVector& a, const WheelVector& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
WheelVector Times(const WheelVector& v, float f) {
    return {v.x * f, v.y * f, v.z * f};
}

}  // namespace

ObjectWheel::ObjectWheel(std::vector<Slot> slots, int baseIndex, float tweenTime)
    : slots_(std::move(slots)), baseIndex_(baseIndex), tweenTime_(tweenTime) {
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
        Element e;
        e.slot = i;
        e.position = slots_[i].position;
        e.scale = slots_[i].scale;
        e.alpha = slots_[i].alpha;
        e.tint = slots_[i].tint;
        elements_.push_back(std::move(e));
    }
}

// The tween works on a bare pointer to this wheel, so it must be stopped before the elements go.
ObjectWheel::~ObjectWheel() {
    if (move_) move_->Cancel(false, false);
}

// At most one element matches, because a move shifts all slots by the same single step and wraps
// at the ends.
const ObjectWheel::Element* ObjectWheel::InSlot(int slot) const {
    for (const auto& e : elements_)
        if (e.slot == slot) return &e;
    return nullptr;
}

float ObjectWheel::ScaleFactor(int valueIndex) const {
    return onValidateElement_(valueIndex) ? 1.0f : 0.0f;
}

void ObjectWheel::Initialize(int externalIndex, Recycled objectRecycled, Validate validateElement) {
    externalIndex_ = externalIndex;
    onObjectRecycled_ = std::move(objectRecycled);
    onValidateElement_ = std::move(validateElement);
    for (int i = 0; i < static_cast<int>(elements_.size()); ++i) {
        // With base 2 and a start at 0, the first two elements get the values -2 and -1, so the
        // callback must cope with indices outside the range.
        onObjectRecycled_(elements_[i], externalIndex_ + i - baseIndex_);
        elements_[i].slot = i;
        ForceUpdateElement(elements_[i], i, 0);
    }
}

void ObjectWheel::ForceUpdateElement(Element& element, int slot, int moveAmount) {
    const Slot& s = slots_[slot];
    element.position = s.position;
    element.alpha = s.alpha;
    element.tint = s.tint;
    // During a move externalIndex_ is already the new value, and moveAmount cancels that change.
    // Going from 3 to 2 with amount +1, slot 2 gives 2 + 1 + 2 - 2 = 3, the value it stood for
    // before. This needs the index to change by one, opposite to the amount.
    element.scale = Times(s.scale, ScaleFactor(slot + moveAmount + externalIndex_ - baseIndex_));
}

void ObjectWheel::Move(int externalIndex, int amount) {
    externalIndex_ = externalIndex;
    if (move_) move_->Cancel(false, false);
    move_ = {};
    const int count = static_cast<int>(slots_.size());
    struct Leg {
        WheelVector fromPosition, toPosition, fromScale, toScale;
        float fromAlpha, toAlpha;
        Engine::Color fromTint, toTint;
    };
    std::vector<Leg> legs;
    for (auto& e : elements_) {
        // The slot number was already advanced when the last move began, so this puts the element
        // where that move was heading.
        ForceUpdateElement(e, e.slot, amount);
        int target = e.slot + amount;
        int value;
        // Off the bottom and back in at the top: going from 3 to 4 with five slots and base 2,
        // slot 0 becomes 4 and takes the value 4 + 4 - 2 = 6.
        if (target < 0) {
            target = count - 1;
            value = externalIndex_ + target - baseIndex_;
            onObjectRecycled_(e, value);
        } else if (target >= count) {
            // Off the top and back in at the bottom: going from 3 to 2, slot 4 becomes 0 and takes
            // the value 0.
            target = 0;
            value = externalIndex_ - baseIndex_;
            onObjectRecycled_(e, value);
        } else {
            value = externalIndex_ + target - baseIndex_;
        }
        e.slot = target;
        const Slot& s = slots_[target];
        legs.push_back({e.position, s.position, e.scale, Times(s.scale, ScaleFactor(value)), e.alpha, s.alpha,
                        e.tint, s.tint});
    }
    // The legs are captured by value because the local list is gone before the tween ends.
    move_ = Tasks::Tween<ObjectWheel*>(this, tweenTime_, [legs](ObjectWheel*& self, float t) {
        const float p = std::clamp(t, 0.0f, 1.0f);
        // The tint has a third of the move's time.
        const float tintProgress = std::min(1.0f, p * 3);
        for (std::size_t i = 0; i < legs.size(); ++i) {
            auto& e = self->elements_[i];
            e.position = Lerp(legs[i].fromPosition, legs[i].toPosition, p);
            e.scale = Lerp(legs[i].fromScale, legs[i].toScale, p);
            e.alpha = legs[i].fromAlpha + (legs[i].toAlpha - legs[i].fromAlpha) * p;
            // At p = 0.2 the tint is 0.6 of the way; from a third on it stays at its target.
            e.tint = Engine::Color::Lerp(legs[i].fromTint, legs[i].toTint, tintProgress);
        }
    });
}

}  // namespace Quorvel::Common::Components
