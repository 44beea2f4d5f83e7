#pragma once
// The SDL_mixer functions the audio layer calls, loaded from the system's
// shared library the first time audio opens. SDL_mixer pulls in every
// decoder it supports (a synthesiser with its sound servers, tracker and
// compressed formats): linked into the executable, they made each start-up
// load and relocate some twenty libraries before the first frame, though no
// sound plays before the player's first tap.
//
// Each function is a pointer of the same name and type as SDL_mixer's own,
// in namespace Engine::Mixer, so the audio layer calls `Mixer::Mix_...`
// once `Mixer::Load()` has succeeded (Audio::EnsureOpen calls it; nothing
// else plays without an open device).

#include <SDL_mixer.h>

#include <string>

// X(function) for each function the audio layer calls.
#define QUORVEL_MIXER_FUNCTIONS(X) \
    X(Mix_AllocateChannels)        \
    X(Mix_CloseAudio)              \
    X(Mix_FreeChunk)               \
    X(Mix_FreeMusic)               \
    X(Mix_HaltChannel)             \
    X(Mix_HaltMusic)               \
    X(Mix_Init)                    \
    X(Mix_LoadMUS)                 \
    X(Mix_LoadWAV_RW)              \
    X(Mix_OpenAudio)               \
    X(Mix_PlayChannel)             \
    X(Mix_PlayMusic)               \
    X(Mix_Playing)                 \
    X(Mix_PlayingMusic)            \
    X(Mix_QuerySpec)               \
    X(Mix_QuickLoad_RAW)           \
    X(Mix_Quit)                    \
    X(Mix_Volume)                  \
    X(Mix_VolumeMusic)

namespace Engine::Mixer {

#define QUORVEL_MIXER_DECLARE(name) extern decltype(&::name) name;
QUORVEL_MIXER_FUNCTIONS(QUORVEL_MIXER_DECLARE)
#undef QUORVEL_MIXER_DECLARE

// Opens the library and resolves every function, once per process. Returns
// an empty string on success, or why audio cannot play (the same text on
// each later call).
const std::string& Load();
// Whether Load() has succeeded.
bool Loaded();

}  // namespace Engine::Mixer
