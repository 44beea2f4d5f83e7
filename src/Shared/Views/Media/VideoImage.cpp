/*
 * Shows a video in a UI image by copying decoded frames into a texture that the image holds. Awake
 * finds or adds the player and subscribes to its events, so it has to run before the playback
 * methods have any effect. PlayURL starts preparing, OnPrepared then makes the texture, runs the
 * ready callback and may start playback, and LateUpdate copies each new frame. SetRT and ClearRT
 * alone create and drop the texture, which keeps the two counters in step.
 */
#include "src/Shared/Views/Media/VideoImage.h"

#include <SDL.h>

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Quorvel::Common::Views {

namespace {
int taken = 0;
int givenBack = 0;
}  // namespace

int VideoImage::TexturesTaken() {
    return taken;
}
int VideoImage::TexturesGivenBack() {
    return givenBack;
}

void VideoImage::Awake() {
    Engine::RawImage::Awake();
    auto* player = GetGameObject().GetComponent<Engine::VideoPlayer>();
    if (!player) player = GetGameObject().AddComponent<Engine::VideoPlayer>();
    videoPlayer = player;
    if (!player) return;
    finished = player->Finished().Add([this] { onComplete.Invoke(); });
    looped = player->Looped().Add([this] { onComplete.Invoke(); });
    errored = player->ErrorReceived().Add([this](const std::string&) { OnError(); });
}

void VideoImage::Start() {
    Engine::RawImage::Start();
    SetupVideoPlayer();
    culledState = OnCullStateChanged().Add([this](bool culled) { OnCulled(culled); });
}

const std::string& VideoImage::Clip() const {
    static const std::string none;
    return videoPlayer ? videoPlayer->clip : none;
}

void VideoImage::SetClip(const std::string& clip) {
    if (videoPlayer) videoPlayer->clip = clip;
}

void VideoImage::SetLoop(bool loop) {
    if (videoPlayer) videoPlayer->isLooping = loop;
}

bool VideoImage::PlayerUsable() const {
    return videoPlayer && videoPlayer->IsActiveAndEnabled();
}

void VideoImage::SetupVideoPlayer() {
    // The player keeps its frames in memory; this image uploads them (LateUpdate).
    shownFrame = -1;
}

void VideoImage::PlayURL(const std::string& url, std::function<void()> onVideoReady) {
    if (!videoPlayer) return;
    prepared = videoPlayer->Prepared().Add([this] { OnPrepared(); });
    onVideoReadyCallback = std::move(onVideoReady);
    if (PlayerUsable()) {
        videoPlayer->url = url;
        videoPlayer->Prepare();
    }
}

void VideoImage::OnPrepared() {
    // One-shot: the subscription made by PlayURL ends here, so a later prepare started elsewhere
    // does not run this again.
    prepared.Reset();
    SetRT();
    if (auto callback = std::move(onVideoReadyCallback)) {
        // Emptied before the call, so a callback that itself calls PlayURL can store a new
        // callback without losing it.
        onVideoReadyCallback = nullptr;
        callback();
    }
    if (AutoPlay && PlayerUsable()) videoPlayer->Play();
}

void VideoImage::OnError() {
    prepared.Reset();
    onVideoReadyCallback = nullptr;
    ClearRT();
    SetVerticesDirty();
}

void VideoImage::Play() {
    if (PlayerUsable()) {
        // Culling or Clear may have dropped the texture since the last playback.
        if (!renderTexture) SetRT();
        videoPlayer->Play();
    }
}

void VideoImage::Pause() {
    if (videoPlayer) videoPlayer->Pause();
}

void VideoImage::Stop() {
    if (videoPlayer) videoPlayer->Stop();
}

void VideoImage::Clear() {
    Stop();
    ClearRT();
    SetVerticesDirty();
}

void VideoImage::SetRT() {
    ClearRT();
    const Engine::Vector2 size = GetRectTransform().Size();
    // Fractions are cut off: 320.9 x 180.5 gives 320 x 180, while a width of 0.8 gives 0 and
    // leaves the image without a texture.
    const int w = static_cast<int>(std::trunc(size.x)), h = static_cast<int>(std::trunc(size.y));
    if (w <= 0 || h <= 0) return;
    renderTexture = Engine::Texture::Create(w, h);
    ++taken;
    // Forces the next LateUpdate to fill the new texture, even when the player is paused on a
    // frame already shown.
    shownFrame = -1;
    SetTexture(renderTexture);
}

void VideoImage::ClearRT() {
    // Makes repeated calls harmless: Clear followed by OnDisable and OnDestroy counts one texture
    // once.
    if (!renderTexture) return;
    renderTexture.reset();
    ++givenBack;
    SetTexture(nullptr);
}

void VideoImage::OnCulled(bool culled) {
    // OnDisable has already dropped the texture; becoming visible again must not create one for a
    // disabled image.
    if (!IsActiveAndEnabled()) return;
    if (culled) {
        Pause();
        ClearRT();
    } else {
        SetRT();
        if (AutoPlay && PlayerUsable()) videoPlayer->Play();
    }
}

void VideoImage::OnDisable() {
    ClearRT();
    Engine::RawImage::OnDisable();
}

void VideoImage::OnDestroy() {
    culledState.Reset();
    prepared.Reset();
    finished.Reset();
    looped.Reset();
    errored.Reset();
    ClearRT();
    Engine::RawImage::OnDestroy();
}

void VideoImage::LateUpdate() {
    if (!renderTexture || !videoPlayer || !videoPlayer->IsPrepared()) return;
    const int frame = videoPlayer->FrameIndex();
    if (frame == shownFrame) return;
    const SDL_Surface* source = videoPlayer->CurrentFrame();
    SDL_Surface* target = renderTexture->Surface();
    // Leaves shownFrame unchanged, so the same frame is tried again on the next update.
    if (!source || !target) return;
    // Null rectangles stretch the whole frame over the whole texture, without keeping its aspect
    // ratio.
    SDL_BlitScaled(const_cast<SDL_Surface*>(source), nullptr, target, nullptr);
    renderTexture->Apply();
    shownFrame = frame;
    SetVerticesDirty();
}

}  // namespace Quorvel::Common::Views
