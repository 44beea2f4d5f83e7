#pragma once
// Engine::AudioSource: plays clips on its object.
//
//   kind Effect  Play() plays `clip` on a mixer channel, over and over when
//                `loop` is set; PlayOneShot(clip) plays any clip once beside
//                it (several may overlap).
//   kind Music   Play() streams `clip` as the music, looping when `loop` is
//                set. There is one music stream: a music source that starts
//                stops the one that played before (which then reads as not
//                playing).
//
// `volume` (0..1), `mute` and the global Audio mute apply at once and every
// frame; `pitch` applies from the next Play/PlayOneShot of an effect (music
// plays at pitch 1). Disabling or destroying the source stops what it plays.
// Polled once a frame (Update): Finished is raised when a Play that does not
// loop has ended (by itself or by Audio::StopAll); Looped when the music
// wraps to its start. The music's time and wraps are counted on the real
// clock from Play, as the mixer streams it (SDL_mixer cannot tell the
// position of every format, WAV among them).

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class AudioSourceKind { Effect, Music };

class AudioSource : public Component {
public:
    AudioSourceKind kind = AudioSourceKind::Effect;
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    bool mute = false;

    void Play();
    void Stop();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    // The Play() sound (one-shots not included).
    bool IsPlaying() const;
    // One-shots of this source still sounding.
    int PlayingOneShots() const;
    // Seconds into the music's current cycle (0 for effects).
    double Time() const;
    // Wraps of the music since Play.
    int LoopCount() const { return loops_; }

    Event<>& Finished() { return finished_; }
    Event<>& Looped() { return looped_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    int EffectiveVolume(float scale = 1) const;
    double Played() const;
    void ApplyVolume();

    int channel_ = -1;
    std::uint64_t serial_ = 0;
    struct OneShot {
        int channel;
        std::uint64_t serial;
        float scale;
    };
    std::vector<OneShot> oneShots_;
    bool playing_ = false;  // what Update saw last frame
    std::uint64_t startTicks_ = 0;
    int loops_ = 0;
    int appliedVolume_ = -1;
    Event<> finished_;
    Event<> looped_;
};

}  // namespace Engine
