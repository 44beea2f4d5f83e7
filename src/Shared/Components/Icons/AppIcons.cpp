#include "src/Shared/Components/Icons/AppIcons.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace Quorvel::Common::Components {

std::shared_ptr<Engine::SpriteAtlas> AppIcons::Atlas() {
    static std::weak_ptr<Engine::SpriteAtlas> loaded;
    if (auto atlas = loaded.lock()) return atlas;
    auto path = Engine::Resources::Resolve(ATLAS_KEY);
    auto atlas = path ? Engine::SpriteAtlas::Load(path->string()) : nullptr;
    if (!atlas || atlas->Count() == 0) {
        Engine::Log::Error(std::string("The icon set is missing: ") + ATLAS_KEY);
        return nullptr;
    }
    // Icons are drawn at many sizes: filtered, not sampled.
    if (atlas->GetTexture()) atlas->GetTexture()->SetSmoothScaling(true);
    loaded = atlas;
    return atlas;
}

std::shared_ptr<Engine::Sprite> AppIcons::Get(const std::string& name) {
    auto atlas = Atlas();
    if (!atlas) return nullptr;
    auto sprite = atlas->Get(name);
    if (!sprite) {
        Engine::Log::Error("The icon set has no icon " + name);
        return nullptr;
    }
    // The icon holds the set, so the set is loaded once while any icon is shown.
    return std::shared_ptr<Engine::Sprite>(atlas, sprite.get());
}

std::shared_ptr<Engine::Sprite> AppIcons::Picture(const std::string& key) {
    // Keyed by the few constant keys of shipped pictures, so it stays small.
    static std::map<std::string, std::weak_ptr<Engine::Sprite>> loaded;
    auto& slot = loaded[key];
    if (auto sprite = slot.lock()) return sprite;
    auto path = Engine::Resources::Resolve(key);
    auto sprite = path ? Engine::Sprite::Load(path->string()) : nullptr;
    if (!sprite) {
        Engine::Log::Error("The picture is missing: " + key);
        return nullptr;
    }
    slot = sprite;
    return sprite;
}

}  // namespace Quorvel::Common::Components
