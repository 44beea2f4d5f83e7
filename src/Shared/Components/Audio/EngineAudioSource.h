#pragma once
// The sound manager's audio source on the engine's audio: clips by asset key,
// played through an Engine::AudioSource on the same scene object.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "src/Shared/IAudioSource.h"

namespace Engine {
class AudioSource;
}

namespace Quorvel::Common::Components {

class EngineAudioSource final : public IAudioSource {
public:
    explicit EngineAudioSource(Engine::AudioSource* source);

    void SetClip(std::optional<std::string> clipKey) override;
    const std::optional<std::string>& Clip() const override { return clipKey_; }
    void SetVolume(float volume) override;
    float Volume() const override;
    void SetPitch(float pitch) override;
    float Pitch() const override;
    void SetLoop(bool loop) override;
    bool Loop() const override;
    void Play() override;
    void PlayOneShot(const std::string& clipKey) override;
    void Stop() override;
    bool IsPlaying() const override;

private:
    Engine::Ref<Engine::AudioSource> source_;
    std::optional<std::string> clipKey_;
};

}  // namespace Quorvel::Common::Components
