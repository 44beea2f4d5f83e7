/*
 * Passes the sound manager's calls on to an engine audio source held by Ref. Once that source is
 * gone, setters and playback do nothing and the getters answer volume 0, pitch 1, not looping and
 * not playing.
 */
#include "src/Shared/Components/Audio/EngineAudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace Quorvel::Common::Components {

EngineAudioSource::EngineAudioSource(Engine::AudioSource* source) : source_(source) {}

void EngineAudioSource::SetClip(std::optional<std::string> clipKey) {
    clipKey_ = std::move(clipKey);
    // The key is remembered even without a source, so Clip() reports what was asked for; no key
    // takes the clip off the source.
    if (source_) source_->clip = clipKey_ ? Engine::AudioClip::Load(*clipKey_) : nullptr;
}

void EngineAudioSource::SetVolume(float volume) {
    if (source_) source_->volume = volume;
}
float EngineAudioSource::Volume() const {
    return source_ ? source_->volume : 0.0f;
}
void EngineAudioSource::SetPitch(float pitch) {
    if (source_) source_->pitch = pitch;
}
float EngineAudioSource::Pitch() const {
    return source_ ? source_->pitch : 1.0f;
}
void EngineAudioSource::SetLoop(bool loop) {
    if (source_) source_->loop = loop;
}
bool EngineAudioSource::Loop() const {
    return source_ && source_->loop;
}

void EngineAudioSource::Play() {
    if (source_ && source_->clip) source_->Play();
}

void EngineAudioSource::PlayOneShot(const std::string& clipKey) {
    if (!source_) return;
    // The clip goes straight to the call, so the one set by SetClip stays in place.
    if (auto clip = Engine::AudioClip::Load(clipKey)) source_->PlayOneShot(clip);
}

void EngineAudioSource::Stop() {
    if (source_) source_->Stop();
}

bool EngineAudioSource::IsPlaying() const {
    return source_ && source_->IsPlaying();
}

}  // namespace Quorvel::Common::Components
