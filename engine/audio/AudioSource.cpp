/*
 * Plays clips and tracks what still belongs to each source. A play takes a new serial and writes
 * it in a table shared by the sources; stopping, volume changes and state checks compare serials
 * first, so a source leaves alone a channel that has passed to another. Play stops the old sound,
 * starts the new one, sets its volume and then raises Started. Update polls once a frame for ended
 * sounds and music wraps.
 */
#include "engine/audio/AudioSource.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

// Which play owns each mixer channel and the music: a channel reused by
// another play, or the music replaced, no longer counts for the old owner.
struct Owners {
    // Indexed by mixer channel and grown as higher channels come into use. Serials start at 1, so
    // 0 means no owner.
    std::vector<std::uint64_t> channels;
    std::uint64_t music = 0;
    std::uint64_t nextSerial = 1;
};
Owners& O() {
    static Owners o;
    return o;
}

bool ChannelOwned(int channel, std::uint64_t serial) {
    // Both tests are needed: the serial stays in the table after a sound ends, and a reused
    // channel is playing but carries another serial.
    auto& o = O();
    return channel >= 0 && static_cast<std::size_t>(channel) < o.channels.size() &&
           o.channels[static_cast<std::size_t>(channel)] == serial && Mixer::Mix_Playing(channel) != 0;
}

int StartOnChannel(Mix_Chunk* chunk, int loops, std::uint64_t serial) {
    // Channel -1 asks for a free one. The loop count is of repeats: 0 plays once, -1 without end.
    int ch = Mixer::Mix_PlayChannel(-1, chunk, loops);
    if (ch < 0) {
        Log::WarningF("Audio: no free channel to play a sound ({})", Mix_GetError());
        return -1;
    }
    auto& o = O();
    if (o.channels.size() <= static_cast<std::size_t>(ch))
        o.channels.resize(static_cast<std::size_t>(ch) + 1);
    o.channels[static_cast<std::size_t>(ch)] = serial;
    return ch;
}

}  // namespace

int AudioSource::EffectiveVolume(float scale) const {
    if (mute || Audio::Muted()) return 0;
    // The product is clamped, not each factor: volume 0.5 at scale 0.5 gives 32 of 128.
    return static_cast<int>(std::lround(std::clamp(volume * scale, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void AudioSource::Play() {
    if (!clip || !Audio::EnsureOpen()) return;
    // Must run before the new serial is taken, because Stop recognises the old sound by the old
    // serial.
    Stop();
    auto& o = O();
    serial_ = o.nextSerial++;
    loops_ = 0;
    if (kind == AudioSourceKind::Music) {
        Mix_Music* m = clip->Music();
        if (!m || Mixer::Mix_PlayMusic(m, loop ? -1 : 0) != 0) {
            Log::WarningF("Audio: music '{}' could not be played ({})", clip->Name(), Mix_GetError());
            return;
        }
        // This alone disowns the previous music source: its serial no longer matches, so its next
        // Update finds it ended.
        o.music = serial_;
        startTicks_ = SDL_GetTicks64();
    } else {
        Mix_Chunk* c = clip->Chunk(pitch);
        if (!c) return;
        channel_ = StartOnChannel(c, loop ? -1 : 0, serial_);
        if (channel_ < 0) return;
    }
    // A mixer channel keeps the volume of its last sound. Since -1 is never a real volume,
    // ApplyVolume is forced to set it.
    appliedVolume_ = -1;
    ApplyVolume();
    playing_ = true;
    Audio::Started().Invoke(Audio::Playback{clip->Name(), kind == AudioSourceKind::Music, loop,
                                            kind == AudioSourceKind::Music ? -1 : channel_});
}

void AudioSource::Stop() {
    // Cleared first so that Update does not raise Finished for a sound stopped by hand.
    playing_ = false;
    if (!Audio::IsOpen()) return;
    if (kind == AudioSourceKind::Music) {
        if (serial_ && O().music == serial_) {
            Mixer::Mix_HaltMusic();
            O().music = 0;
        }
    } else if (ChannelOwned(channel_, serial_)) {
        Mixer::Mix_HaltChannel(channel_);
    }
    channel_ = -1;
    for (auto& s : oneShots_) {
        if (ChannelOwned(s.channel, s.serial)) Mixer::Mix_HaltChannel(s.channel);
    }
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !Audio::EnsureOpen()) return;
    Mix_Chunk* c = oneShot->Chunk(pitch);
    if (!c) return;
    auto serial = O().nextSerial++;
    int ch = StartOnChannel(c, 0, serial);
    if (ch < 0) return;
    Mixer::Mix_Volume(ch, EffectiveVolume(volumeScale));
    oneShots_.push_back({ch, serial, volumeScale});
    Audio::Started().Invoke(Audio::Playback{oneShot->Name(), false, false, ch});
}

bool AudioSource::IsPlaying() const {
    if (!Audio::IsOpen() || !serial_) return false;
    if (kind == AudioSourceKind::Music) return O().music == serial_ && Mixer::Mix_PlayingMusic() != 0;
    return ChannelOwned(channel_, serial_);
}

int AudioSource::PlayingOneShots() const {
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                          [](auto& s) { return ChannelOwned(s.channel, s.serial); }));
}

double AudioSource::Played() const {
    return static_cast<double>(SDL_GetTicks64() - startTicks_) / 1000.0;
}

double AudioSource::Time() const {
    if (kind != AudioSourceKind::Music || !IsPlaying()) return 0;
    double length = clip->Length();
    double played = Played();
    // For a 10 second clip after 23 seconds, a looping source reads 3 and one that plays once
    // reads 10.
    return (loop && length > 0) ? std::fmod(played, length) : std::min(played, length);
}

void AudioSource::ApplyVolume() {
    if (!Audio::IsOpen()) return;
    int v = EffectiveVolume();
    // The mixer is called only when the main sound's volume changes. One-shots are set on every
    // call, each with its own scale.
    if (v != appliedVolume_) {
        appliedVolume_ = v;
        if (kind == AudioSourceKind::Music) {
            if (serial_ && O().music == serial_) Mixer::Mix_VolumeMusic(v);
        } else if (ChannelOwned(channel_, serial_)) {
            Mixer::Mix_Volume(channel_, v);
        }
    }
    for (auto& s : oneShots_) {
        if (ChannelOwned(s.channel, s.serial)) Mixer::Mix_Volume(s.channel, EffectiveVolume(s.scale));
    }
}

void AudioSource::Update() {
    // Comes before the early return, so ended one-shots are dropped even when no Play is active.
    std::erase_if(oneShots_, [](auto& s) { return !ChannelOwned(s.channel, s.serial); });
    if (!playing_) return;
    ApplyVolume();
    bool now = IsPlaying();
    if (now && kind == AudioSourceKind::Music && loop && clip->Length() > 0) {
        // With a 10 second clip, 23.5 seconds played make 2 wraps; a late frame raises Looped once
        // for each wrap it missed.
        int wraps = static_cast<int>(Played() / clip->Length());
        while (loops_ < wraps) {
            ++loops_;
            looped_.Invoke();
            // A handler may have stopped the music, and then the remaining wraps are not reported.
            if (!IsPlaying()) break;
        }
    }
    if (!now) {
        // Cleared before the event so that a handler can call Play again without its new state
        // being overwritten.
        playing_ = false;
        finished_.Invoke();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace Engine
