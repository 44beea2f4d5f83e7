/*
 * Stores what it is told and hands it back, so code that drives an audio source can run without
 * sound. Clip playback and one-shots have separate flags, and IsPlaying reports either of them.
 */
#pragma once
// An audio source that plays nothing and keeps its state: what it would be
// playing, and the one-shots it was asked to play.

#include <vector>

#include "src/Shared/IAudioSource.h"

namespace Quorvel::Common {

class NullAudioSource : public IAudioSource {
public:
    void SetClip(std::optional<std::string> clipKey) override { clip = std::move(clipKey); }
    const std::optional<std::string>& Clip() const override { return clip; }
    void SetVolume(float v) override { volume = v; }
    float Volume() const override { return volume; }
    void SetPitch(float p) override { pitch = p; }
    float Pitch() const override { return pitch; }
    void SetLoop(bool l) override { loop = l; }
    bool Loop() const override { return loop; }
    // Without a clip this leaves the source not playing, even if it was playing before.
    void Play() override { playing = clip.has_value(); }
    void PlayOneShot(const std::string& clipKey) override {
        oneShots.push_back(clipKey);
        // Nothing ends a one-shot by itself, so IsPlaying stays true until Stop, which keeps the
        // list of one-shots.
        playingOneShot = true;
    }
    void Stop() override {
        playing = false;
        playingOneShot = false;
    }
    bool IsPlaying() const override { return playing || playingOneShot; }

    const std::vector<std::string>& OneShots() const { return oneShots; }

private:
    std::optional<std::string> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playing = false;
    bool playingOneShot = false;
    std::vector<std::string> oneShots;
};

}  // namespace Quorvel::Common
