/*
 * Plays, stops and mutes sound through three audio sources. Awake claims Instance, records each
 * source's starting volume and pitch, and applies the stored mute choice; the short play overloads
 * pass those recorded defaults to the full ones. PlaySingle, PlayLoop and PlayBackgroundMusic
 * check the flags before they touch a source.
 */
#include "src/Shared/SoundManager.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "src/Shared/NullAudioSource.h"

namespace Quorvel::Common {

namespace {
// A missing source becomes a NullAudioSource, so the methods below call their sources without null
// checks.
std::shared_ptr<IAudioSource> OrNull(std::shared_ptr<IAudioSource> s) {
    return s ? std::move(s) : std::make_shared<NullAudioSource>();
}
}  // namespace

SoundManager::SoundManager(Sources sources, std::shared_ptr<IPreferenceStore> prefs)
    : sfxLooperSource(OrNull(std::move(sources.sfxLooperSource))),
      sfxPlayonceSource(OrNull(std::move(sources.sfxPlayonceSource))),
      musicSource(OrNull(std::move(sources.musicSource))),
      preferences(std::move(prefs)) {}

void SoundManager::Awake() {
    // A second manager destroys its own object and returns before it touches the sources, so the
    // first stays Instance.
    if (Instance && Instance.Get() != this) {
        Engine::GameObject::Destroy(&GetGameObject());
        return;
    }
    Instance = this;
    sfxLooperSource->SetLoop(true);
    musicSource->SetLoop(true);
    // Read before a play call can overwrite them: custom volumes and pitches are written to the
    // same sources.
    defaultSFXLooperVolume = sfxLooperSource->Volume();
    defaultSFXLooperPitch = sfxLooperSource->Pitch();
    defaultSFXPlayonceVolume = sfxPlayonceSource->Volume();
    defaultSFXPlayoncePitch = sfxPlayonceSource->Pitch();
    defaultMusicVolume = musicSource->Volume();
    defaultMusicPitch = musicSource->Pitch();
    // Without a store or a stored value this is 0, which leaves sound on.
    int stored = preferences ? preferences->GetInt(playerPrefMutedKey, 0) : 0;
    isMuted = stored == 1;
    if (isMuted) {
        MuteAllAudio();
    } else {
        TurnOnAllAudio();
    }
}

void SoundManager::OnDestroy() {
    // A duplicate destroyed by Awake must not clear the reference to the manager still in use.
    if (Instance.Get() == this) Instance.Reset();
}

void SoundManager::PlaySingle(const std::optional<std::string>& clip) {
    if (!clip) return;
    PlaySingle(clip, defaultSFXPlayonceVolume, defaultSFXPlayoncePitch);
}

void SoundManager::PlaySingle(const std::optional<std::string>& clip, float volume, float pitch) {
    if (!isSFXPlayonceOn || isMuted || !clip) return;
    sfxPlayonceSource->SetVolume(volume);
    sfxPlayonceSource->SetPitch(pitch);
    sfxPlayonceSource->PlayOneShot(*clip);
}

void SoundManager::PlayLoop(const std::optional<std::string>& clip) {
    PlayLoop(clip, defaultSFXLooperVolume, defaultSFXLooperPitch);
}

void SoundManager::PlayLoop(const std::optional<std::string>& clip, float volume, float pitch) {
    // An absent clip is not refused here, unlike in PlaySingle: it ends the current loop and
    // leaves the source without a clip.
    if (!isSFXLooperOn || isMuted) return;
    sfxLooperSource->Stop();
    sfxLooperSource->SetClip(clip);
    sfxLooperSource->SetVolume(volume);
    sfxLooperSource->SetPitch(pitch);
    sfxLooperSource->Play();
}

void SoundManager::PlayBackgroundMusic(const std::optional<std::string>& clip) {
    PlayBackgroundMusic(clip, defaultMusicVolume, defaultMusicPitch);
}

void SoundManager::PlayBackgroundMusic(const std::optional<std::string>& clip, float volume, float pitch) {
    if (!isBackgroundOn || isMuted) return;
    musicSource->Stop();
    // Cleared first so that the old clip is never paired with the new volume and pitch.
    musicSource->SetClip(std::nullopt);
    musicSource->SetVolume(volume);
    musicSource->SetPitch(pitch);
    musicSource->SetClip(clip);
    musicSource->Play();
}

void SoundManager::StopLoop() {
    sfxLooperSource->Stop();
    sfxLooperSource->SetClip(std::nullopt);
}

void SoundManager::StopBackgroundMusic() {
    musicSource->Stop();
    musicSource->SetClip(std::nullopt);
}

// Leaves the flags alone, so the next play request is heard, unlike after MuteAllAudio.
void SoundManager::KillAllAudio() {
    StopBackgroundMusic();
    StopLoop();
    sfxPlayonceSource->Stop();
}

void SoundManager::MuteAllAudio() {
    StopBackgroundMusic();
    StopLoop();
    sfxPlayonceSource->Stop();
    isBackgroundOn = isSFXLooperOn = isSFXPlayonceOn = false;
    MutedCallback.Invoke(true);
}

void SoundManager::TurnOnAllAudio() {
    musicSource->Play();
    sfxLooperSource->Play();
    sfxPlayonceSource->Play();
    isBackgroundOn = isSFXLooperOn = isSFXPlayonceOn = true;
    MutedCallback.Invoke(false);
}

bool SoundManager::ToggleAllAudio() {
    // Flipped before the calls below so that a MutedCallback handler reading IsMuted sees the new
    // choice.
    isMuted = !isMuted;
    if (!isMuted) {
        TurnOnAllAudio();
    } else {
        MuteAllAudio();
    }
    return isMuted;
}

}  // namespace Quorvel::Common
