#pragma once
// Engine::VideoPlayer: plays a clip's frames into memory for an image to
// show. No video decoder is part of this build, so a clip is one of these
// fallback forms (decoded with SDL2_image; PNG, or JPEG where it says):
//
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
// `url` (a file path or a file:// URL) wins over `clip` (an asset key, e.g.
// "Videos/Onboarding" -> assets/Videos/Onboarding.json or the folder of
// that name). Remote (http, https) URLs and video files (.mp4, .webm ...)
// cannot be decoded here: preparing them raises ErrorReceived.
//
// Prepare() loads on the next frame and then raises Prepared; Play()
// prepares first when needed and starts once prepared. Time runs on the
// frame clock (scaled). At the clip's end: with `isLooping`, time wraps to
// the start and Looped is raised (each wrap); without, playback stops on the
// last frame and Finished is raised. An image showing the video raises its
// own "complete" on either.
//
// The current frame is an RGBA32 surface owned by the player
// (CurrentFrame()); the render layer uploads it to a texture.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

struct SDL_Surface;

namespace Engine {

class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    std::string url;
    std::string clip;
    bool isLooping = false;
    bool playOnAwake = false;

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
    int FrameCount() const { return static_cast<int>(frames_.size()); }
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
    void Release();
    void Fail(const std::string& message);

    std::vector<SDL_Surface*> frames_;
    double frameRate_ = 30;
    double duration_ = 0;  // 0: frames / frameRate
    double time_ = 0;
    bool prepared_ = false;
    bool preparing_ = false;
    bool playing_ = false;
    bool playWhenPrepared_ = false;
    Event<> preparedEvent_;
    Event<> finishedEvent_;
    Event<> loopedEvent_;
    Event<const std::string&> errorReceivedEvent_;
};

}  // namespace Engine
