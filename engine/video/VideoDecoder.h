#pragma once
// Engine::VideoDecoder: the frames of a video file (MP4/MOV, WebM/Matroska,
// AVI, Ogg, MPEG) in order, decoded with FFmpeg's libraries and converted to
// RGBA32.
//
//     auto decoder = VideoDecoder::FromMemory(std::move(bytes));   // throws
//     double at;
//     while (decoder->Decode(at)) decoder->ConvertInto(surface);   // at: seconds
//
// Input only ever comes through our own reader (a file we open, or bytes in
// memory): the demuxer may open no URL or file of its own (no protocol is
// allowed and nested opens are refused), and only the container formats
// above are probed, so a playlist or a reference file cannot make it fetch
// anything.
//
// Decode() keeps one decoded frame (the one it returned) until the next call;
// ConvertInto() writes that frame into an RGBA32 surface of Width() x
// Height(). Corrupt packets are skipped; a read error ends the stream.
// Seek() goes to the key frame at or before a time (0: the first frame).

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Surface;

namespace Engine {

class VideoDecoder {
public:
    // Throws std::runtime_error saying why the bytes or the file cannot be decoded.
    // The largest picture side decoded (a frame of 4096x4096 is 64 MiB as RGBA).
    static constexpr int MAX_SIDE = 4096;

    static std::unique_ptr<VideoDecoder> FromMemory(std::string bytes);
    static std::unique_ptr<VideoDecoder> FromFile(const std::filesystem::path& path);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    int Width() const;
    int Height() const;
    // Frames a second as the stream states it, 30 when it does not.
    double FrameRate() const;
    // Seconds, as the container states it; 0 when it does not.
    double Duration() const;
    // As the container states it, else Duration() x FrameRate(); 0 when unknown.
    int FrameCount() const;

    // The next frame and its time in seconds from the clip's start; false at the end.
    bool Decode(double& seconds);
    // The frame of the last successful Decode into `target` (RGBA32, any size: scaled).
    bool ConvertInto(SDL_Surface* target);
    void Seek(double seconds);

    struct State;  // FFmpeg's contexts, private to the source file

private:
    explicit VideoDecoder(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

}  // namespace Engine
