#pragma once
// The FFmpeg functions the video decoder calls, loaded from the system's
// shared libraries the first time a video is opened. FFmpeg's libraries pull
// in well over a hundred others (every codec's own library); linking them
// into the executable made every start-up load and relocate all of them,
// though only one screen ever plays a video.
//
// Each function is a pointer of the same name and type as FFmpeg's own, in
// namespace Engine::FFmpeg, so the decoder calls them as it would call
// FFmpeg directly once `FFmpeg::Load()` has succeeded.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

// X(library, function) for each function the decoder calls.
#define QUORVEL_FFMPEG_FUNCTIONS(X)           \
    X(avutil, av_frame_alloc)                 \
    X(avutil, av_frame_free)                  \
    X(avutil, av_free)                        \
    X(avutil, av_freep)                       \
    X(avutil, av_log_set_level)               \
    X(avutil, av_malloc)                      \
    X(avutil, av_strdup)                      \
    X(avutil, av_strerror)                    \
    X(avcodec, av_packet_alloc)               \
    X(avcodec, av_packet_free)                \
    X(avcodec, av_packet_unref)               \
    X(avcodec, avcodec_alloc_context3)        \
    X(avcodec, avcodec_flush_buffers)         \
    X(avcodec, avcodec_free_context)          \
    X(avcodec, avcodec_open2)                 \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_receive_frame)         \
    X(avcodec, avcodec_send_packet)           \
    X(avformat, av_find_best_stream)          \
    X(avformat, av_read_frame)                \
    X(avformat, av_seek_frame)                \
    X(avformat, avformat_alloc_context)       \
    X(avformat, avformat_close_input)         \
    X(avformat, avformat_find_stream_info)    \
    X(avformat, avformat_flush)               \
    X(avformat, avformat_open_input)          \
    X(avformat, avio_alloc_context)           \
    X(avformat, avio_context_free)            \
    X(avformat, avio_seek)                    \
    X(swscale, sws_freeContext)               \
    X(swscale, sws_getCachedContext)          \
    X(swscale, sws_scale)

namespace Engine::FFmpeg {

#define QUORVEL_FFMPEG_DECLARE(library, name) extern decltype(&::name) name;
QUORVEL_FFMPEG_FUNCTIONS(QUORVEL_FFMPEG_DECLARE)
#undef QUORVEL_FFMPEG_DECLARE

// Loads the libraries once (thread-safe) and resolves every function; throws
// std::runtime_error naming what is missing when a library or function
// cannot be found, on this call and every later one.
void Load();

}  // namespace Engine::FFmpeg
