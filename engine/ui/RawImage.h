#pragma once
// Engine::RawImage draws a texture (a downloaded picture, a texture written
// at run time) over its rectangle, showing the part UVRect selects
// (fractions, v up).

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> t) {
        texture_ = std::move(t);
        SetVerticesDirty();
    }
    Engine::Rect UVRect() const { return uvRect_; }
    void SetUVRect(Engine::Rect r) {
        uvRect_ = r;
        SetVerticesDirty();
    }
    Texture* MainTexture() const override { return texture_.get(); }

protected:
    void OnPopulateMesh(Mesh& mesh, const Engine::Rect& rect) override {
        mesh.AddRect(rect.Min(), rect.Max(), Color32::From(GetColor()), uvRect_.Min(), uvRect_.Max());
    }

private:
    std::shared_ptr<Texture> texture_;
    Engine::Rect uvRect_{0, 0, 1, 1};
};

}  // namespace Engine
