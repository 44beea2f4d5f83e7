/*
 * Decodes the video stream of a clip held in memory or in a file into timed frames, and converts
 * the current frame into an RGBA surface. FFmpeg pulls its bytes through callbacks into a Source,
 * which State owns together with the FFmpeg objects. Decode advances to the next frame and
 * ConvertInto reads the frame it left, so Decode must succeed first. Seek moves the demuxer and
 * clears the decoder, after which Decode has to run again before a conversion.
 */
#include "engine/video/VideoDecoder.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/video/FFmpegLibraries.h"

namespace Engine {

// FFmpeg's functions are called through the pointers loaded on first use.
using namespace FFmpeg;

namespace {

constexpr int kReadBufferBytes = 64 * 1024;
constexpr double kFallbackFrameRate = 30;
// The containers a clip may come in (demuxer names as FFmpeg spells them).
constexpr const char* kFormats = "mov,matroska,avi,ogg,mpeg";

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Where the demuxer's bytes come from.
struct Source {
    virtual ~Source() = default;
    // Returns the number of bytes copied, or a negative AVERROR code; the end is reported as
    // AVERROR_EOF, since FFmpeg does not take 0 as the end of the data.
    virtual int Read(std::uint8_t* into, int size) = 0;
    // As the AVIOContext seek callback: AVSEEK_SIZE asks for the size.
    virtual std::int64_t Seek(std::int64_t offset, int whence) = 0;
};

struct MemorySource final : Source {
    std::string bytes;
    std::int64_t at = 0;
    explicit MemorySource(std::string b) : bytes(std::move(b)) {}
    int Read(std::uint8_t* into, int size) override {
        const auto left = static_cast<std::int64_t>(bytes.size()) - at;
        if (left <= 0) return AVERROR_EOF;
        // With 100 bytes and `at` 80, a request for 64 copies 20; the next call finds none left
        // and reports the end.
        const int n = static_cast<int>(std::min<std::int64_t>(left, size));
        std::copy_n(bytes.data() + at, n, reinterpret_cast<char*>(into));
        at += n;
        return n;
    }
    std::int64_t Seek(std::int64_t offset, int whence) override {
        const auto size = static_cast<std::int64_t>(bytes.size());
        std::int64_t to = 0;
        switch (whence & ~AVSEEK_FORCE) {
            case AVSEEK_SIZE:
                return size;
            case SEEK_SET:
                to = offset;
                break;
            case SEEK_CUR:
                to = at + offset;
                break;
            case SEEK_END:
                to = size + offset;
                break;
            default:
                return AVERROR(EINVAL);
        }
        if (to < 0 || to > size) return AVERROR(EINVAL);
        at = to;
        return at;
    }
};

struct FileSource final : Source {
    std::FILE* file = nullptr;
    std::int64_t size = 0;
    explicit FileSource(const std::filesystem::path& path) {
        file = std::fopen(path.c_str(), "rb");
        if (!file) throw std::runtime_error("there is no file " + path.string());
        // The error_code overload does not throw, which matters because a throw here would skip
        // the destructor and leave the file open. On failure the size becomes -1.
        std::error_code ec;
        size = static_cast<std::int64_t>(std::filesystem::file_size(path, ec));
    }
    ~FileSource() override {
        if (file) std::fclose(file);
    }
    int Read(std::uint8_t* into, int n) override {
        const std::size_t got = std::fread(into, 1, static_cast<std::size_t>(n), file);
        if (got == 0) return std::ferror(file) ? AVERROR(EIO) : AVERROR_EOF;
        return static_cast<int>(got);
    }
    std::int64_t Seek(std::int64_t offset, int whence) override {
        whence &= ~AVSEEK_FORCE;
        if (whence == AVSEEK_SIZE) return size;
        if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return AVERROR(EINVAL);
        if (fseeko(file, offset, whence) != 0) return AVERROR(EIO);
        return ftello(file);
    }
};

int ReadPacket(void* opaque, std::uint8_t* buffer, int size) {
    return static_cast<Source*>(opaque)->Read(buffer, size);
}
std::int64_t SeekSource(void* opaque, std::int64_t offset, int whence) {
    return static_cast<Source*>(opaque)->Seek(offset, whence);
}
// Nested opens (external references, playlists): refused.
int RefuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

}  // namespace

struct VideoDecoder::State {
    std::unique_ptr<Source> source;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    AVRational timeBase{1, 1};
    std::int64_t startTime = 0;
    double frameRate = kFallbackFrameRate;
    double duration = 0;
    int frameCount = 0;
    bool flushed = false;  // the demuxer ran dry and the decoder was told
    bool ended = false;
    bool haveFrame = false;
    double lastSeconds = -1;

