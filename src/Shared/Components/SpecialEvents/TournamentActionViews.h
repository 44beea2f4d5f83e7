#pragma once
// The panels of the tournament screen: the action button of a card state
// (with the info line, the knockout countdown, the join-link share, the
// access code and the banner), the current match against an opponent, the
// player's final standing in an ended event, and the prize ladder with the
// rules. The action button calls back into the screen; after one tap it
// stays off until the next model arrives.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Components/Buttons/ImageLabelButton.h"
#include "src/Shared/Components/Buttons/NoTargetButton.h"
#include "src/Shared/Components/Leaderboards/TournamentRankedDataCell.h"
#include "src/Shared/Networking/Records/NWLeaderboardUser.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Services/SpecialEventCardState.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Services/TournamentStateDefinition.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/DynamicView.h"
#include "src/Shared/Views/Lists/VirtualScroll.h"

namespace Quorvel::Common::Components {

struct TournamentButtonActionViewModel {
    Networking::NWSpecialEvent SpecialEvent;
    Services::SpecialEventCardState State = Services::SpecialEventCardState::None;
    Services::TournamentStateDefinition StateDefinition;
    Engine::DateTime ExpiryTime;
};
struct TournamentActiveRoundActionViewModel {
    Networking::NWSpecialEvent SpecialEvent;
    Networking::NWUser::PlaySession EventPlaySession;
    Services::SpecialEventCardState State = Services::SpecialEventCardState::None;
    Services::TournamentStateDefinition StateDefinition;
    Engine::DateTime ExpiryTime;
};
struct TournamentRankActionViewModel {
    Networking::NWSpecialEvent SpecialEvent;
    Networking::NWLeaderboardUser User;
    Services::TournamentStateDefinition StateDefinition;
};
struct TournamentEventDetailsModel {
    Networking::NWSpecialEvent SpecialEvent;
};

// The parts the button and active-round panels share.
struct ActionPanelParts {
    Engine::Ref<Engine::Text> infoText, noActionText, knockoutCountDown;
    Engine::Ref<ImageLabelButton> button;
    Engine::Ref<Engine::GameObject> buttonParticles;

    // The knockout countdown, the info line and the action button.
    void Fill(const Networking::NWSpecialEvent& event, Services::SpecialEventCardState state,
              const Services::TournamentStateDefinition& definition, Engine::DateTime expiry, bool hideInfo,
              bool knockoutAllowed);
    // The button stops taking taps until the next model.
    void ButtonClicked();
};

class TournamentButtonActionView : public Views::DynamicView<TournamentButtonActionViewModel>,
                                   public ActionPanelParts {
public:
    static constexpr const char* WAITING_ROUND_TITLE = "WAITING FOR ROUND TO START";
    Engine::Ref<NoTargetButton> waitingMatchButton;
    Engine::Ref<ColorButtonBase> shareButton;
    Engine::Ref<Engine::GameObject> inviteCodeObject;
    Engine::Ref<Engine::Text> inviteCodeText;
    Engine::Ref<ColorButtonBase> inviteCodeCopyButton;
    Engine::Ref<Engine::Text> bannerText;
    Engine::Ref<ColorButtonBase> bannerButton;
    Engine::Ref<Engine::GameObject> bannerPanel, bannerButtonPanel;

    void AddListener(std::function<void()> handler);
    void ModelUpdated() override;
    void BannerButtonClicked();
    Engine::Task<void> ShowJoinLinkShare();
    Engine::Task<void> ShowWaitingMatchPopup();
    // How long a copy is told in place of the copied text.
    static constexpr float COPIED_SECONDS = 2.0f;

protected:
    bool WantsUpdate() const override { return false; }
    void OnDestroy() override;

private:
    Engine::Task<void> ShowModelAfterCopy();
    std::vector<Engine::Subscription> subscriptions;
};

class TournamentActiveRoundActionView : public Views::DynamicView<TournamentActiveRoundActionViewModel>,
                                        public ActionPanelParts {
public:
    Engine::Ref<Engine::GameObject> playerContainer, opponentContainer;
    Engine::Ref<ProfilePictureAvatar> player, opponent;
    Engine::Ref<Engine::Text> playerName, opponentName;
    Engine::Ref<NoTargetButton> waitingOpponentButton;

    void AddListener(std::function<void()> handler);
    void ModelUpdated() override;
    Engine::Task<void> ShowWaitingOpponentPopup();

protected:
    bool WantsUpdate() const override { return false; }
    void OnDestroy() override;

private:
    std::vector<Engine::Subscription> subscriptions;
};

class TournamentRankActionView : public Views::DynamicView<TournamentRankActionViewModel> {
public:
    Engine::Ref<TournamentRankedDataCell> dataCell;
    Engine::Ref<ColorButtonBase> claimCodeButton;
    Engine::Ref<Engine::Text> infoText;

    void ModelUpdated() override;

protected:
    void Start() override;
    bool WantsUpdate() const override { return false; }

private:
    Engine::Task<void> Fill(TournamentRankActionViewModel model);
    Engine::Subscription claimCodeClick;
};

// The prize ladder is a recycled list: however many prizes the event has,
// only the rows in view (and a few spare) are built, and the rest are
// reached by scrolling. The list keeps the prizes of the first model.
class TournamentEventDetailsView : public Views::DynamicView<TournamentEventDetailsModel> {
public:
    static constexpr const char* PRIZE_ROW_TEMPLATE = "EventPrizeRow";
    static constexpr const char* DIVIDER_TEMPLATE = "EventPrizeRowDivider";
    Engine::Ref<Engine::Text> rules;
    // The scrolling list of the prize rows; its content holds the rows.
    Engine::Ref<Views::VirtualScroll> prizesList;
    Engine::Ref<Engine::GameObject> prizesContainer;
    bool oneTimeSetup = true;

    void ModelUpdated() override;
    // The rules text of an event.
    static std::string RulesFor(const Networking::NWSpecialEvent& event);
    // The round name of prize `index` (0 the winner).
    static std::string RoundText(int index);
    // Opens the event's information link (only a web address).
    void OpenInfo() const;

    // The prizes the ladder lists.
    int PrizeCount() const { return static_cast<int>(prizes.Count()); }
    // Fills `item` (an EventPrizeRow) with prize `index`.
    void FillRow(int index, Engine::GameObject& item) const;

protected:
    // The list is laid out again when its viewport changes size (it is
    // sized by the screen's layout after the rows were first placed).
    bool WantsUpdate() const override { return true; }
    void LateUpdate() override;

private:
    Quorvel::List<Networking::NWPrize> prizes;
    std::shared_ptr<Services::TemplateAsset> rowTemplate;
    std::shared_ptr<Views::VirtualScroll::IDataProvider> provider;
    float viewportHeight = -1;
};

// Opens `url` in the browser when it is a web address (http or https);
// false, and nothing opened, for anything else.
bool OpenWebLink(const std::string& url);

}  // namespace Quorvel::Common::Components
