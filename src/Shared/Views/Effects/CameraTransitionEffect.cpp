/*
 * Runs a timed blend between two cameras by moving Progress with a tween and composing both
 * pictures in OnRenderImage. Both public starts set the direction and meet in TransitionCamera,
 * which points the other camera at a temporary target and starts the tween. The tween's end, a
 * newer blend and destruction lead to CompleteTransition, which undoes that setup. A held
 * fromCameraTexture marks a blend that has not been completed yet.
 */
#include "src/Shared/Views/Effects/CameraTransitionEffect.h"

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace Quorvel::Common::Views {

void CameraTransitionEffect::Awake() {
    EnsureMaterial();
    effectCamera = GetGameObject().GetComponent<Engine::Camera>();
    if (effectCamera) effectCamera->AddImageEffect(*this);
    SetEnabled(false);
}

void CameraTransitionEffect::OnDestroy() {
    // Set before the clean-up so that CompleteTransition does not switch the enabled state of a
    // component that is going away.
    destroying_ = true;
    if (auto* tween = transitionTween.Live()) tween->Kill();
    // A target still held means CompleteTransition has not run for this blend; one already
    // released skips the second clean-up.
    if (fromCameraTexture) CompleteTransition(disableOther_);
    if (effectCamera) effectCamera->RemoveImageEffect(*this);
}

void CameraTransitionEffect::EnsureMaterial() {
    // Runs again at each blend, so a shader assigned after Awake is still picked up. Without one
    // the material stays null and OnRenderImage copies the picture unchanged.
    if (material || !transitionShader) return;
    material = std::make_unique<Engine::Material>(transitionShader);
    material->SetTexture(TRANSITION_TEXTURE, transitionTexture);
}

Engine::RenderTextureDescriptor CameraTransitionEffect::ScreenTarget() const {
    // The format follows the other camera, so fromCamera must be set before this is called.
    const bool hdr = fromCamera && fromCamera->AllowHDR;
    return {.width = Engine::Renderer::Width(),
            .height = Engine::Renderer::Height(),
            .depthBits = 24,
            .format = hdr ? Engine::RenderTextureFormat::DefaultHDR : Engine::RenderTextureFormat::Default,
            .msaaSamples = 1};
}

Sequencing::FutureRef<CameraTransitionEffect::Tween> CameraTransitionEffect::TransitionFromCamera(
    Engine::Camera& other, float duration, bool autoDisableOther) {
    reverse = false;
    return TransitionCamera(other, duration, autoDisableOther);
}

Sequencing::FutureRef<CameraTransitionEffect::Tween> CameraTransitionEffect::TransitionToCamera(
    Engine::Camera& other, float duration, bool autoDisableOther) {
    if (effectCamera) {
        effectCamera->SetEnabled(false);
        effectCamera->SetEnabled(true);
    }
    reverse = true;
    return TransitionCamera(other, duration, autoDisableOther);
}

Sequencing::FutureRef<CameraTransitionEffect::Tween> CameraTransitionEffect::TransitionCamera(
    Engine::Camera& other, float duration, bool disableOther) {
    // A running blend completes first (its target released, its camera
    // disabled when it was asked to).
    if (auto* running = transitionTween.Live()) running->Cancel(true, true);
    // Covers a blend that the cancel did not complete. It must run before disableOther_ and
    // fromCamera are overwritten below, since both still describe the old blend.
    if (fromCameraTexture) CompleteTransition(disableOther_);

    EnsureMaterial();
    fromCamera = &other;
    disableOther_ = disableOther;
    fromCameraTexture = Engine::RenderTexture::GetTemporary(ScreenTarget());
    other.SetEnabled(true);
    other.SetTargetTexture(fromCameraTexture.Get());
    if (effectCamera) effectCamera->SetEnabled(true);
    // Set before enabling, so a frame drawn before the tween's first step already shows the
    // starting picture.
    Progress = reverse ? 1.0f : 0.0f;
    SetEnabled(true);

    auto tween = Sequencing::Tasks::Tween<Engine::Ref<CameraTransitionEffect>>(
        Engine::Ref<CameraTransitionEffect>(this), duration,
        [](Engine::Ref<CameraTransitionEffect>& self, float t) {
            // In reverse, a quarter of the way through (t = 0.25) gives Progress 0.75.
            if (self) self->Progress = self->reverse ? 1.0f - t : t;
        });
    tween->Then([disableOther](Engine::Ref<CameraTransitionEffect>& self) {
        if (self) self->CompleteTransition(disableOther);
    });
    transitionTween = tween;
    return tween;
}

void CameraTransitionEffect::CompleteTransition(bool disableFromCamera) {
    transitionTween = {};
    if (auto* from = fromCamera.Get()) {
        if (disableFromCamera) from->SetEnabled(false);
        // A camera that was given another target during the blend keeps it. Ours is detached
        // before the release below, so the camera is not left drawing into a returned texture.
        if (from->TargetTexture() == fromCameraTexture.Get()) from->SetTargetTexture(nullptr);
    }
    if (!destroying_) SetEnabled(false);
    fromCameraTexture.Release();
}

void CameraTransitionEffect::OnRenderImage(Engine::RenderTexture& source,
                                           Engine::RenderTexture* destination) {
    auto* from = fromCamera.Get();
    // With nothing to blend the source is still copied, because the destination would otherwise
    // get no picture.
    if (!material || !fromCameraTexture || !from) {
        Engine::RenderTexture::Blit(source, destination);
        return;
    }
    // The output changed size since the other camera's target was taken:
    // take one of the new size and draw the other camera into it now, so the
    // blend never shows a picture of the old size.
    const Engine::RenderTextureDescriptor wanted = ScreenTarget();
    if (!(fromCameraTexture->Descriptor() == wanted)) {
        fromCameraTexture = Engine::RenderTexture::GetTemporary(wanted);
        from->SetTargetTexture(fromCameraTexture.Get());
        from->Render();
    }
    material->SetFloat(materialPropertyName, Progress);
    material->Blit(*fromCameraTexture, destination, 0);
    material->Blit(source, destination, 1);
}

}  // namespace Quorvel::Common::Views