    // Also cleans up after a failed Open, when some pointers are still null. The format context
    // goes before the I/O context it reads through; with AVFMT_FLAG_CUSTOM_IO, closing it leaves
    // `io` to be freed here. `source` is a member, so it outlives this body and the callbacks keep
    // a valid target.
    ~State() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        // FFmpeg may have replaced the buffer since Open, so the current one is taken from `io`.
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<State> state) : s_(std::move(state)) {}
VideoDecoder::~VideoDecoder() = default;

namespace {

std::unique_ptr<VideoDecoder::State> Open(std::unique_ptr<Source> source) {
    // What goes wrong reaches the caller as an exception; FFmpeg's own notes stay off stderr.
    FFmpeg::Load();
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    // Created only after Load, because the destructor calls through the loaded pointers. Later
    // results go into `s` as they appear, so a throw further down frees them.
    auto s = std::make_unique<VideoDecoder::State>();
    s->source = std::move(source);
    auto* buffer = static_cast<unsigned char*>(av_malloc(kReadBufferBytes));
    if (!buffer) throw std::runtime_error("out of memory");
    s->io =
        avio_alloc_context(buffer, kReadBufferBytes, 0, s->source.get(), &ReadPacket, nullptr, &SeekSource);
    if (!s->io) {
        av_free(buffer);
        throw std::runtime_error("out of memory");
    }
    s->format = avformat_alloc_context();
    if (!s->format) throw std::runtime_error("out of memory");
    s->format->pb = s->io;
    s->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    s->format->io_open = &RefuseOpen;
    // Both lists are copied with av_strdup because the context frees them with FFmpeg's allocator.
    // Only the demuxers in kFormats may be used.
    s->format->protocol_whitelist = av_strdup("none");
    s->format->format_whitelist = av_strdup(kFormats);
    if (int r = avformat_open_input(&s->format, "", nullptr, nullptr); r < 0) {
        // avformat_open_input frees the context on failure.
        s->format = nullptr;
        throw std::runtime_error("not a video file this build can read (" + ErrorText(r) + ")");
    }
    if (int r = avformat_find_stream_info(s->format, nullptr); r < 0)
        throw std::runtime_error("the video's streams could not be read (" + ErrorText(r) + ")");
    const AVCodec* decoder = nullptr;
    s->stream = av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s->stream < 0 || !decoder)
        throw std::runtime_error("the file holds no video stream this build can decode");
    AVStream* st = s->format->streams[s->stream];
    s->codec = avcodec_alloc_context3(decoder);
    if (!s->codec) throw std::runtime_error("out of memory");
    if (int r = avcodec_parameters_to_context(s->codec, st->codecpar); r < 0)
        throw std::runtime_error("the video stream cannot be decoded (" + ErrorText(r) + ")");
    // hardware_concurrency may return 0 when the number is unknown, which becomes 1 thread; 16
    // becomes 4.
    s->codec->thread_count = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    if (int r = avcodec_open2(s->codec, decoder, nullptr); r < 0)
        throw std::runtime_error("the video stream cannot be decoded (" + ErrorText(r) + ")");
    if (s->codec->width <= 0 || s->codec->height <= 0)
        throw std::runtime_error("the video has no picture size");
    // Each frame becomes an RGBA surface and a texture: a file that claims a
    // huge picture is refused before anything of that size is allocated.
    if (s->codec->width > VideoDecoder::MAX_SIDE || s->codec->height > VideoDecoder::MAX_SIDE)
        throw std::runtime_error("the video's picture of " + std::to_string(s->codec->width) + "x" +
                                 std::to_string(s->codec->height) + " is larger than " +
                                 std::to_string(VideoDecoder::MAX_SIDE) + " on a side");
    s->frame = av_frame_alloc();
    s->packet = av_packet_alloc();
    if (!s->frame || !s->packet) throw std::runtime_error("out of memory");

    s->timeBase = st->time_base;
    s->startTime = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    // The average rate is preferred; 30000/1001 gives about 29.97. If neither is usable,
    // kFallbackFrameRate stays.
    for (AVRational rate : {st->avg_frame_rate, st->r_frame_rate}) {
        if (rate.num > 0 && rate.den > 0) {
            s->frameRate = av_q2d(rate);
            break;
        }
    }
    // The stream counts in its own time base: 450000 ticks of 1/90000 s are 5 s. The container's
    // duration, the second choice, is in units of 1/AV_TIME_BASE s.
    if (st->duration > 0 && st->duration != AV_NOPTS_VALUE) {
        s->duration = static_cast<double>(st->duration) * av_q2d(st->time_base);
    } else if (s->format->duration > 0) {
        s->duration = static_cast<double>(s->format->duration) / AV_TIME_BASE;
    }
    if (st->nb_frames > 0) {
        s->frameCount = static_cast<int>(std::min<std::int64_t>(st->nb_frames, INT32_MAX));
    } else if (s->duration > 0) {
        // An estimate: 5 s at 29.97 frames per second is 149.85, rounded to 150. With no duration
        // either, the count stays 0.
        s->frameCount = static_cast<int>(std::lround(s->duration * s->frameRate));
    }
    return s;
}

}  // namespace

