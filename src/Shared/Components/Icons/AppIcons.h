#pragma once
// AppIcons: the client's own icon set, drawn by
// assets/Sprites/make_icon_sprites.py: white pictures that the image showing
// them tints ("disc", "ring", "person", the bottom bar's "home", "tower",
// "goals", "matchups", "events", and "bolt", "phone", "lock", "check").
//
// Atlas() loads the set on first use and hands out the same set while
// anyone holds it or one of its icons (this class keeps only a weak handle).

#include <memory>
#include <string>

#include "engine/render/SpriteAtlas.h"

namespace Quorvel::Common::Components {

class AppIcons {
public:
    static constexpr const char* ATLAS_KEY = "Sprites/Icons";
    static constexpr const char* DISC = "disc";
    static constexpr const char* RING = "ring";
    static constexpr const char* PERSON = "person";
    static constexpr const char* HOME = "home";
    static constexpr const char* TOWER = "tower";
    static constexpr const char* GOALS = "goals";
    static constexpr const char* MATCHUPS = "matchups";
    static constexpr const char* EVENTS = "events";
    static constexpr const char* BOLT = "bolt";
    static constexpr const char* PHONE = "phone";
    static constexpr const char* LOCK = "lock";
    static constexpr const char* CHECK = "check";

    // The set; null (and an error line) when the asset is missing.
    static std::shared_ptr<Engine::SpriteAtlas> Atlas();
    // One icon of the set; null (and an error line) when the set or the name is missing.
    static std::shared_ptr<Engine::Sprite> Get(const std::string& name);

    // Pictures of their own beside the set, by resource key.
    static constexpr const char* LOGO = "Sprites/Logo";
    static constexpr const char* WINDOW_ICON = "Sprites/AppIcon";
    static constexpr const char* GOAL = "Sprites/Objectives/Goal";
    // One of the client's own pictures (a key above, or another constant
    // key of a shipped picture), shared while anyone holds it; null (and an
    // error line) when it is missing.
    static std::shared_ptr<Engine::Sprite> Picture(const std::string& key);
};

}  // namespace Quorvel::Common::Components
