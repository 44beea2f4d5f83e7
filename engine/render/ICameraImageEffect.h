#pragma once
// Engine::ICameraImageEffect: a component on a camera's object that
// receives each finished picture of that camera and composes it into the
// camera's destination itself (see Camera).

namespace Engine {

class RenderTexture;

class ICameraImageEffect {
public:
    virtual ~ICameraImageEffect() = default;
    // Whether it takes the picture this frame (its component is enabled).
    virtual bool ImageEffectActive() const = 0;
    // `source` holds the camera's picture; draw the result onto
    // `destination` (null: the screen).
    virtual void OnRenderImage(RenderTexture& source, RenderTexture* destination) = 0;
};

}  // namespace Engine
