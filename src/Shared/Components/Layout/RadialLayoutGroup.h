#pragma once
// RadialLayoutGroup: places its children on a circle or arc of Radius
// (scaled per axis by Scale), the first at 90 - Offset - StartAngle degrees
// and each next one Padding degrees further clockwise; Padding spreads the
// children evenly from StartAngle to EndAngle (with Justified the last one
// sits on EndAngle). It re-arranges when enabled, when its rectangle
// resizes, when its children change and when a property is written.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Quorvel::Common::Components {

class RadialLayoutGroup : public Engine::Component {
public:
    enum class ChildAlignment { Start = 0, Justified = 1 };

    float Radius = 50;
    // Computed by SetDirty; writing it does not re-arrange.
    float Padding = 0;
    ChildAlignment Alignment = ChildAlignment::Start;

    bool OrientToCenter() const { return orientToCenter; }
    void SetOrientToCenter(bool v) { Write(orientToCenter, v); }
    float StartAngle() const { return startAngle; }
    void SetStartAngle(float v) { Write(startAngle, v); }
    float EndAngle() const { return endAngle; }
    void SetEndAngle(float v) { Write(endAngle, v); }
    float Offset() const { return offset; }
    void SetOffset(float v) { Write(offset, v); }
    Engine::Vector2 Scale() const { return scale; }
    void SetScale(Engine::Vector2 v) { Write(scale, v); }

    void SetDirty();

protected:
    void OnEnable() override { SetDirty(); }
    void Update() override;

private:
    template <typename T>
    void Write(T& field, T v) {
        field = v;
        SetDirty();
    }
    void Arrange();

    bool orientToCenter = false;
    float startAngle = 0;
    float endAngle = 360;
    float offset = 0;
    Engine::Vector2 scale{1, 1};
    int arrangedChildren = -1;
    Engine::Vector2 arrangedSize{-1, -1};
};

}  // namespace Quorvel::Common::Components
