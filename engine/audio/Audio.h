#pragma once
// Engine::Audio: the audio device (SDL2_mixer) shared by every clip and
// source. It opens on first use (44.1 kHz, 16-bit, stereo, 32 channels);
// where no device can be opened (no driver) it says so once and everything
// of the audio layer does nothing. Headless runs use SDL_AUDIODRIVER=dummy,
// which plays in real time into nowhere.
//
// Mute is global and observable: sources play at volume 0 while it is on
// and pick their volume up again when it goes off. It is not stored: the
// system's sound settings keep the preference and set it here. When the
// runtime shuts down all playback stops and the clip cache is emptied; the
// device stays open for the next runtime.
//
// Started is raised each time the mixer has taken a sound to play: an
// effect on a channel (a source's Play or a one-shot) or the music. It names
// the clip by its key, so tools and tests can hear what plays headless.

#include <string>

#include "engine/core/Event.h"

namespace Engine {

class Audio {
public:
    struct Playback {
        std::string clip;  // the clip's key (or file stem)
        bool music = false;
        bool looping = false;
        int channel = -1;  // the mixer channel of an effect; -1 for the music
    };

    // Opens the device if it is not open; false when it cannot be.
    static bool EnsureOpen();
    static bool IsOpen();

    static void SetMuted(bool muted);
    static bool Muted();
    static Event<bool>& MuteChanged();
    static Event<const Playback&>& Started();

    // Halts every channel and the music.
    static void StopAll();

    // The mixer's output format (valid once open).
    static int Frequency();
    static int Channels();
};

}  // namespace Engine
