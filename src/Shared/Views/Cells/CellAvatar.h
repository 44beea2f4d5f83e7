#pragma once
// CellAvatar: the picture and rank badge of a list cell. It shows a remote
// picture, or its default picture while none is loaded; a rank of -1 hides
// the badge.

#include <cstdint>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quorvel::Common::Views {

class CellAvatar : public Engine::Component {
public:
    Engine::Ref<Engine::Image> picture;
    Engine::Ref<Engine::Text> rankField;
    Engine::Ref<Engine::GameObject> rankBadge;
    std::shared_ptr<Engine::Sprite> DefaultAvatarSprite;

    void SetToDefaultSprite() { SetSprite(nullptr); }
    // Null shows the default picture.
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite);
    const std::shared_ptr<Engine::Sprite>& Shown() const;
    void SetRank(std::int32_t rank);

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Common::Views
