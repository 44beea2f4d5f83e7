#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Components/Buttons/ButtonParts.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Common::Components {

using Sequencing::Tasks;

ProfilePictureAvatar* ProfilePictureAvatar::Create(Engine::GameObject* parent, const std::string& name,
                                                   float size) {
    auto* root = ButtonParts::Box(parent, name, {size, size});
    auto* ringObject = ButtonParts::Box(root, "XpRing", {size, size});
    auto* ring = ringObject->AddComponent<Engine::Image>();
    ring->SetType(Engine::ImageType::Filled);
    ring->SetFillMethod(Engine::FillMethod::Radial360);
    ring->SetColor(Engine::Color::FromRgba32(120, 90, 255));
    ring->SetRaycastTarget(false);
    auto* button = ImageButton::Create(root, "Picture", {size * 0.8f, size * 0.8f});
    button->DefaultColors = {{255, 255, 255, 255}};
    // A picture without a click is still the player's picture: it keeps its
    // colours, never the ghosted disabled set.
    button->DisabledColorsOnNoninteractive = false;
    auto* badge = ButtonParts::Box(root, "RankBadge", {size * 0.4f, size * 0.25f});
    auto* badgeRect = badge->GetTransformAs<Engine::RectTransform>();
    badgeRect->SetAnchoredPosition({0, -size * 0.45f});
    auto* badgeImage = badge->AddComponent<Engine::Image>();
    badgeImage->SetColor(Engine::Color::FromRgba32(30, 30, 60));
    badgeImage->SetRaycastTarget(false);
    auto* label = ButtonParts::FillLabel(badge, size * 0.18f);
    label->SetColor(Engine::Color::White());

    auto* self = root->AddComponent<ProfilePictureAvatar>();
    self->pictureButton = button;
    self->pictureImage = button->Target;
    self->pictureRect = button->GetGameObject().GetTransformAs<Engine::RectTransform>();
    self->rankBadge = badge;
    self->rankLabel = label;
    self->xpRing = ring;
    return self;
}

void ProfilePictureAvatar::Start() {
    SetPictureTappable(hasOnClick);
}

void ProfilePictureAvatar::SetPictureTappable(bool tappable) {
    if (pictureButton) pictureButton->SetInteractive(tappable);
    // Without a click of its own the picture lets touches through to what
    // holds it (a list row).
    if (pictureImage) pictureImage->SetRaycastTarget(tappable);
}

std::shared_ptr<Engine::Sprite> ProfilePictureAvatar::Sprite() const {
    return pictureImage ? pictureImage->GetSprite() : nullptr;
}

Engine::Color ProfilePictureAvatar::AvatarColor() const {
    return pictureImage ? pictureImage->GetColor() : Engine::Color::White();
}

void ProfilePictureAvatar::SetAvatarColor(Engine::Color color) {
    // The button repaints its picture with its own colours (at start and on
    // every interactive change), so the tint becomes the button's colour.
    if (pictureButton && pictureButton->Target == pictureImage) {
        pictureButton->SetColors({Engine::Color32::From(color)});
    } else if (pictureImage) {
        pictureImage->SetColor(color);
    }
}

void ProfilePictureAvatar::Show(std::shared_ptr<Engine::Sprite> sprite) {
    if (!sprite) sprite = DefaultAvatarSprite;
    if (sprite && pictureRect) {
        const Engine::Rect bounds = sprite->TextureRect();
        // A picture without width keeps the square scale.
        const float aspect = bounds.width > 0 ? bounds.height / bounds.width : 1.0f;
        const float s = aspect + scalePadding;
        pictureRect->SetLocalScale({s, s, 1});
    }
    if (pictureImage) pictureImage->SetSprite(std::move(sprite));
}

void ProfilePictureAvatar::SetSprite(std::shared_ptr<Engine::Sprite> sprite) {
    ++pictureRequest;  // newer than any picture still on its way
    Show(std::move(sprite));
}

void ProfilePictureAvatar::SetSprite(const Services::RemoteAsset& remoteAsset) {
    SetSprite(remoteAsset.Sprite);
}

void ProfilePictureAvatar::SetToDefaultSprite() {
    SetSprite(Services::RemoteAsset::Empty());
}

std::function<void(const Services::RemoteAsset&)> ProfilePictureAvatar::RemoteSpriteCallback() {
    const std::uint64_t request = ++pictureRequest;
    Engine::Ref<ProfilePictureAvatar> self = this;
    return [self, request](const Services::RemoteAsset& asset) {
        auto* avatar = self.Get();
        if (!avatar || avatar->pictureRequest != request) return;
        avatar->Show(asset.Sprite);
    };
}

void ProfilePictureAvatar::SetRank(int value) {
    if (value == -1) {
        if (rankBadge) rankBadge->SetActive(false);
        if (rankLabel) rankLabel->SetText("");
        return;
    }
    if (rankBadge && !rankBadge->ActiveSelf()) rankBadge->SetActive(true);
    if (rankLabel) rankLabel->SetText(std::to_string(value));
}

Sequencing::FutureRef<> ProfilePictureAvatar::SetXP(float percentage, bool immediate) {
    if (!xpRing) return Tasks::Immediate();
    const float current = xpRing->FillAmount();
    if (std::abs(percentage - current) < std::numeric_limits<float>::denorm_min()) return Tasks::Immediate();
    const float f = std::clamp(std::clamp(percentage, 0.0f, 1.0f), minXpFill, maxXPFill);
    Engine::Ref<Engine::Image> ring = xpRing;
    if (immediate) {
        auto task = Tasks::Immediate();
        task->Then([ring, f] {
            if (auto* r = ring.Get()) r->SetFillAmount(f);
        });
        return task;
    }
    const float p = current;
    return Tasks::Tween<Engine::Ref<Engine::Image>>(ring, xpFillDuration,
                                                    [p, f](Engine::Ref<Engine::Image>& r, float t) {
                                                        if (auto* image = r.Get())
                                                            image->SetFillAmount(p + (f - p) * t);
                                                    });
}

void ProfilePictureAvatar::AddOnClick(std::function<void()> onClick) {
    if (hasOnClick || !pictureButton) return;
    click = pictureButton->OnClick().Add(std::move(onClick));
    SetPictureTappable(true);
    hasOnClick = true;
}

void ProfilePictureAvatar::RemoveOnClick() {
    if (!hasOnClick) return;
    click.Reset();
    SetPictureTappable(false);
    hasOnClick = false;
}

}  // namespace Quorvel::Common::Components
