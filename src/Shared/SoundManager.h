#pragma once
// SoundManager: the one audio player of the app, a component among the
// persistent managers, with three sources: background music (looping), a
// looping effect and one-shot effects. Callers reach it through Instance.
//
// Two layers decide whether a sound plays: the three "on" flags (all set
// together by MuteAllAudio / TurnOnAllAudio) and IsMuted, the user's choice,
// kept across restarts in the preference "AudioMuted" (1 muted). A play
// request is ignored while its source is off or IsMuted is set. Turning sound
// back on does not restore stopped music or loops: their clips were cleared.
// ToggleAllAudio does not write the preference; callers store its result.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "src/Shared/IAudioSource.h"
#include "src/Shared/IPreferenceStore.h"

namespace Quorvel::Common {

class SoundManager : public Engine::Component {
public:
    struct Sources {
        std::shared_ptr<IAudioSource> sfxLooperSource;
        std::shared_ptr<IAudioSource> sfxPlayonceSource;
        std::shared_ptr<IAudioSource> musicSource;
    };

    // The one sound manager; null before one woke or after it was destroyed.
    static inline Engine::Ref<SoundManager> Instance;

    SoundManager(Sources sources, std::shared_ptr<IPreferenceStore> preferences);

    Engine::Event<bool> MutedCallback;  // true: all audio muted; false: turned on

    const std::string& PlayerPrefMutedKey() const { return playerPrefMutedKey; }
    bool IsMuted() const { return isMuted; }
    void SetIsMuted(bool muted) { isMuted = muted; }
    const std::optional<std::string>& MusicClip() const { return musicSource->Clip(); }

    void PlaySingle(const std::optional<std::string>& clip);
    void PlaySingle(const std::optional<std::string>& clip, float volume, float pitch);
    void PlayLoop(const std::optional<std::string>& clip);
    void PlayLoop(const std::optional<std::string>& clip, float volume, float pitch);
    void PlayBackgroundMusic(const std::optional<std::string>& clip);
    void PlayBackgroundMusic(const std::optional<std::string>& clip, float volume, float pitch);
    void StopLoop();
    void StopBackgroundMusic();
    void StopAllSingle() { sfxPlayonceSource->Stop(); }
    void KillAllSingleSFX() { sfxPlayonceSource->Stop(); }
    void KillAllLoopSFX() { StopLoop(); }
    void KillAllAudio();
    void TurnOnAllSingle() { sfxPlayonceSource->Play(); }
    void TurnOnLoop() { sfxLooperSource->Play(); }
    void TurnOnBackground() { musicSource->Play(); }
    void MuteAllAudio();
    void TurnOnAllAudio();
    bool ToggleAllAudio();

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    std::string playerPrefMutedKey = "AudioMuted";
    std::shared_ptr<IAudioSource> sfxLooperSource;
    std::shared_ptr<IAudioSource> sfxPlayonceSource;
    std::shared_ptr<IAudioSource> musicSource;
    std::shared_ptr<IPreferenceStore> preferences;
    float defaultSFXLooperVolume = 1, defaultSFXLooperPitch = 1;
    bool isSFXLooperOn = true;
    float defaultSFXPlayonceVolume = 1, defaultSFXPlayoncePitch = 1;
    bool isSFXPlayonceOn = true;
    float defaultMusicVolume = 1, defaultMusicPitch = 1;
    bool isBackgroundOn = true;
    bool isMuted = false;
};

}  // namespace Quorvel::Common
