#pragma once
// GameComponentContainer: the root of one match's objects, with the branches
// that loaded assets are placed under (see AssetLocation).

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "src/Games/Scene/AssetLocation.h"

namespace Quorvel::Games::Common {

class GameComponentContainer : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> StaticBackground;
    Engine::Ref<Engine::Transform> Main;
    Engine::Ref<Engine::Transform> SafeArea;
    Engine::Ref<Engine::Transform> SafeBackground;
    Engine::Ref<Engine::Transform> SafeSceneObjects;
    Engine::Ref<Engine::Transform> Gui;
    Engine::Ref<Engine::Transform> Debug;
    Engine::Ref<Engine::Transform> FullScreen;
    Engine::Ref<Engine::Transform> NonSafeBackground;
    Engine::Ref<Engine::Transform> NonSafeSceneObjects;
    Engine::Ref<Engine::Transform> CabinetArt;

    // The branch of a location; an unknown location gives Main.
    Engine::Transform* GetLocationTransform(AssetLocation location) const;

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Games::Common
