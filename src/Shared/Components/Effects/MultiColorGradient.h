#pragma once
// MultiColorGradient: a mesh effect that tints its graphic's vertices with a
// gradient of several colour stops at any angle. At angle 0 the list runs
// from the top edge (first stop) down to the bottom edge (last stop); at 90
// from the right edge to the left. The vertices are split into one run per
// segment in buffer order, so a grid of n bands (UIQuadMaker) with n + 1
// stops gives each band its own segment.

#include <vector>

#include "engine/ui/MeshEffect.h"

namespace Quorvel::Common::Components {

class MultiColorGradient : public Engine::MeshEffect {
public:
    std::vector<Engine::Color> GradientColors;
    float Angle = 0;  // degrees
    // When false, the direction is corrected for the rectangle's aspect.
    bool IgnoreRatio = true;

    bool RaycastTarget() const;
    void SetRaycastTarget(bool value);

    void ModifyMesh(Engine::Mesh& mesh, const Engine::Rect& rect) override;
};

}  // namespace Quorvel::Common::Components
