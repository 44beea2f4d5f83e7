#pragma once
// RaycastOnlyGraphic: draws nothing and never asks for a rebuild, but
// catches touches over its rectangle.

#include "engine/ui/Graphic.h"

namespace Quorvel::Common::Components {

class RaycastOnlyGraphic : public Engine::Graphic {
public:
    void SetVerticesDirty() override {}
    void SetMaterialDirty() override {}

protected:
    void OnPopulateMesh(Engine::Mesh& mesh, const Engine::Rect&) override { mesh.Clear(); }
};

}  // namespace Quorvel::Common::Components
