/*
 * Builds the avatar's object tree in code and drives its picture, rank number and ring. Create
 * wires the component references that the setters use, and those setters do nothing while their
 * reference is unset. SetXP is a coroutine: it either sets the fill at once or runs a tween, and
 * the counter xpMove decides which of several overlapping calls may still write to the ring.
 */
#include "src/Shared/Views/Bars/TopBarAvatar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Common::Views::Bars {

using namespace Sequencing::Extensions::Async;

TopBarAvatar* TopBarAvatar::Create(const std::string& name, Engine::GameObject* parent) {
    auto* root = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
    auto* self = root->AddComponent<TopBarAvatar>();
    auto* ring = root->AddComponent<Engine::Image>();
    // The engine fills only an image with a sprite: a plain white one.
    ring->SetSprite(
        std::make_shared<Engine::Sprite>(Engine::Texture::Create(4, 4, {255, 255, 255, 255}), "XpRing"));
    ring->SetColor(Engine::Color::FromRgba32(255, 200, 40));
    ring->SetType(Engine::ImageType::Filled);
    ring->SetFillMethod(Engine::FillMethod::Radial360);
    ring->SetFillAmount(0);
    self->xpRing = ring;
    self->button = root->AddComponent<Engine::Button>();
    self->button->SetTransition(Engine::Transition::None);
    self->button->SetTargetGraphic(ring);

    auto* pictureObject = Engine::GameObject::Create<Engine::RectTransform>("Picture", root);
    auto* prt = pictureObject->GetTransformAs<Engine::RectTransform>();
    // With a zero size delta the anchors alone give the size: in a root 100 wide the picture is 80
    // wide, leaving a margin of 10 on both sides where the ring shows.
    prt->SetAnchors({0.1f, 0.1f}, {0.9f, 0.9f});
    prt->SetSizeDelta({0, 0});
    self->picture = pictureObject->AddComponent<Engine::Image>();
    self->picture->SetColor(Engine::Color::FromRgba32(200, 200, 210));
    self->picture->SetPreserveAspect(true);
    self->picture->SetRaycastTarget(false);

    auto* rankObject = Engine::GameObject::Create<Engine::RectTransform>("Rank", root);
    auto* rrt = rankObject->GetTransformAs<Engine::RectTransform>();
    rrt->SetAnchors({0.6f, 0}, {1.05f, 0.4f});
    rrt->SetSizeDelta({0, 0});
    rankObject->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(20, 30, 70));
    auto* rankLabel = Engine::GameObject::Create<Engine::RectTransform>("Number", rankObject);
    rankLabel->GetTransformAs<Engine::RectTransform>()->Stretch();
    self->rankText = rankLabel->AddComponent<Engine::Text>();
    self->rankText->SetAlignment(Engine::TextAnchor::MiddleCenter);
    self->rankText->SetAutoSize(true);
    self->rankText->SetFontSizeRange(10, 28);
    self->rankText->SetRaycastTarget(false);
    return self;
}

void TopBarAvatar::SetSprite(std::shared_ptr<Engine::Sprite> sprite) {
    if (picture) picture->SetSprite(std::move(sprite));
}

void TopBarAvatar::SetRank(int rank) {
    if (rankText) rankText->SetText(std::to_string(rank));
}

Engine::Task<void> TopBarAvatar::SetXP(float value, bool immediate) {
    if (!xpRing) co_return;
    // A fraction that is not a number shows as an empty ring.
    const float target = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    // Counted before the immediate branch, so a jump also stops a tween still in flight; otherwise
    // the tween's next step would overwrite the jumped value.
    const std::uint64_t move = ++xpMove;
    if (immediate) {
        xpRing->SetFillAmount(target);
        co_return;
    }
    // Starting from the fill shown now keeps a move that interrupts another free of a visible
    // jump: from 0.2 to 0.8, p = 0.5 gives 0.2 + 0.6 * 0.5 = 0.5.
    const float start = xpRing->FillAmount();
    Engine::Ref<TopBarAvatar> self(this);
    auto tween = Sequencing::Tasks::Tween<Engine::Ref<TopBarAvatar>>(
        self, XP_DURATION, [start, target, move](Engine::Ref<TopBarAvatar>& avatar, float p) {
            // A later move takes the ring over.
            if (avatar && avatar->xpMove == move && avatar->xpRing)
                avatar->xpRing->SetFillAmount(start + (target - start) * p);
        });
    // An overtaken call still waits here for its own tween, though its steps no longer touch the
    // ring.
    co_await Async(tween);
}

}  // namespace Quorvel::Common::Views::Bars
