#include "engine/audio/MixerLibrary.h"

#include <dlfcn.h>

namespace Engine::Mixer {

#define QUORVEL_MIXER_DEFINE(name) decltype(&::name) name = nullptr;
QUORVEL_MIXER_FUNCTIONS(QUORVEL_MIXER_DEFINE)
#undef QUORVEL_MIXER_DEFINE

namespace {

// The library's name for the SDL2 series built against (another series has
// another binary interface, so only this name is opened).
constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

std::string LoadAll() {
    // Kept loaded for the life of the process.
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return std::string(kSoname) + " cannot be loaded";
#define QUORVEL_MIXER_RESOLVE(name)                                       \
    name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));     \
    if (!name) return std::string(kSoname) + " has no " #name;
    QUORVEL_MIXER_FUNCTIONS(QUORVEL_MIXER_RESOLVE)
#undef QUORVEL_MIXER_RESOLVE
    return {};
}

struct State {
    bool tried = false;
    std::string failure;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

const std::string& Load() {
    // Audio runs on the main thread only: no lock.
    auto& s = S();
    if (!s.tried) {
        s.tried = true;
        s.failure = LoadAll();
    }
    return s.failure;
}

bool Loaded() {
    return S().tried && S().failure.empty();
}

}  // namespace Engine::Mixer
