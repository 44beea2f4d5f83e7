#pragma once
// SpotlightScrim: a graphic that darkens its whole rectangle except a round
// hole read from its material's "_shapeProps" (centre and radius in screen
// pixels). Touches inside the hole, and any touch while the scrim is
// invisible, go through to what lies below.

#include <memory>

#include "engine/ui/Graphic.h"
#include "src/Shell/Ftue/SpotlightMaterial.h"

namespace Quorvel::Shell::Ftue {

class SpotlightScrim : public Engine::Graphic {
public:
    static constexpr const char* PROPS_ID = "_shapeProps";
    // Segments of the hole's outline.
    static constexpr int SEGMENTS = 48;

    void SetMaterial(std::shared_ptr<SpotlightMaterial> value) {
        material = std::move(value);
        SetVerticesDirty();
    }
    const std::shared_ptr<SpotlightMaterial>& Material() const { return material; }
    void SetVector(const std::string& name, SpotlightVector value);
    // The hole as set (screen pixels; z is the radius).
    SpotlightVector Hole() const { return material ? material->GetVector(PROPS_ID) : SpotlightVector{}; }

    bool IsRaycastLocationValid(Engine::Vector2 localPoint) const override;

protected:
    void OnPopulateMesh(Engine::Mesh& mesh, const Engine::Rect& rect) override;

private:
    std::shared_ptr<SpotlightMaterial> material;
};

}  // namespace Quorvel::Shell::Ftue
