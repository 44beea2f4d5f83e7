#pragma once
// ObjectWheel: a short drum of `maxIndex` recycled elements (labels). Slot
// `baseIndex` shows the current value; an element in slot s stands for the
// value index externalIndex + s - baseIndex. A move shifts every element one
// slot with a tween; the element that leaves one end is relabelled and
// re-enters at the other. A new move first snaps the running one into place.
//
// Each slot has a position, scale, opacity and tint (designer data, one entry
// per slot). A value that onValidateElement refuses is drawn at scale 0. A
// move fades each element's tint to its new slot's in the first third of the
// move, so the middle value takes its colour early.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Common::Components {

struct WheelVector {
    float x = 0, y = 0, z = 0;
    bool operator==(const WheelVector&) const = default;
};

class ObjectWheel {
public:
    struct Slot {
        WheelVector position;
        WheelVector scale{1, 1, 1};
        float alpha = 1;
        Engine::Color tint = Engine::Color::White();
    };
    struct Element {
        std::string label;
        int slot = 0;
        WheelVector position;
        WheelVector scale;
        float alpha = 1;
        Engine::Color tint = Engine::Color::White();
    };
    using Recycled = std::function<void(Element&, int valueIndex)>;
    using Validate = std::function<bool(int valueIndex)>;

    // One element per slot; `slots` must hold maxIndex entries.
    explicit ObjectWheel(std::vector<Slot> slots, int baseIndex = 2, float tweenTime = 0.35f);
    ~ObjectWheel();
    ObjectWheel(const ObjectWheel&) = delete;
    ObjectWheel& operator=(const ObjectWheel&) = delete;

    void Initialize(int externalIndex, Recycled objectRecycled, Validate validateElement);
    int GetExternalElementIndex(int elementIndex) const { return elementIndex + externalIndex_ - baseIndex_; }
    void MoveUp(int externalIndex) { Move(externalIndex, +1); }
    void MoveDown(int externalIndex) { Move(externalIndex, -1); }

    const std::vector<Element>& Elements() const { return elements_; }
    // The element in `slot`, or null.
    const Element* InSlot(int slot) const;
    bool Moving() const { return static_cast<bool>(move_); }

private:
    void ForceUpdateElement(Element& element, int slot, int moveAmount);
    void Move(int externalIndex, int amount);
    float ScaleFactor(int valueIndex) const;

    std::vector<Slot> slots_;
    std::vector<Element> elements_;
    int baseIndex_;
    float tweenTime_;
    int externalIndex_ = 0;
    Recycled onObjectRecycled_ = [](Element&, int) {};
    Validate onValidateElement_ = [](int) { return false; };
    Sequencing::FutureRef<> move_;
};

}  // namespace Quorvel::Common::Components
