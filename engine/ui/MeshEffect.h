#pragma once
// Engine::MeshEffect: a component that modifies the mesh of the Graphic on
// the same object each time that graphic rebuilds it (gradients, tints,
// shadows). Refresh() makes the graphic rebuild with the effect's settings.

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace Engine {

class Graphic;

class MeshEffect : public Component {
public:
    virtual void ModifyMesh(Mesh& mesh, const Rect& rect) = 0;
    void Refresh();
    Graphic* TargetGraphic() const;

protected:
    void OnEnable() override { Refresh(); }
    void OnDisable() override { Refresh(); }
    bool WantsUpdate() const override { return false; }
};

}  // namespace Engine
