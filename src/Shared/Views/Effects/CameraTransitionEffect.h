#pragma once
// CameraTransitionEffect sits on a camera (the effect camera) and blends
// from another camera's picture to its own (TransitionFromCamera), or from
// its own back to the other's (TransitionToCamera), over a given time.
//
// While a blend runs, the other camera draws into a temporary target of the
// screen's size, and every frame this component takes its own camera's
// finished picture and composes the two through its material: pass 0 draws
// the other camera's picture, pass 1 its own over it, with the material's
// float `materialPropertyName` set to Progress (how the two combine is the
// shader's choice; the pattern texture goes to it as "_TransitionTex").
//
// Idle: the component is disabled and holds no target. Blending: enabled,
// the other camera drawing off-screen, Progress moving. A blend started
// while one runs completes the first one at once (its target released, its
// camera disabled when it was asked to). The target follows the screen: a
// changed output size takes a new target of the new size before drawing.
// Destroying the component mid-blend ends the blend as completing it would.
// No code of the system starts a blend itself: templates place the
// component and set its shader.

#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/ICameraImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Common::Views {

class CameraTransitionEffect : public Engine::Component, public Engine::ICameraImageEffect {
public:
    using Tween = Sequencing::TweenTask<Engine::Ref<CameraTransitionEffect>>;

    Engine::Ref<Engine::Camera> effectCamera;
    // Made from transitionShader when first needed; never saved.
    std::unique_ptr<Engine::Material> material;
    Engine::Ref<Engine::Camera> fromCamera;
    Engine::TemporaryRenderTexture fromCameraTexture;
    Sequencing::FutureRef<Tween> transitionTween;
    std::shared_ptr<const Engine::Shader> transitionShader;
    std::string materialPropertyName;
    std::shared_ptr<Engine::Texture> transitionTexture;
    float Progress = 0;
    bool reverse = false;

    static constexpr const char* TRANSITION_TEXTURE = "_TransitionTex";

    Sequencing::FutureRef<Tween> TransitionFromCamera(Engine::Camera& other, float duration,
                                                      bool autoDisableOther);
    Sequencing::FutureRef<Tween> TransitionToCamera(Engine::Camera& other, float duration,
                                                    bool autoDisableOther);
    Sequencing::FutureRef<Tween> TransitionCamera(Engine::Camera& other, float duration, bool disableOther);
    void CompleteTransition(bool disableFromCamera);

    bool ImageEffectActive() const override { return IsActiveAndEnabled(); }
    void OnRenderImage(Engine::RenderTexture& source, Engine::RenderTexture* destination) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void EnsureMaterial();
    Engine::RenderTextureDescriptor ScreenTarget() const;
    bool disableOther_ = false;
    bool destroying_ = false;
};

}  // namespace Quorvel::Common::Views
