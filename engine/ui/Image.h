#pragma once
// Engine::Image draws a sprite (or a plain colour without one; a Filled
// image without a sprite draws its filled part of the rectangle in colour):
//   Simple  the sprite stretched over the rectangle (PreserveAspect fits it);
//   Sliced  9-slice: corners keep their size, edges and centre stretch
//           (FillCenter false leaves the centre out);
//   Tiled   the sprite repeated at its own size from the lower-left corner;
//   Filled  a part of the sprite by FillAmount: horizontal or vertical from
//           FillOrigin, or radial over 360 degrees from the bottom (origin
//           0), right (1), top (2) or left (3), clockwise or not.
// Its natural size (layout) is the sprite's size.

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace Engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic, public ILayoutElement {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    ImageType Type() const { return type_; }
    void SetType(ImageType t) { Set(type_, t); }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { Set(fillMethod_, m); }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { Set(fillAmount_, Mathf::Clamp01(f)); }
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { Set(fillOrigin_, o); }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { Set(fillClockwise_, v); }
    bool FillCenter() const { return fillCenter_; }
    void SetFillCenter(bool v) { Set(fillCenter_, v); }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { Set(preserveAspect_, v); }
    // Sprite pixels per layout unit (borders and tiles are divided by it).
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float p) { Set(pixelsPerUnit_, p > 0 ? p : 1.0f); }

    // Sizes the rectangle to the sprite.
    void SetNativeSize();

    Texture* MainTexture() const override { return sprite_ ? sprite_->GetTexture().get() : nullptr; }
    float PreferredWidth() const override { return sprite_ ? sprite_->Size().x / pixelsPerUnit_ : 0; }
    float PreferredHeight() const override { return sprite_ ? sprite_->Size().y / pixelsPerUnit_ : 0; }
    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }

protected:
    void OnPopulateMesh(Mesh& mesh, const Engine::Rect& rect) override;

private:
    template <typename T>
    void Set(T& field, T v) {
        if (field == v) return;
        field = v;
        SetVerticesDirty();
    }
    Engine::Rect AspectRect(const Engine::Rect& rect) const;
    void Simple(Mesh& mesh, const Engine::Rect& rect, Color32 c) const;
    void Sliced(Mesh& mesh, const Engine::Rect& rect, Color32 c) const;
    void Tiled(Mesh& mesh, const Engine::Rect& rect, Color32 c) const;
    void FilledLinear(Mesh& mesh, const Engine::Rect& rect, Color32 c) const;
    void FilledRadial(Mesh& mesh, const Engine::Rect& rect, Color32 c) const;

    std::shared_ptr<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool fillCenter_ = true;
    bool preserveAspect_ = false;
    float pixelsPerUnit_ = 1;
};

}  // namespace Engine
