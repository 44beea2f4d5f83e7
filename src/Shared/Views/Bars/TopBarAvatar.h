#pragma once
// TopBarAvatar: the top bar's own plain player picture: the picture, the rank
// number on a badge, and the experience ring (a radial fill of 0 to 1) that
// moves over half a second unless asked to jump. A tap on it raises OnClick.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quorvel::Common::Views::Bars {

class TopBarAvatar : public Engine::Component {
public:
    static constexpr float XP_DURATION = 0.5f;

    Engine::Ref<Engine::Image> picture;
    Engine::Ref<Engine::Text> rankText;
    Engine::Ref<Engine::Image> xpRing;
    Engine::Ref<Engine::Button> button;
    std::shared_ptr<Engine::Sprite> defaultSprite;

    static TopBarAvatar* Create(const std::string& name, Engine::GameObject* parent);

    Engine::Event<>& OnClick() { return button->OnClick(); }
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite);
    void ResetSprite() { SetSprite(defaultSprite); }
    void SetRank(int rank);
    // Moves the ring to `value` (clamped to 0..1); completes when it is there.
    Engine::Task<void> SetXP(float value, bool immediate);

    float Xp() const { return xpRing ? xpRing->FillAmount() : 0.0f; }
    std::string RankText() const { return rankText ? rankText->GetText() : std::string(); }

private:
    std::uint64_t xpMove = 0;
};

}  // namespace Quorvel::Common::Views::Bars
