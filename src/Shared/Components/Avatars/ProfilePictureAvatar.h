#pragma once
// ProfilePictureAvatar: a player's picture (remote or default, scaled to its
// aspect), a rank badge with the rank number and an experience ring whose
// fill shows the progress (always between minXpFill and maxXPFill) and can
// animate.
//
// Remote pictures: RemoteSpriteCallback() hands out the callback for one
// picture request. Only the newest request's picture is shown: a picture
// that arrives after a later request, or after the picture was set
// directly, is dropped. A rank of -1 means "no rank": the badge hides and
// the label is left empty. The picture catches touches only while it has a
// click (AddOnClick); otherwise they reach what holds the avatar.
//
// With no picture and no default picture the avatar shows the player's
// initials (SetPlayerName) on a colour of their own, the same colour for
// the same name on every screen and every run; without a name, a neutral
// head and shoulders.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/Shared/Sequencing/Future.h"
#include "src/Shared/Services/RemoteAsset.h"

namespace Quorvel::Common::Components {

class ImageButton;

class ProfilePictureAvatar : public Engine::Component {
public:
    // A round picture of `size` with ring, badge and button under `parent`.
    static ProfilePictureAvatar* Create(Engine::GameObject* parent, const std::string& name, float size);

    std::shared_ptr<Engine::Sprite> DefaultAvatarSprite;
    Engine::RectTransform* pictureRect = nullptr;
    Engine::Image* pictureImage = nullptr;
    ImageButton* pictureButton = nullptr;
    float scalePadding = 0.01f;
    Engine::GameObject* rankBadge = nullptr;
    Engine::Text* rankLabel = nullptr;
    Engine::Image* xpRing = nullptr;
    float minXpFill = 0.04f;
    float maxXPFill = 0.9f;
    float xpFillDuration = 0.3f;

    // The picture shown; null while the initials stand in for one.
    std::shared_ptr<Engine::Sprite> Sprite() const;
    Engine::Color AvatarColor() const;
    void SetAvatarColor(Engine::Color color);

    void SetSprite(std::shared_ptr<Engine::Sprite> sprite);
    void SetSprite(const Services::RemoteAsset& remoteAsset);
    void SetToDefaultSprite();
    // The callback for a new remote picture request; it shows the picture
    // only while no later request or direct picture came.
    std::function<void(const Services::RemoteAsset&)> RemoteSpriteCallback();

    // The name whose initials stand in for a missing picture.
    // (Copied into the avatar's own string: a recycled row allocates nothing.)
    void SetPlayerName(std::string_view name);
    const std::string& PlayerName() const { return playerName; }
    // Whether the initials (or the neutral head) stand in for a picture now.
    bool ShowsInitials() const { return showsInitials; }
    Engine::Image* initialsFace = nullptr;
    Engine::Text* initialsLabel = nullptr;
    Engine::Image* initialsPerson = nullptr;

    // Up to two letters: the first of the name's first two words (words are
    // split at anything but letters and digits), in capitals; empty when the
    // name has no letter or digit.
    static std::string Initials(std::string_view name);
    // A colour of the palette picked by the name (letter case aside).
    static Engine::Color InitialsColor(std::string_view name);

    void SetRank(int value);
    Sequencing::FutureRef<> SetXP(float percentage, bool immediate);

    void AddOnClick(std::function<void()> onClick);
    void RemoveOnClick();
    bool HasOnClick() const { return hasOnClick; }

protected:
    bool WantsUpdate() const override { return false; }
    void Start() override;

private:
    void Show(std::shared_ptr<Engine::Sprite> sprite);
    void SetPictureTappable(bool tappable);
    void RefreshInitials();

    bool hasOnClick = false;
    Engine::Subscription click;
    std::uint64_t pictureRequest = 0;
    std::string playerName;
    bool showsInitials = false;
};

}  // namespace Quorvel::Common::Components
