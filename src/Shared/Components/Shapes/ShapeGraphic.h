#pragma once
// ShapeGraphic: a plain-coloured shape filled into the graphic's rectangle,
// for widgets drawn without art: a ring sector (a pie slice when the inner
// radius is 0, a full disc or ring with a sweep of 360) or a triangle
// pointing down from the rectangle's top edge.
//
// Angles are degrees clockwise from the top, the way wheel slices are
// numbered. Radii are fractions of half the rectangle's smaller side.

#include "engine/ui/Graphic.h"

namespace Quorvel::Common::Components {

class ShapeGraphic : public Engine::Graphic {
public:
    enum class Kind { Sector, Triangle };

    Kind GetKind() const { return kind_; }
    void SetKind(Kind k) { Set(kind_, k); }
    // The sector's first edge and its width, both in degrees.
    void SetSector(float startDegrees, float sweepDegrees) {
        Set(start_, startDegrees);
        Set(sweep_, sweepDegrees);
    }
    float StartDegrees() const { return start_; }
    float SweepDegrees() const { return sweep_; }
    void SetInnerRadius(float fraction) { Set(inner_, fraction); }
    float InnerRadius() const { return inner_; }

protected:
    void OnPopulateMesh(Engine::Mesh& mesh, const Engine::Rect& rect) override;

private:
    template <typename T>
    void Set(T& field, T v) {
        if (field == v) return;
        field = v;
        SetVerticesDirty();
    }
    Kind kind_ = Kind::Sector;
    float start_ = 0;
    float sweep_ = 360;
    float inner_ = 0;
};

}  // namespace Quorvel::Common::Components
