#pragma once
// Engine::AudioClip: a sound from a WAV or OGG file, loaded by asset key
// ("Sounds/Coin" -> assets/Sounds/Coin.ogg or .wav) or from a file path.
//
// A clip is decoded whole for effects (an SDL_mixer chunk) and streamed for
// music; each form is made the first time it is played. Pitch: SDL_mixer has
// none, so an effect played at a pitch other than 1 plays a resampled copy of
// its samples (pitch and speed change together, as a tape does; copies are
// kept per pitch, rounded to hundredths). Music always plays at pitch 1.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace Engine {

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Null (with an error logged) when the key names no file, the file is
    // not a sound or audio is off. Loads are kept by key until shutdown.
    static std::shared_ptr<AudioClip> Load(std::string_view key);
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& path);
    static void ClearCache();

    const std::string& Name() const { return name_; }
    // Seconds.
    double Length() const { return length_; }

    // The decoded form at a pitch (null when it cannot be made).
    Mix_Chunk* Chunk(float pitch = 1.0f);
    // The streamed form (null when the file cannot be streamed).
    Mix_Music* Music();

private:
    AudioClip() = default;
    std::string name_;
    std::filesystem::path path_;
    double length_ = 0;
    Mix_Chunk* chunk_ = nullptr;
    std::map<int, Mix_Chunk*> pitched_;  // pitch in hundredths -> resampled copy
    Mix_Music* music_ = nullptr;
};

}  // namespace Engine
