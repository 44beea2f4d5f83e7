#include "engine/render/Sprite.h"

#include <filesystem>

namespace Engine {

Sprite::Sprite(std::shared_ptr<Texture> texture, std::string name)
    : texture_(std::move(texture)), name_(std::move(name)) {
    if (texture_)
        rect_ = Rect(0, 0, static_cast<float>(texture_->Width()), static_cast<float>(texture_->Height()));
}

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, SpriteBorder border, std::string name)
    : texture_(std::move(texture)), rect_(rect), border_(border), name_(std::move(name)) {}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path, SpriteBorder border) {
    auto tex = Texture::Load(path);
    if (!tex) return nullptr;
    // A picture is filtered when drawn at another size; a sliced one keeps
    // its stretched edges sharp.
    tex->SetSmoothScaling(border.IsZero());
    auto s = std::make_shared<Sprite>(tex, std::filesystem::path(path).stem().string());
    s->border_ = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::FromBytes(std::span<const std::uint8_t> bytes, std::string name) {
    auto tex = Texture::FromBytes(bytes);
    if (!tex) return nullptr;
    tex->SetSmoothScaling(true);
    return std::make_shared<Sprite>(tex, std::move(name));
}

Vector2 Sprite::UV(Vector2 p) const {
    if (!texture_) return {};
    float u = (rect_.x + p.x) / static_cast<float>(texture_->Width());
    float v = (rect_.y + rect_.height - p.y) / static_cast<float>(texture_->Height());
    return {u, 1.0f - v};  // mesh uvs have v up, as the UI's y
}

}  // namespace Engine
