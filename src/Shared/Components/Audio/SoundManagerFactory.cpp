/*
 * Puts three engine audio sources on one new scene object, wraps each for the sound manager and
 * adds the manager with its preference store. The sources are set up before the manager is added,
 * so it starts with their loop flags and kind in place.
 */
#include "src/Shared/Components/Audio/SoundManagerFactory.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "src/Shared/Components/Audio/EngineAudioSource.h"
#include "src/Shared/Components/Audio/EnginePreferenceStore.h"
#include "src/Shared/SoundManager.h"

namespace Quorvel::Common::Components {

Engine::GameObject* SoundManagerFactory::Create(Engine::GameObject* parent) {
    auto* go = Engine::GameObject::Create("SoundManager", parent);
    auto* loop = go->AddComponent<Engine::AudioSource>();
    loop->loop = true;
    auto* once = go->AddComponent<Engine::AudioSource>();
    auto* music = go->AddComponent<Engine::AudioSource>();
    music->kind = Engine::AudioSourceKind::Music;
    music->loop = true;
    // The order is the contract: looping effect, one-shots, music. All three have the same type,
    // so a swap would still compile.
    SoundManager::Sources sources{std::make_shared<EngineAudioSource>(loop),
                                  std::make_shared<EngineAudioSource>(once),
                                  std::make_shared<EngineAudioSource>(music)};
    go->AddComponent<SoundManager>(sources, std::make_shared<EnginePreferenceStore>());
    return go;
}

}  // namespace Quorvel::Common::Components
