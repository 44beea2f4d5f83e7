#pragma once
// Engine::Camera: a component that draws a picture each frame, onto the
// screen or into a render target. What it shows is what the handlers of
// OnRender() draw (in screen pixels, y up, through Painter), after it
// clears its destination with BackgroundColor (unless ClearsBackground is
// off).
//
// Every rendered frame, before the UI canvases draw, the enabled cameras
// of active objects draw: those with a target first, then those on the
// screen, each group by Depth (higher on top). A camera whose object holds
// active image effects (ICameraImageEffect, registered with AddImageEffect)
// draws into a temporary target instead, and the effects compose that
// picture into its destination, one after another.
//
// A camera with OnRender() handlers or active effects makes every frame
// draw (what they draw is theirs to know); one that only clears counts as
// unchanged while its settings stay (see Renderer).
//
// Trap: a target gets the screen's pixel coordinates (the painter flips y
// with the screen's height), so a camera's target should be the screen's
// size. The camera does not own its target: whoever sets it clears it
// before giving the target back.

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/FrameFingerprint.h"
#include "engine/render/ICameraImageEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace Engine {

class Camera : public Component {
public:
    ~Camera() override;

    float Depth = 0;
    bool AllowHDR = false;
    bool ClearsBackground = true;
    Color BackgroundColor = Color::Black();

    RenderTexture* TargetTexture() const { return target_; }
    void SetTargetTexture(RenderTexture* target) { target_ = target; }
    // The camera's content: handlers draw on the active target.
    Event<>& OnRender() { return onRender_; }
    void AddImageEffect(ICameraImageEffect& effect);
    void RemoveImageEffect(ICameraImageEffect& effect);

    // Draws this camera's picture now (its frame's work, also when an
    // effect needs the picture again within a frame).
    void Render();
    // Frames this camera drew.
    std::uint64_t RenderedFrames() const { return frames_; }

    // Enabled cameras of active objects, in the order they draw.
    static const std::vector<Camera*>& Drawing();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Draw(RenderTexture* destination);
    static void RenderAll();
    static void PrepareAll(FrameFingerprint& f);
    RenderTexture* target_ = nullptr;
    Event<> onRender_;
    std::vector<ICameraImageEffect*> effects_;
    std::uint64_t frames_ = 0;
};

}  // namespace Engine
