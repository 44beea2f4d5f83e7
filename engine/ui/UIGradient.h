#pragma once
// Engine::UIGradient tints the graphic on its object with a gradient of two
// colours: at Angle 0 from Color1 on the left edge to Color2 on the right,
// at 90 from Color1 at the bottom to Color2 at the top. Vertex colours are
// multiplied, so a white image shows the pure gradient.

#include "engine/ui/MeshEffect.h"

namespace Engine {

class UIGradient : public MeshEffect {
public:
    Color Color1() const { return color1_; }
    Color Color2() const { return color2_; }
    float Angle() const { return angle_; }
    void SetColors(Color c1, Color c2) {
        color1_ = c1;
        color2_ = c2;
        Refresh();
    }
    void SetAngle(float degrees) {
        angle_ = degrees;
        Refresh();
    }

    void ModifyMesh(Mesh& mesh, const Rect& rect) override;

private:
    Color color1_ = Color::White();
    Color color2_ = Color::Black();
    float angle_ = 0;
};

}  // namespace Engine