std::unique_ptr<VideoDecoder> VideoDecoder::FromMemory(std::string bytes) {
    if (bytes.empty()) throw std::runtime_error("the video is empty");
    return std::unique_ptr<VideoDecoder>(
        new VideoDecoder(Open(std::make_unique<MemorySource>(std::move(bytes)))));
}

std::unique_ptr<VideoDecoder> VideoDecoder::FromFile(const std::filesystem::path& path) {
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(Open(std::make_unique<FileSource>(path))));
}

int VideoDecoder::Width() const {
    return s_->codec->width;
}
int VideoDecoder::Height() const {
    return s_->codec->height;
}
double VideoDecoder::FrameRate() const {
    return s_->frameRate;
}
double VideoDecoder::Duration() const {
    return s_->duration;
}
int VideoDecoder::FrameCount() const {
    return s_->frameCount;
}

// Asks the decoder for a frame first and feeds it a packet only when it answers EAGAIN, so frames
// it has ready come out before more is read. On false, `seconds` is unchanged and no frame is
// held.
bool VideoDecoder::Decode(double& seconds) {
    State& s = *s_;
    s.haveFrame = false;
    while (!s.ended) {
        int r = avcodec_receive_frame(s.codec, s.frame);
        if (r == 0) {
            std::int64_t pts = s.frame->best_effort_timestamp;
            if (pts == AV_NOPTS_VALUE) {
                // A frame without a timestamp follows the last one by one frame period: after 2.0
                // s at 25 per second comes 2.04 s.
                seconds = s.lastSeconds < 0 ? 0 : s.lastSeconds + 1 / s.frameRate;
            } else {
                seconds = static_cast<double>(pts - s.startTime) * av_q2d(s.timeBase);
            }
            // Timestamps before startTime would be negative; they become 0, which also keeps
            // lastSeconds from looking unset.
            seconds = std::max(0.0, seconds);
            s.lastSeconds = seconds;
            s.haveFrame = true;
            return true;
        }
        if (r != AVERROR(EAGAIN)) {
            // The end once drained; any other failure ends the stream too.
            s.ended = true;
            break;
        }
        if (s.flushed) {
            s.ended = true;
            break;
        }
        r = av_read_frame(s.format, s.packet);
        if (r < 0) {
            // A null packet tells the decoder to give out the frames it still holds back. Any read
            // error is treated as the end.
            avcodec_send_packet(s.codec, nullptr);
            s.flushed = true;
            continue;
        }
        if (s.packet->stream_index == s.stream) {
            // A packet that does not decode is skipped; the stream goes on.
            avcodec_send_packet(s.codec, s.packet);
        }
        // av_read_frame hands over a new reference each time, also for packets of other streams,
        // so each is released.
        av_packet_unref(s.packet);
    }
    return false;
}

bool VideoDecoder::ConvertInto(SDL_Surface* target) {
    State& s = *s_;
    if (!s.haveFrame || !target || target->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    const AVFrame& f = *s.frame;
    // The context is reused while sizes and format match; otherwise it is freed and replaced, so
    // the old pointer must not be kept.
    s.scaler =
        sws_getCachedContext(s.scaler, f.width, f.height, static_cast<AVPixelFormat>(f.format), target->w,
                             target->h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scaler) return false;
    std::uint8_t* planes[4] = {static_cast<std::uint8_t*>(target->pixels), nullptr, nullptr, nullptr};
    int strides[4] = {target->pitch, 0, 0, 0};
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    const int rows = sws_scale(s.scaler, f.data, f.linesize, 0, f.height, planes, strides);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    return rows > 0;
}

// Lands on a key frame at or before the time where the container allows it, so the next Decode may
// return an earlier frame; reaching the exact time takes further Decode calls.
void VideoDecoder::Seek(double seconds) {
    State& s = *s_;
    // 2.5 s in a 1/90000 time base is 225000 ticks past startTime; a negative time becomes 0.
    const auto target =
        s.startTime + static_cast<std::int64_t>(std::floor(std::max(0.0, seconds) / av_q2d(s.timeBase)));
    if (av_seek_frame(s.format, s.stream, target, AVSEEK_FLAG_BACKWARD) < 0) {
        // Without an index: back to the first byte and read on from there.
        avio_seek(s.format->pb, 0, SEEK_SET);
        avformat_flush(s.format);
    }
    // Drops frames from the old position and takes the decoder out of its drained state, so
    // decoding works again after the end.
    avcodec_flush_buffers(s.codec);
    s.flushed = false;
    s.ended = false;
    s.haveFrame = false;
    s.lastSeconds = -1;
}

}  // namespace Engine
