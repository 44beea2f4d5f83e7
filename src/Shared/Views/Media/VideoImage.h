#pragma once
// VideoImage: a UI image that shows the frames of the video player on the
// same object. The frames go into a texture sized to the image; the texture
// exists only while the image can be seen and is given back when a mask
// hides it, when it is disabled and when it is cleared (each texture once).
//
//     image->PlayURL(path, [] { /* prepared */ });   // or SetClip + Play
//
// What plays is what Engine::VideoPlayer decodes (video files, http(s)
// videos, frame lists, folders of frames, stills). A clip that cannot be
// loaded raises the player's ErrorReceived; the image then shows nothing,
// gives its texture back and forgets the pending ready callback.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"

namespace Quorvel::Common::Views {

class VideoImage : public Engine::RawImage {
public:
    bool AutoPlay = true;

    // Raised each time playback reaches the clip's end (every wrap when looping).
    Engine::Event<>& OnComplete() { return onComplete; }

    const std::string& Clip() const;
    void SetClip(const std::string& clip);
    void SetLoop(bool loop);

    void PlayURL(const std::string& url, std::function<void()> onVideoReady);
    void Play();
    void Pause();
    void Stop();
    void Clear();
    void SetRT();
    void ClearRT();
    void SetupVideoPlayer();

    Engine::VideoPlayer* Player() const { return videoPlayer.Get(); }
    bool HasRenderTexture() const { return static_cast<bool>(renderTexture); }
    // Textures taken and given back so far (all images).
    static int TexturesTaken();
    static int TexturesGivenBack();

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    bool WantsUpdate() const override { return true; }

private:
    void OnPrepared();
    void OnCulled(bool culled);
    void OnError();
    bool PlayerUsable() const;

    Engine::Ref<Engine::VideoPlayer> videoPlayer;
    std::function<void()> onVideoReadyCallback;
    std::shared_ptr<Engine::Texture> renderTexture;
    int shownFrame = -1;
    Engine::Event<> onComplete;
    Engine::Subscription prepared, finished, looped, errored, culledState;
};

}  // namespace Quorvel::Common::Views
