/*
 * Marks the vertices of the object's Graphic dirty on Refresh, or does nothing without one.
 */
#include "engine/ui/MeshEffect.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Engine {

Graphic* MeshEffect::TargetGraphic() const {
    return GetComponent<Graphic>();
}

void MeshEffect::Refresh() {
    if (auto* g = TargetGraphic()) g->SetVerticesDirty();
}

}  // namespace Engine
