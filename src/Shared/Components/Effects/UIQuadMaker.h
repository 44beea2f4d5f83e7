#pragma once
// UIQuadMaker: a graphic that fills its rectangle with a grid of quads, each
// showing the whole texture. NumberOfRows counts cells across the width,
// NumberOfCols cells up the height; bands are added bottom to top.

#include "engine/ui/Graphic.h"

namespace Quorvel::Common::Components {

class UIQuadMaker : public Engine::Graphic {
public:
    int NumberOfRows = 2;
    int NumberOfCols = 2;

    float QuadWidth() const { return quadWidth; }
    float QuadHeight() const { return quadHeight; }

    // Appends one quad (corner1 lower-left, corner2 upper-right) with the
    // graphic's colour.
    void AddQuad(Engine::Mesh& mesh, Engine::Vector2 corner1, Engine::Vector2 corner2, Engine::Vector2 uv1,
                 Engine::Vector2 uv2) const;

protected:
    void OnRectTransformDimensionsChange() override;
    void OnPopulateMesh(Engine::Mesh& mesh, const Engine::Rect& rect) override;

private:
    float quadHeight = 1;
    float quadWidth = 1;
    Engine::Vector2 sizedFor{-1, -1};
};

}  // namespace Quorvel::Common::Components
