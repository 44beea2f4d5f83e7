/*
 * Points a bouncing arrow at a target and takes the user's tap in its place. Init comes first: it
 * stores the target and callback, places the arrow and the hit box and subscribes to the click.
 * Update then moves the arrow between the two ends Init computed. A tap reaches OnHitBoxClicked,
 * which forwards it through PassTap and then runs the callback, checking between the steps that
 * the objects still exist.
 */
#include "src/Shell/Ftue/Doinker.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

namespace Quorvel::Shell::Ftue {

namespace {

// Climbs from the object to the root and returns the first enabled handler, or null. An inactive
// object is passed over, but its parents are still searched.
template <typename THandler>
THandler* HandlerFrom(Engine::GameObject* go) {
    for (; go; go = go->Parent()) {
        if (!go->ActiveInHierarchy()) continue;
        for (const auto& c : go->Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* h = Engine::ComponentCast<THandler>(c.get())) return h;
        }
    }
    return nullptr;
}

}  // namespace

void Doinker::PassTap(Engine::GameObject& target) {
    Engine::PointerEventData e;
    if (auto* rt = target.GetTransformAs<Engine::RectTransform>()) {
        const Engine::Rect r = rt->WorldRect();
        e.position = e.pressPosition = {r.x + r.width / 2, r.y + r.height / 2};
    }
    e.pointerEnter = e.pointerCurrentRaycast = e.rawPointerPress = &target;
    e.eligibleForClick = true;
    e.clickCount = 1;
    Engine::Ref<Engine::GameObject> alive(&target);
    if (auto* down = HandlerFrom<Engine::IPointerDownHandler>(&target)) down->OnPointerDown(e);
    // The pointer-down handler may have destroyed the target, so the click is sent only if it is
    // still there.
    if (!alive) return;
    if (auto* click = HandlerFrom<Engine::IPointerClickHandler>(&target)) {
        e.pointerPress = &target;
        click->OnPointerClick(e);
    }
}

void Doinker::Init(Engine::GameObject* targetObject, float angle, Engine::Vector2 offset,
                   bool /*usesOverlayCanvas*/, std::function<void()> completeCallback) {
    target = targetObject;
    onComplete = std::move(completeCallback);
    // Without a target nothing is placed and no click is subscribed.
    if (!targetObject) return;
    // Every canvas of this client draws in screen space: a world point is a
    // screen pixel already.
    Engine::Vector2 centre{0, 0}, size{0, 0};
    float rotation = 0;
    if (auto* rt = targetObject->GetTransformAs<Engine::RectTransform>()) {
        const Engine::Rect r = rt->WorldRect();
        centre = {r.x + r.width / 2, r.y + r.height / 2};
        size = {r.width, r.height};
        rotation = rt->Rotation();
    } else {
        const Engine::Vector3 p = targetObject->GetTransform().Position();
        centre = {p.x, p.y};
    }
    auto& own = GetGameObject().GetTransform();
    own.SetPosition({centre.x + offset.x, centre.y + offset.y, own.Position().z});
    // The start is captured once, because Update moves the arrow and a second Init would otherwise
    // read a position in mid-bounce.
    if (arrow) {
        // The bounce starts where the template put the arrow.
        if (!startCaptured) arrowStart = arrow->LocalPosition();
        startCaptured = true;
        arrow->SetLocalRotation(angle);
        const float rad = angle * 3.14159265358979f / 180.0f;
        // The arrow's up direction after the turn.
        const Engine::Vector3 up{-std::sin(rad), std::cos(rad), 0};
        // An angle of 90 gives up = (-1, 0), so with a bounceOffset of 10 the arrow ends 10 units
        // to the left of its start.
        arrowEnd = {arrowStart.x + up.x * bounceOffset, arrowStart.y + up.y * bounceOffset, arrowStart.z};
    }
    if (hitBox) {
        auto* box = hitBox->GetGameObject().GetTransformAs<Engine::RectTransform>();
        if (box) {
            // The size is in world units, so the parent's scale is divided out: 200 wide under a
            // scale of 2 becomes 100. A zero scale counts as 1.
            const Engine::Vector3 scale =
                box->Parent() ? box->Parent()->LossyScale() : Engine::Vector3{1, 1, 1};
            box->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            box->SetPivot({0.5f, 0.5f});
            box->SetSizeDelta({size.x / (scale.x != 0 ? scale.x : 1), size.y / (scale.y != 0 ? scale.y : 1)});
            box->SetPosition({centre.x, centre.y, box->Position().z});
            box->SetRotation(rotation);
        }
        clicked = hitBox->OnClick().Add([this] { OnHitBoxClicked(); });
    }
}

void Doinker::OnHitBoxClicked() {
    Engine::Ref<Doinker> self(this);
    if (auto* t = target.Get()) PassTap(*t);
    if (!self) return;
    // The callback may destroy this object, so a local copy is called.
    if (auto done = onComplete) done();
}

void Doinker::Update() {
    if (!arrow) return;
    const double s = std::sin(Engine::Time::GameTime() * bounceSpeed);
    // Maps the sine from -1..1 to 0..1; a sine of 0 puts the arrow halfway.
    const float t = static_cast<float>((s + 1) / 2);
    arrow->SetLocalPosition({arrowStart.x + (arrowEnd.x - arrowStart.x) * t,
                             arrowStart.y + (arrowEnd.y - arrowStart.y) * t, arrowStart.z});
}

void Doinker::OnDestroy() {
    clicked.Reset();
}

}  // namespace Quorvel::Shell::Ftue
