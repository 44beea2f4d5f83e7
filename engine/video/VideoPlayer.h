#pragma once
// Engine::VideoPlayer: plays a clip's frames into memory for an image to
// show. A clip is a video file or one of the frame forms:
//
//   a video file   MP4/MOV, WebM/Matroska, AVI, Ogg or MPEG, decoded one
//                  frame at a time as the clock reaches it (VideoDecoder):
//                  the player keeps the frame shown and the next one only.
//   a frame list   a ".json" file:
//                    { "frameRate": 12,                  // frames a second, default 30
//                      "frames": "Frames",               // a folder: its .png files in name order
//                      "duration": 2.5 }                 // optional: seconds the clip lasts
//                  or "frames": ["a.png", "b.png", ...]; paths are relative to
//                  the JSON file's folder and cannot leave it (no "..", no
//                  absolute paths). A single frame with a "duration" is a
//                  still shown for that long.
//   a folder       its .png files in name order at 30 frames a second, or as
//                  its "video.json" says when it holds one (there "frames"
//                  may be left out: the folder's own .png files).
//   an image       one .png/.jpg: a still of one frame at 30 frames a second.
//
// `url` (a file path, a file:// URL or an http(s) URL) wins over `clip` (an
// asset key, e.g. "Videos/Onboarding" -> assets/Videos/Onboarding.json or
// the folder of that name). An http(s) video is downloaded through
// WebRequest into memory, at most `maxDownloadBytes` and within
// `downloadTimeoutSeconds`, and decoded from there; other URL schemes are
// refused. What cannot be loaded raises ErrorReceived and shows nothing.
// Logged messages leave out a URL's query (it may carry a signature).
//
// Prepare() loads on the next frame (a download takes as long as it takes)
// and then raises Prepared; on a player already prepared with the same
// `url` and `clip` it loads nothing and raises Prepared again on the next
// frame (another url or clip is loaded afresh); Play() prepares first when needed and starts
// once prepared. Time runs on the frame clock (scaled). At the clip's end:
// with `isLooping`, time wraps to the start (a video seeks back to its
// first frame) and Looped is raised (each wrap); without, playback stops on
// the last frame and Finished is raised. An image showing the video raises
// its own "complete" on either.
//
// The current frame is an RGBA32 surface owned by the player
// (CurrentFrame()); the render layer uploads it to a texture.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

struct SDL_Surface;

namespace Engine {

class VideoDecoder;

class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    std::string url;
    std::string clip;
    bool isLooping = false;
    bool playOnAwake = false;
    // The bounds of downloading an http(s) video.
    std::size_t maxDownloadBytes = 64u * 1024 * 1024;
    double downloadTimeoutSeconds = 60;

    void Prepare();
    void Play();
    void Pause();
    // Stops and goes back to the first frame (the frames stay loaded).
    void Stop();

    bool IsPrepared() const { return prepared_; }
    bool IsPlaying() const { return playing_; }
    double Time() const { return time_; }
    void SetTime(double seconds);
    double Length() const;
    double FrameRate() const { return frameRate_; }
    // Whether the clip is a decoded video file (else a frame form).
    bool IsVideoFile() const { return static_cast<bool>(decoder_); }
    int FrameCount() const;
    int FrameIndex() const;
    int Width() const;
    int Height() const;
    // Null until prepared.
    const SDL_Surface* CurrentFrame() const;

    Event<>& Prepared() { return preparedEvent_; }
    Event<>& Finished() { return finishedEvent_; }
    Event<>& Looped() { return loopedEvent_; }
    Event<const std::string&>& ErrorReceived() { return errorReceivedEvent_; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Load();
    void LoadVideo(std::unique_ptr<VideoDecoder> decoder);
    void Loaded();
    Task<void> Download(std::string url);
    void Release();
    void Fail(const std::string& message);
    // Decoded video: show the frame of time_, decoding up to it.
    void ShowVideoAt(double seconds, bool seek);

    std::vector<SDL_Surface*> frames_;
    double frameRate_ = 30;
    double duration_ = 0;  // 0: frames / frameRate
    double time_ = 0;
    bool prepared_ = false;
    bool preparing_ = false;
    bool playing_ = false;
    bool playWhenPrepared_ = false;
    std::unique_ptr<VideoDecoder> decoder_;
    SDL_Surface* videoFrame_ = nullptr;  // the frame shown
    double videoFrameAt_ = 0;            // its time
    double nextAt_ = 0;                  // the decoded frame after it, when hasNext_
    bool hasNext_ = false;
    bool downloading_ = false;
    bool renotify_ = false;  // raise Prepared again on the next frame
    std::string loadedUrl_, loadedClip_;
    Event<> preparedEvent_;
    Event<> finishedEvent_;
    Event<> loopedEvent_;
    Event<const std::string&> errorReceivedEvent_;
};

}  // namespace Engine
