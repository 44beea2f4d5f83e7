#pragma once
// The icons named by one data file, each resource decoded once: a file that
// names the same image for many entries (a theme's icon, an objective's)
// gives them one sprite instead of reading and decoding the image again for
// each. Sprites never change once made, so the entries share it.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"

namespace Quorvel::Common::Services {

class IconSprites {
public:
    // The sprite of the resource `key`: none when the resource cannot be
    // read, null when it reads as no image (asked again, neither is tried again).
    std::optional<std::shared_ptr<Engine::Sprite>> Get(const std::string& key) {
        auto [it, added] = sprites_.try_emplace(key);
        if (added) {
            if (auto bytes = Engine::Resources::LoadBytes(key)) it->second = Engine::Sprite::FromBytes(*bytes, key);
        }
        return it->second;
    }

private:
    std::map<std::string, std::optional<std::shared_ptr<Engine::Sprite>>> sprites_;
};

}  // namespace Quorvel::Common::Services
