/*
 * Holds one device state for the process and opens the mixer on first demand. EnsureOpen loads the
 * mixer library, starts SDL audio, opens the device, then reads back its format; open is set last,
 * so other code never sees a half-ready device. Either outcome is remembered, so a failed start is
 * not tried again. The mute flag and both events work without a device.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {
namespace {

struct AudioState {
    bool open = false;
    bool failed = false;
    bool muted = false;
    bool hooked = false;
    int frequency = 0;
    int channels = 0;
    Event<bool> muteChanged;
    Event<const Audio::Playback&> started;
};

AudioState& S() {
    static AudioState s;
    return s;
}

constexpr int kMixChannels = 32;

}  // namespace

bool Audio::EnsureOpen() {
    auto& s = S();
    if (s.open) return true;
    if (s.failed) return false;
    if (!s.hooked) {
        s.hooked = true;
        Runtime::OnShutdown()
            .Add([] {
                // Channels halt before the cache lets go of its clips, since dropping a clip can
                // free samples that a channel is still reading.
                StopAll();
                AudioClip::ClearCache();
            })
            .Release();
    }
    if (const std::string& failure = Mixer::Load(); !failure.empty()) {
        s.failed = true;
        Log::WarningF("Audio is off: the mixer did not load ({})", failure);
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        s.failed = true;
        Log::WarningF("Audio is off: the audio system did not start ({})", SDL_GetError());
        return false;
    }
    Mixer::Mix_Init(MIX_INIT_OGG);
    if (Mixer::Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        s.failed = true;
        Log::WarningF("Audio is off: no audio device could be opened ({})", Mix_GetError());
        // Without a device nothing plays for the rest of the run: the audio
        // system goes too, with the device watch thread it started.
        Mixer::Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mixer::Mix_AllocateChannels(kMixChannels);
    Uint16 format = 0;
    // The device may settle on other values than those requested, and clip lengths and resampling
    // are computed from these two.
    Mixer::Mix_QuerySpec(&s.frequency, &format, &s.channels);
    s.open = true;
    return true;
}

bool Audio::IsOpen() {
    return S().open;
}

void Audio::SetMuted(bool muted) {
    auto& s = S();
    // Setting the current value again raises no event.
    if (s.muted == muted) return;
    s.muted = muted;
    s.muteChanged.Invoke(muted);
}

bool Audio::Muted() {
    return S().muted;
}

Event<bool>& Audio::MuteChanged() {
    return S().muteChanged;
}

Event<const Audio::Playback&>& Audio::Started() {
    return S().started;
}

void Audio::StopAll() {
    // Until the library has loaded, the Mixer functions are null pointers, so this check must come
    // first.
    if (!S().open) return;
    Mixer::Mix_HaltChannel(-1);
    Mixer::Mix_HaltMusic();
}

int Audio::Frequency() {
    return S().frequency;
}
int Audio::Channels() {
    return S().channels;
}

}  // namespace Engine
