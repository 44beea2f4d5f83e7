/*
 * Finds the text sprite atlas by its resource key and shares one loaded copy among its users. Get
 * goes through Atlas for each lookup, so both give null when the set cannot be loaded.
 */
#include "src/Shared/Components/Texts/TextSprites.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace Quorvel::Common::Components {

std::shared_ptr<Engine::SpriteAtlas> TextSprites::Atlas() {
    static std::weak_ptr<Engine::SpriteAtlas> loaded;
    if (auto atlas = loaded.lock()) return atlas;
    auto path = Engine::Resources::Resolve(ATLAS_KEY);
    auto atlas = path ? Engine::SpriteAtlas::Load(path->string()) : nullptr;
    // An atlas with no sprites counts as missing. The failure is not remembered, so a later call
    // tries again and logs again.
    if (!atlas || atlas->Count() == 0) {
        Engine::Log::Error(std::string("The text sprite set is missing: ") + ATLAS_KEY);
        return nullptr;
    }
    loaded = atlas;
    return atlas;
}

std::shared_ptr<Engine::Sprite> TextSprites::Get(const std::string& name) {
    auto atlas = Atlas();
    return atlas ? atlas->Get(name) : nullptr;
}

}  // namespace Quorvel::Common::Components
