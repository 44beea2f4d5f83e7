#pragma once
// Engine::Sprite: a rectangle of a texture, with a 9-slice border (left,
// bottom, right, top, in the texture's pixels) for sliced images and a name
// for atlases and inline text sprites.

#include <memory>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace Engine {

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite {
public:
    // The whole texture; `rect` in pixels with y from the top of the texture.
    Sprite(std::shared_ptr<Texture> texture, std::string name = {});
    Sprite(std::shared_ptr<Texture> texture, Rect rect, SpriteBorder border, std::string name);

    static std::shared_ptr<Sprite> Load(const std::string& path, SpriteBorder border = {});
    static std::shared_ptr<Sprite> FromBytes(std::span<const std::uint8_t> bytes, std::string name = {});

    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    const Rect& TextureRect() const { return rect_; }
    const SpriteBorder& Border() const { return border_; }
    const std::string& Name() const { return name_; }
    Vector2 Size() const { return rect_.Size(); }
    // Texture coordinates (0..1, v up from the texture's bottom) of a point of the sprite
    // given in sprite pixels from its bottom-left corner.
    Vector2 UV(Vector2 spritePixels) const;

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    SpriteBorder border_;
    std::string name_;
};

}  // namespace Engine
