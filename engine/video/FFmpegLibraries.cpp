/*
 * Defines the function pointers, null at first, and fills them from the system's shared libraries
 * on the first Load. One macro list drives both the definitions and the lookups, so a function
 * added there gets both. The outcome of that first attempt is kept for the whole process.
 */
#include "engine/video/FFmpegLibraries.h"

#include <dlfcn.h>

#include <mutex>
#include <stdexcept>
#include <string>

extern "C" {
#include <libavutil/macros.h>
}

namespace Engine::FFmpeg {

#define QUORVEL_FFMPEG_DEFINE(library, name) decltype(&::name) name = nullptr;
QUORVEL_FFMPEG_FUNCTIONS(QUORVEL_FFMPEG_DEFINE)
#undef QUORVEL_FFMPEG_DEFINE

namespace {

// The major versions built against: a library of another major version has
// another binary interface, so only these names are opened.
constexpr const char* kAvutil = "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
// A major version of 60 would give libavcodec.so.60.
constexpr const char* kAvcodec = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kAvformat = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kSwscale = "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);

void* Open(const char* soname) {
    // Kept loaded for the life of the process.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw std::runtime_error(std::string("video decoding is not available: ") + soname +
                                 " cannot be loaded");
    return handle;
}

// Returns an empty string on success, otherwise the reason. The exception is caught here so that
// call_once completes; one that escaped would leave the flag unset and the next Load would try
// again.
std::string LoadAll() {
    try {
        void* avutil = Open(kAvutil);
        void* avcodec = Open(kAvcodec);
        void* avformat = Open(kAvformat);
        void* swscale = Open(kSwscale);
// `library` becomes the name of a handle variable above: for av_malloc it is avutil.
#define QUORVEL_FFMPEG_RESOLVE(library, name)                          \
    name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    if (!name) throw std::runtime_error("video decoding is not available: " #name " is missing");
        QUORVEL_FFMPEG_FUNCTIONS(QUORVEL_FFMPEG_RESOLVE)
#undef QUORVEL_FFMPEG_RESOLVE
    } catch (const std::exception& ex) {
        return ex.what();
    }
    return {};
}

}  // namespace

void Load() {
    static std::once_flag once;
    static std::string failure;
    std::call_once(once, [] { failure = LoadAll(); });
    if (!failure.empty()) throw std::runtime_error(failure);
}

}  // namespace Engine::FFmpeg
