#pragma once
// Engine::SpriteAtlas: named sprites cut from one texture (also the sprite
// set that rich text's <sprite> tags look up, by name or by index).
//
// An atlas loads from a PNG and an optional description beside it with the
// same name and ".atlas" appended: one sprite per line,
//     name x y width height [left bottom right top]
// (pixels, y from the top; the four optional numbers are the 9-slice border).
// Without a description the PNG is cut into a grid of equal cells when
// LoadGrid is used, named "<stem>_<index>".

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace Engine {

class SpriteAtlas {
public:
    SpriteAtlas() = default;
    explicit SpriteAtlas(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {}

    static std::shared_ptr<SpriteAtlas> Load(const std::string& pngPath);
    static std::shared_ptr<SpriteAtlas> LoadGrid(const std::string& pngPath, int cellWidth, int cellHeight);

    const std::shared_ptr<Sprite>& Add(const std::string& name, Rect pixels, SpriteBorder border = {});
    // Adds an existing sprite (it may use another texture).
    void Add(std::shared_ptr<Sprite> sprite) { sprites_.push_back(std::move(sprite)); }

    std::shared_ptr<Sprite> Get(const std::string& name) const;
    std::shared_ptr<Sprite> Get(int index) const;
    int IndexOf(const std::string& name) const;
    int Count() const { return static_cast<int>(sprites_.size()); }
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }

private:
    std::shared_ptr<Texture> texture_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

}  // namespace Engine
