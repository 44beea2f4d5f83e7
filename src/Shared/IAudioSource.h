#pragma once
// What the sound manager needs of an audio source of the engine: a clip by
// asset key, volume, pitch, looping, play, play-once and stop. The engine's
// audio layer gives the real one; NullAudioSource plays nothing and keeps
// its state (headless runs, tests).

#include <optional>
#include <string>

namespace Quorvel::Common {

class IAudioSource {
public:
    virtual ~IAudioSource() = default;
    virtual void SetClip(std::optional<std::string> clipKey) = 0;
    virtual const std::optional<std::string>& Clip() const = 0;
    virtual void SetVolume(float volume) = 0;
    virtual float Volume() const = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual float Pitch() const = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual bool Loop() const = 0;
    // Plays the source's clip from its start (nothing without a clip).
    virtual void Play() = 0;
    // Plays a clip once, over whatever the source plays already.
    virtual void PlayOneShot(const std::string& clipKey) = 0;
    // Stops the source and every one-shot on it.
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
};

}  // namespace Quorvel::Common
