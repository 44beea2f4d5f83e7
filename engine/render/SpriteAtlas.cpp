/*
 * Cuts a loaded texture into named sprites, from the text file beside the PNG or as equal cells,
 * and finds them again by name or position. Both loaders append through Add, so a sprite's index
 * is its order of arrival. A texture that does not load gives null, while a malformed description
 * line costs just that sprite.
 */
#include "engine/render/SpriteAtlas.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace Engine {

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& pngPath) {
    auto tex = Texture::Load(pngPath);
    if (!tex) return nullptr;
    auto atlas = std::make_shared<SpriteAtlas>(tex);
    std::ifstream in(pngPath + ".atlas");
    if (!in) {
        atlas->Add(std::make_shared<Sprite>(tex, std::filesystem::path(pngPath).stem().string()));
        return atlas;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string name;
        float x, y, w, h;
        if (!(ls >> name >> x >> y >> w >> h)) {
            Log::WarningF("SpriteAtlas: {}.atlas line {} is not 'name x y width height'", pngPath, lineNo);
            continue;
        }
        SpriteBorder b;
        // Numbers missing from the line leave their sides at 0: "4 6" gives left 4, bottom 6,
        // right 0, top 0.
        ls >> b.left >> b.bottom >> b.right >> b.top;
        atlas->Add(name, Rect(x, y, w, h), b);
    }
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadGrid(const std::string& pngPath, int cellWidth,
                                                   int cellHeight) {
    auto tex = Texture::Load(pngPath);
    if (!tex || cellWidth <= 0 || cellHeight <= 0) return nullptr;
    auto atlas = std::make_shared<SpriteAtlas>(tex);
    std::string stem = std::filesystem::path(pngPath).stem().string();
    int index = 0;
    // Cells that would cross an edge are left out: a 100 x 64 texture with 32 x 32 cells gives
    // three columns and two rows, indexes 0 to 5 from the top left.
    for (int y = 0; y + cellHeight <= tex->Height(); y += cellHeight) {
        for (int x = 0; x + cellWidth <= tex->Width(); x += cellWidth) {
            atlas->Add(stem + "_" + std::to_string(index++),
                       Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(cellWidth),
                            static_cast<float>(cellHeight)));
        }
    }
    return atlas;
}

// The returned reference points into the vector, so a later Add may invalidate it; copy the handle
// to keep it.
const std::shared_ptr<Sprite>& SpriteAtlas::Add(const std::string& name, Rect pixels, SpriteBorder border) {
    sprites_.push_back(std::make_shared<Sprite>(texture_, pixels, border, name));
    return sprites_.back();
}

std::shared_ptr<Sprite> SpriteAtlas::Get(const std::string& name) const {
    int i = IndexOf(name);
    return i >= 0 ? sprites_[i] : nullptr;
}

std::shared_ptr<Sprite> SpriteAtlas::Get(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return sprites_[index];
}

// Among duplicate names the first added wins; the others are reached by index.
int SpriteAtlas::IndexOf(const std::string& name) const {
    for (int i = 0; i < Count(); ++i) {
        if (sprites_[i]->Name() == name) return i;
    }
    return -1;
}

}  // namespace Engine
