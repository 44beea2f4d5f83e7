#pragma once
// Builds the sound manager's object: three engine audio sources (a looping
// effect, one-shots, music) and the SoundManager on them, with its mute kept
// in the engine's preferences.

namespace Engine {
class GameObject;
}

namespace Quorvel::Common::Components {

class SoundManagerFactory {
public:
    static Engine::GameObject* Create(Engine::GameObject* parent = nullptr);
};

}  // namespace Quorvel::Common::Components
