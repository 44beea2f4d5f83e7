/*
 * Keeps one list of the enabled cameras and draws them from two Renderer events: PrepareAll feeds
 * their settings to the frame's fingerprint, and RenderAll calls Render on each. The first camera
 * enabled subscribes both hooks, which then stay for good. Both take their order from Drawing(),
 * which refills one shared vector, so its result holds only until the next call. Render draws
 * straight into the target, or into temporaries that the active effects hand along.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/InsertionSort.h"
#include "engine/render/Renderer.h"
#include "engine/render/SolidTarget.h"

namespace Engine {
namespace {

struct Cameras {
    std::vector<Camera*> enabled;
    std::vector<Camera*> order;  // reused each frame
    Subscription* pass = nullptr;
    Subscription* prepare = nullptr;
};

// Never destroyed: cameras may be torn down during static destruction.
Cameras& C() {
    static auto* c = new Cameras();
    return *c;
}

}  // namespace

// The list holds raw pointers, so none may outlive its camera; erasing an absent one does nothing.
Camera::~Camera() {
    std::erase(C().enabled, this);
}

void Camera::OnEnable() {
    auto& c = C();
    if (std::find(c.enabled.begin(), c.enabled.end(), this) == c.enabled.end()) c.enabled.push_back(this);
    if (!c.pass) c.pass = new Subscription(Renderer::OnDrawScene().Add([] { RenderAll(); }));
    if (!c.prepare)
        c.prepare =
            new Subscription(Renderer::OnPrepareFrame().Add([](FrameFingerprint& f) { PrepareAll(f); }));
}

void Camera::OnDisable() {
    std::erase(C().enabled, this);
}

void Camera::OnDestroy() {
    std::erase(C().enabled, this);
    effects_.clear();
}

// Effects are held by address and not owned, so one must be removed before it dies; adding it
// twice still runs it once.
void Camera::AddImageEffect(ICameraImageEffect& effect) {
    if (std::find(effects_.begin(), effects_.end(), &effect) == effects_.end()) effects_.push_back(&effect);
}

void Camera::RemoveImageEffect(ICameraImageEffect& effect) {
    std::erase(effects_, &effect);
}

const std::vector<Camera*>& Camera::Drawing() {
    auto& c = C();
    c.order.assign(c.enabled.begin(), c.enabled.end());
    // Targets come first so that a screen camera can show a texture filled in the same frame: a
    // target camera of Depth 5 still draws before screen cameras of Depth -1 and 0.
    InsertionSort(c.order.begin(), c.order.end(), [](const Camera* a, const Camera* b) {
        const bool at = a->target_ != nullptr, bt = b->target_ != nullptr;
        if (at != bt) return at;
        return a->Depth < b->Depth;
    });
    return c.order;
}

void Camera::RenderAll() {
    if (!Renderer::Native()) return;
    // A camera's drawing may enable or disable cameras: walk a copy.
    thread_local std::vector<Camera*> cameras;
    const auto& order = Drawing();
    cameras.assign(order.begin(), order.end());
    for (Camera* camera : cameras) {
        auto& on = C().enabled;
        // An earlier camera may have disabled or destroyed this one, so the pointer is only
        // compared until the live list shows it is still there.
        if (std::find(on.begin(), on.end(), camera) == on.end()) continue;
        camera->Render();
    }
    RenderTexture::SetActive(nullptr);
}

void Camera::PrepareAll(FrameFingerprint& f) {
    const auto& order = Drawing();
    f.Add(order.size());
    for (const Camera* camera : order) {
        // What its handlers or effects draw is theirs to know: such a
        // camera draws every frame.
        if (!camera->onRender_.Empty() ||
            std::any_of(camera->effects_.begin(), camera->effects_.end(),
                        [](const ICameraImageEffect* e) { return e->ImageEffectActive(); })) {
            f.MarkVolatile();
            // One such camera settles the frame, so the rest need not be added.
            return;
        }
        f.AddPointer(camera->target_);
        f.AddFloat(camera->Depth);
        f.Add(camera->ClearsBackground ? 1u : 0u);
        f.AddColor(camera->BackgroundColor);
    }
}

void Camera::Render() {
    if (!Renderer::Native()) return;
    ++frames_;
    // An effect may render another camera in the middle of its own pass; putting the old target
    // back lets the outer drawing go on.
    RenderTexture* before = RenderTexture::Active();
    const bool effects = std::any_of(effects_.begin(), effects_.end(),
                                     [](const ICameraImageEffect* e) { return e->ImageEffectActive(); });
    if (!effects) {
        Draw(target_);
        RenderTexture::SetActive(before);
        return;
    }
    const int w = target_ ? target_->Width() : Renderer::Width();
    const int h = target_ ? target_->Height() : Renderer::Height();
    RenderTextureDescriptor d{
        .width = w,
        .height = h,
        .depthBits = 24,
        .format = AllowHDR ? RenderTextureFormat::DefaultHDR : RenderTextureFormat::Default};
    TemporaryRenderTexture picture = RenderTexture::GetTemporary(d);
    Draw(picture.Get());
    // Each active effect composes the picture so far; all but the last into
    // a fresh temporary. (An effect may draw another camera meanwhile.)
    const auto count = std::count_if(effects_.begin(), effects_.end(),
                                     [](const ICameraImageEffect* e) { return e->ImageEffectActive(); });
    // Counts active effects only: with three effects and the middle one off, count is 2, the first
    // writes to a temporary and the third, at seen 2, to target_.
    std::ptrdiff_t seen = 0;
    for (std::size_t i = 0; i < effects_.size() && seen < count; ++i) {
        ICameraImageEffect* e = effects_[i];
        if (!e->ImageEffectActive()) continue;
        const bool last = ++seen == count;
        TemporaryRenderTexture next;
        if (!last) next = RenderTexture::GetTemporary(d);
        e->OnRenderImage(*picture, last ? target_ : next.Get());
        if (!last) picture = std::move(next);
    }
    RenderTexture::SetActive(before);
}

void Camera::Draw(RenderTexture* destination) {
    RenderTexture::SetActive(destination);
    if (ClearsBackground) {
        auto c = Color32::From(BackgroundColor);
        SDL_Renderer* r = Renderer::Native();
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderClear(r);
        SolidTarget::Cleared(r);
    }
    onRender_.Invoke();
}

}  // namespace Engine
