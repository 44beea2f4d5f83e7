/*
 * Builds and drives a player's avatar: a picture button inside an XP ring, with a rank badge. Show
 * picks what is seen, the given sprite, else the default avatar, else a disc with the player's
 * initials, and records the choice in showsInitials, from which RefreshInitials draws the face.
 * Pictures set directly and pictures still loading share the counter pictureRequest, so a late one
 * cannot replace a newer choice. Taps are off until AddOnClick supplies a handler.
 */
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Components/Buttons/ButtonParts.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Components/Icons/AppIcons.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Common::Components {

using Sequencing::Tasks;

namespace {

// The faces behind initials: strong enough for white letters, one look with the shell.
constexpr std::array<std::array<std::uint8_t, 3>, 10> INITIALS_PALETTE{{
    {120, 90, 255},
    {18, 150, 140},
    {215, 65, 80},
    {230, 120, 30},
    {55, 115, 225},
    {190, 55, 160},
    {40, 145, 80},
    {150, 95, 60},
    {95, 80, 200},
    {185, 125, 15},
}};
// The face colour for a name in which Initials finds no letter or digit; the person icon then
// stands in for the letters.
constexpr Engine::Color32 NAMELESS_FACE{80, 88, 130, 255};

bool IsWordByte(unsigned char c) {
    // Bytes of a multi-byte character count as letters.
    return c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The whole UTF-8 character that starts at `at` (a stray continuation byte alone).
std::string CharacterAt(std::string_view text, std::size_t at) {
    // Continuation bytes have the form 10xxxxxx. For "é" (C3 A9) the end moves from at + 1 to at +
    // 2, giving both bytes; the limit of 4 keeps malformed text from stretching one character.
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80 && end - at < 4) ++end;
    std::string c(text.substr(at, end - at));
    // Small ASCII letters alone are raised, without regard to the locale: "a" becomes "A", while
    // "é" stays as it is.
    if (c.size() == 1 && c[0] >= 'a' && c[0] <= 'z') c[0] = static_cast<char>(c[0] - 'a' + 'A');
    return c;
}

}  // namespace

// All parts scale with size: at 100 the picture is 80 wide, the initials' face 72, the person icon
// 50, and the badge 40 by 25, set 45 below the centre. The component is added last and given
// pointers to the parts.
ProfilePictureAvatar* ProfilePictureAvatar::Create(Engine::GameObject* parent, const std::string& name,
                                                   float size) {
    auto* root = ButtonParts::Box(parent, name, {size, size});
    auto* ringObject = ButtonParts::Box(root, "XpRing", {size, size});
    auto* ring = ringObject->AddComponent<Engine::Image>();
    ring->SetType(Engine::ImageType::Filled);
    ring->SetFillMethod(Engine::FillMethod::Radial360);
    ring->SetColor(Engine::Color::FromRgba32(120, 90, 255));
    // The ring spans the whole avatar, so it is kept out of hit testing, as are the face, the icon
    // and the badge.
    ring->SetRaycastTarget(false);
    ring->SetSprite(AppIcons::Get(AppIcons::RING));
    auto* button = ImageButton::Create(root, "Picture", {size * 0.8f, size * 0.8f});
    button->DefaultColors = {{255, 255, 255, 255}};
    // A picture without a click is still the player's picture: it keeps its
    // colours, never the ghosted disabled set.
    button->DisabledColorsOnNoninteractive = false;
    // The initials stand on the picture's white disc, inside a thin rim of it.
    auto* face = ButtonParts::Box(&button->GetGameObject(), "Initials", {size * 0.72f, size * 0.72f});
    auto* faceImage = face->AddComponent<Engine::Image>();
    faceImage->SetSprite(AppIcons::Get(AppIcons::DISC));
    faceImage->SetRaycastTarget(false);
    auto* initials = ButtonParts::FillLabel(face, size * 0.3f);
    initials->GetGameObject().SetName("Letters");  // the avatar's "Label" is the rank's
    initials->SetColor(Engine::Color::White());
    initials->SetRichTextEnabled(false);
    initials->FitOnOneLine(size * 0.12f);
    auto* person =
        ButtonParts::Box(face, "Person", {size * 0.5f, size * 0.5f})->AddComponent<Engine::Image>();
    person->SetSprite(AppIcons::Get(AppIcons::PERSON));
    person->SetRaycastTarget(false);
    face->SetActive(false);
    auto* badge = ButtonParts::Box(root, "RankBadge", {size * 0.4f, size * 0.25f});
    auto* badgeRect = badge->GetTransformAs<Engine::RectTransform>();
    badgeRect->SetAnchoredPosition({0, -size * 0.45f});
    auto* badgeImage = badge->AddComponent<Engine::Image>();
    badgeImage->SetColor(Engine::Color::FromRgba32(30, 30, 60));
    badgeImage->SetRaycastTarget(false);
    auto* label = ButtonParts::FillLabel(badge, size * 0.18f);
    label->SetColor(Engine::Color::White());

    auto* self = root->AddComponent<ProfilePictureAvatar>();
    // These must be set before Show below, which skips a part whose pointer is still null.
    self->pictureButton = button;
    // The button's own target image; SetAvatarColor compares the two to decide who owns the tint.
    self->pictureImage = button->Target;
    self->pictureRect = button->GetGameObject().GetTransformAs<Engine::RectTransform>();
    self->rankBadge = badge;
    self->rankLabel = label;
    self->xpRing = ring;
    self->initialsFace = faceImage;
    self->initialsLabel = initials;
    self->initialsPerson = person;
    // Until a picture comes, the initials (or the neutral head) stand in.
    self->Show(nullptr);
    return self;
}

// Applies the state that AddOnClick may already have set before Start, so an early handler keeps
// its taps.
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
    // The disc under the initials is no picture of the player.
    if (showsInitials) return nullptr;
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

// Gives the first character of the first two words: "mary ann lee" gives "MA", "player_one" gives
// "PO", and "--" gives an empty string.
std::string ProfilePictureAvatar::Initials(std::string_view name) {
    std::string letters;
    int words = 0;
    for (std::size_t i = 0; i < name.size() && words < 2; ++i) {
        if (!IsWordByte(static_cast<unsigned char>(name[i]))) continue;
        // A word starts at the first byte or after a byte that is no word byte. The later bytes of
        // a multi-byte character follow a word byte, so they never start a word of their own.
        if (i == 0 || !IsWordByte(static_cast<unsigned char>(name[i - 1]))) {
            letters += CharacterAt(name, i);
            ++words;
        }
    }
    return letters;
}

Engine::Color ProfilePictureAvatar::InitialsColor(std::string_view name) {
    // FNV-1a of the name in small letters: the same on every run and platform.
    std::uint32_t hash = 2166136261u;
    // Lowering the ASCII capitals gives "Ann" and "ANN" the same colour.
    for (char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        // Unsigned 32-bit multiplication wraps by definition, which the hash relies on.
        hash = (hash ^ c) * 16777619u;
    }
    // With ten colours the index is the hash's last decimal digit. Changing the palette's size or
    // order gives players other colours.
    const auto& rgb = INITIALS_PALETTE[hash % INITIALS_PALETTE.size()];
    return Engine::Color::FromRgba32(rgb[0], rgb[1], rgb[2]);
}

void ProfilePictureAvatar::SetPlayerName(std::string_view name) {
    // Setting the same name again costs no redraw.
    if (name == playerName) return;
    playerName.assign(name.data(), name.size());
    RefreshInitials();
}

// Runs after a change of name or picture. While a picture shows it just hides the face; playerName
// is kept, so the initials are ready if the picture is taken away later.
void ProfilePictureAvatar::RefreshInitials() {
    if (!initialsFace) return;
    auto& face = initialsFace->GetGameObject();
    if (face.ActiveSelf() != showsInitials) face.SetActive(showsInitials);
    if (!showsInitials) return;
    const std::string letters = Initials(playerName);
    initialsFace->SetColor(letters.empty() ? NAMELESS_FACE.ToColor() : InitialsColor(playerName));
    if (initialsLabel) initialsLabel->SetText(letters);
    if (initialsPerson) {
        auto& person = initialsPerson->GetGameObject();
        // The icon shows exactly when there are no letters, so the two never overlap.
        if (person.ActiveSelf() != letters.empty()) person.SetActive(letters.empty());
    }
}

// Leaves pictureRequest alone, so that the direct setters and the loading callback can both use
// it.
void ProfilePictureAvatar::Show(std::shared_ptr<Engine::Sprite> sprite) {
    if (!sprite) sprite = DefaultAvatarSprite;
    showsInitials = !sprite;
    // A round face under the initials, never a bare square.
    if (showsInitials) sprite = AppIcons::Get(AppIcons::DISC);
    if (sprite && pictureRect) {
        const Engine::Rect bounds = sprite->TextureRect();
        // A picture without width keeps the square scale.
        const float aspect = bounds.width > 0 ? bounds.height / bounds.width : 1.0f;
        // A sprite 100 wide and 150 high has aspect 1.5, and scalePadding is added to that. The
        // one factor scales both axes.
        const float s = aspect + scalePadding;
        pictureRect->SetLocalScale({s, s, 1});
    }
    // The sprite is moved away here, so its bounds have to be read before this line.
    if (pictureImage) pictureImage->SetSprite(std::move(sprite));
    RefreshInitials();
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

// Each call takes a new number and makes older callbacks stale. If request 5 is loading when
// request 6 starts, the picture of 5 finds 6 in the counter and is dropped.
std::function<void(const Services::RemoteAsset&)> ProfilePictureAvatar::RemoteSpriteCallback() {
    const std::uint64_t request = ++pictureRequest;
    Engine::Ref<ProfilePictureAvatar> self = this;
    return [self, request](const Services::RemoteAsset& asset) {
        auto* avatar = self.Get();
        if (!avatar || avatar->pictureRequest != request) return;
        // Show rather than SetSprite, which would raise the counter and make this same callback
        // stale for a later delivery.
        avatar->Show(asset.Sprite);
    };
}

// The value -1 means no rank and hides the badge; other values, 0 included, are shown as given.
void ProfilePictureAvatar::SetRank(int value) {
    if (value == -1) {
        if (rankBadge) rankBadge->SetActive(false);
        if (rankLabel) rankLabel->SetText("");
        return;
    }
    if (rankBadge && !rankBadge->ActiveSelf()) rankBadge->SetActive(true);
    if (rankLabel) rankLabel->SetText(std::to_string(value));
}

// Returns a future in each case, so callers can chain on it whether the ring is missing, already
// at the value, set at once or animated.
Sequencing::FutureRef<> ProfilePictureAvatar::SetXP(float percentage, bool immediate) {
    if (!xpRing) return Tasks::Immediate();
    const float current = xpRing->FillAmount();
    // No positive float is smaller than denorm_min, so this holds only when the two values are
    // exactly equal.
    if (std::abs(percentage - current) < std::numeric_limits<float>::denorm_min()) return Tasks::Immediate();
    // Limited to 0 to 1 first, then to the ring's own range: 1.4 becomes 1 and is then cut to
    // maxXPFill if that is lower.
    const float f = std::clamp(std::clamp(percentage, 0.0f, 1.0f), minXpFill, maxXPFill);
    Engine::Ref<Engine::Image> ring = xpRing;
    if (immediate) {
        auto task = Tasks::Immediate();
        // The callbacks hold the ring by Ref, not the avatar, so they do nothing once the image is
        // destroyed.
        task->Then([ring, f] {
            if (auto* r = ring.Get()) r->SetFillAmount(f);
        });
        return task;
    }
    const float p = current;
    return Tasks::Tween<Engine::Ref<Engine::Image>>(ring, xpFillDuration,
                                                    [p, f](Engine::Ref<Engine::Image>& r, float t) {
                                                        // Moves linearly from the fill at the call to the
                                                        // target: from 0.2 to 0.6, t = 0.5 gives 0.4.
                                                        if (auto* image = r.Get())
                                                            image->SetFillAmount(p + (f - p) * t);
                                                    });
}

void ProfilePictureAvatar::AddOnClick(std::function<void()> onClick) {
    // One handler at a time: a second is ignored, not swapped in, until RemoveOnClick has run.
    if (hasOnClick || !pictureButton) return;
    click = pictureButton->OnClick().Add(std::move(onClick));
    SetPictureTappable(true);
    hasOnClick = true;
}

void ProfilePictureAvatar::RemoveOnClick() {
    if (!hasOnClick) return;
    // Drops the subscription before the picture is made untappable, so the button no longer holds
    // the handler.
    click.Reset();
    SetPictureTappable(false);
    hasOnClick = false;
}

}  // namespace Quorvel::Common::Components
