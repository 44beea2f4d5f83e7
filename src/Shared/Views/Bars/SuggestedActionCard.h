#pragma once
// SuggestedActionCard: one card of the suggested-action bar: a header, a
// sub-text, an icon and a gradient background over a button that covers the
// whole card. A tap raises OnActionSelected with the card's type. The
// surge-inactive variant adds the last surge winner's picture and name.
//
// Header and sub-text come from the server: they are shown as plain text
// (rich-text tags escaped).

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "src/Shared/Networking/Records/NWLeaderboardUser.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"
#include "src/Shared/Views/Bars/RemotePictureHolder.h"
#include "src/Shared/Views/Bars/SuggestedActionData.h"

namespace Quorvel::Common::Views::Bars {

class SuggestedActionCard : public Components::QuorvelComponent {
public:
    static constexpr const char* TEMPLATE = "SuggestedActionCard";

    Engine::Ref<Engine::Text> header;
    Engine::Ref<Engine::Text> subtext;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::UIGradient> gradientBackground;
    Engine::Ref<Engine::Button> button;
    Engine::Event<SuggestedActionType> OnActionSelected;
    float gradientWeight = 1;

    void OnStart() override;
    virtual void Init(SuggestedActionType key, const std::string& headerText,
                      std::shared_ptr<Engine::Sprite> iconSprite, const SuggestedActionData& data,
                      const std::string& subtextText);
    void SetHeader(const std::string& text);
    void SetSubtext(const std::string& text);
    void SetIcon(std::shared_ptr<Engine::Sprite> sprite);
    void HandleClick();

    SuggestedActionType Key() const { return key; }
    std::string HeaderText() const { return header ? header->GetText() : std::string(); }
    std::string SubtextText() const { return subtext ? subtext->GetText() : std::string(); }

    // Registers the card templates (plain and surge-inactive) under their keys.
    static void RegisterTemplates();

protected:
    void OnDestroy() override;
    // Builds the common parts on `root`; returns the card.
    template <typename TCard>
    static TCard* Build(Engine::GameObject* root);

private:
    SuggestedActionType key = SuggestedActionType::Week1PrizesAvailable;
    Engine::Subscription click;
};

class SuggestedActionCardSurgeInactive : public SuggestedActionCard {
public:
    static constexpr const char* TEMPLATE = "SuggestedActionCardSurgeInactive";

    Engine::Ref<Engine::GameObject> winnerProfile;
    Engine::Ref<Engine::Text> userName;
    Engine::Ref<Engine::Image> userIcon;

    Engine::Task<void> SetWinnerInfo(Networking::NWLeaderboardUser user,
                                     std::shared_ptr<Engine::Sprite> profileSprite);
    // The reference of the winner's picture the card holds.
    RemotePictureHolder& WinnerPicture() { return winnerPicture; }

protected:
    void OnDestroy() override;

private:
    RemotePictureHolder winnerPicture;
};

}  // namespace Quorvel::Common::Views::Bars
