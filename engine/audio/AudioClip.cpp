/*
 * Turns an asset key or a path into a shared clip, and makes the mixer objects that sources play.
 * Load looks in the cache, then resolves the key and hands over to FromFile, which opens the
 * device before decoding because samples are converted to its format. The clip owns its chunk, the
 * pitched copies and the music, so pointers from Chunk and Music are valid only while the clip
 * lives.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "engine/audio/Audio.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace Engine {
namespace {

using ClipCache = std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>;

ClipCache& Cache() {
    // The releaser is registered once, when the cache is first used. A use count of 1 means that
    // only the map holds the clip.
    static ClipCache c = [] {
        // Clips only the cache still holds go at a scene change.
        Resources::AddUnusedAssetReleaser([] {
            return static_cast<std::size_t>(
                std::erase_if(Cache(), [](const auto& entry) { return entry.second.use_count() == 1; }));
        });
        return ClipCache{};
    }();
    return c;
}

// A copy of 16-bit interleaved samples played `pitch` times as fast
// (linear interpolation between neighbouring frames).
Mix_Chunk* Resample(const Mix_Chunk& src, float pitch, int channels) {
    const auto* in = reinterpret_cast<const Sint16*>(src.abuf);
    // A frame is one sample for each channel: in stereo 4 bytes, so 176400 bytes are 44100 frames.
    const std::size_t inFrames = src.alen / (sizeof(Sint16) * static_cast<std::size_t>(channels));
    // Interpolation needs a pair of frames. On null, Chunk falls back to the samples at normal
    // pitch.
    if (inFrames < 2) return nullptr;
    // 44100 frames become 22050 at pitch 2 and 88200 at pitch 0.5.
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(inFrames) / pitch);
    if (outFrames == 0) return nullptr;
    const std::size_t bytes = outFrames * static_cast<std::size_t>(channels) * sizeof(Sint16);
    auto* out = static_cast<Sint16*>(SDL_malloc(bytes));
    if (!out) return nullptr;
    for (std::size_t f = 0; f < outFrames; ++f) {
        double at = static_cast<double>(f) * pitch;
        auto i = static_cast<std::size_t>(at);
        // Keeps i + 1 inside the input. With 4 frames at pitch 0.5, output frame 7 falls at 3.5: i
        // becomes 2 and the fraction is capped at 1, which repeats the last frame.
        if (i >= inFrames - 1) i = inFrames - 2;
        double frac = std::min(1.0, at - static_cast<double>(i));
        for (int c = 0; c < channels; ++c) {
            double a = in[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            double b = in[(i + 1) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            out[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<Sint16>(std::lround(a + (b - a) * frac));
        }
    }
    Mix_Chunk* chunk = Mixer::Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out), static_cast<Uint32>(bytes));
    if (!chunk) {
        SDL_free(out);
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the samples too
    return chunk;
}

}  // namespace

AudioClip::~AudioClip() {
    // A non-null pointer also shows that the library was loaded. SDL_mixer stops a sound whose
    // chunk is freed, so a clip must be held for as long as it should be heard.
    if (music_) Mixer::Mix_FreeMusic(music_);
    for (auto& [p, c] : pitched_) Mixer::Mix_FreeChunk(c);
    if (chunk_) Mixer::Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view key) {
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto path = Resources::Resolve(key);
    if (!path) {
        Log::ErrorF("Audio clip '{}' was not found in the assets", key);
        return nullptr;
    }
    auto clip = FromFile(*path);
    if (!clip) return nullptr;
    // The key replaces the file stem set by FromFile: "Sounds/Coin" rather than "Coin". Failed
    // loads are not cached, so a later call tries again.
    clip->name_ = std::string(key);
    cache.emplace(std::string(key), clip);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& path) {
    if (!Audio::EnsureOpen()) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->path_ = path;
    clip->name_ = path.stem().string();
    // Decoding once gives the length and proves the file is a sound.
    if (!clip->Chunk()) {
        Log::ErrorF("Audio clip '{}' could not be read: {}", path.string(), Mix_GetError());
        return nullptr;
    }
    // At 44100 Hz in stereo this is 176400 bytes a second, so a chunk of 88200 bytes lasts 0.5
    // seconds.
    const double bytesPerSecond =
        static_cast<double>(Audio::Frequency()) * Audio::Channels() * sizeof(Sint16);
    clip->length_ = bytesPerSecond > 0 ? clip->chunk_->alen / bytesPerSecond : 0;
    return clip;
}

void AudioClip::ClearCache() {
    Cache().clear();
}

Mix_Chunk* AudioClip::Chunk(float pitch) {
    if (!chunk_) {
        if (!Audio::IsOpen()) return nullptr;
        // The file is opened and closed here: SDL_mixer does not close it on
        // every failure path when it is told to.
        SDL_RWops* rw = SDL_RWFromFile(path_.string().c_str(), "rb");
        if (!rw) return nullptr;
        chunk_ = Mixer::Mix_LoadWAV_RW(rw, 0);
        SDL_RWclose(rw);
        if (!chunk_) return nullptr;
    }
    // Keys run from 10 to 400. Pitch 1.237 gives 124 and plays at 1.24, while 1.004 gives 100 and
    // uses the original samples.
    int key = static_cast<int>(std::lround(std::clamp(pitch, 0.1f, 4.0f) * 100.0f));
    if (key == 100) return chunk_;
    if (auto it = pitched_.find(key); it != pitched_.end()) return it->second;
    Mix_Chunk* copy = Resample(*chunk_, static_cast<float>(key) / 100.0f, Audio::Channels());
    // The fallback is not stored under the key, so the next call tries to resample again.
    if (!copy) return chunk_;
    pitched_[key] = copy;
    return copy;
}

Mix_Music* AudioClip::Music() {
    if (!music_ && Audio::IsOpen()) music_ = Mixer::Mix_LoadMUS(path_.string().c_str());
    return music_;
}

}  // namespace Engine
