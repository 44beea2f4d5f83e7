#pragma once
// The tournament cards. Each shows one special event for the player: its
// logo on the event's themed gradient, its prize, a call to action in the
// colours of the card state (SpecialEventsDataProvider), an optional
// countdown and an optional glow. A tap dispatches
// Events::SpecialEventActionSelected with the event's id; the screens that
// listen act on it.
//
//     card->UpdateFor(event, session);   // again with fresh data at any time
//
// TournamentCard is the list card; TournamentCardLarge adds the prize
// details, runner-up prizes, tag line, host and the winner of an ended
// event; TournamentCardDetails is a large card without button, glow and call
// to action (a header); TournamentCardHidden offers the access-code entry
// and the private-tournament creation. Every part of a card is optional in
// its template.
//
// Model: a card keeps nothing but the last UpdateFor. The large card's
// asynchronous steps (host picture, the winner of an ended event) run in the
// screen scope and are owned by the card, so leaving the screen or
// destroying the card ends them; a failure there only ends that step.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIGradient.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Components/Buttons/NoTargetButton.h"
#include "src/Shared/Components/Leaderboards/SpecialEventPanel.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Services/SpecialEventsData.h"
#include "src/Shared/Services/TournamentStateDefinition.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Pools/IPooledObject.h"

namespace Quorvel::Common::Components {

// A card's rim and glow.
class GlowEffect : public Engine::Component {
public:
    Engine::Ref<Engine::Image> rim;
    std::vector<Engine::Ref<Engine::Image>> glowImages;

    void SetActive(bool active) { GetGameObject().SetActive(active); }
    void SetColors(Engine::Color rimColor, Engine::Color glowColor);

protected:
    bool WantsUpdate() const override { return false; }
};

class TournamentCard : public Engine::Component, public Views::IPooledObject {
public:
    Engine::Ref<Engine::Image> tournamentLogo;
    Engine::Ref<Engine::UIGradient> tournamentLogoBG;
    Engine::Ref<Engine::Text> prizeText, prizeTitle, actionText, timerText;
    Engine::Ref<Engine::UIGradient> actionGradient;
    Engine::Ref<NoTargetButton> button;
    Engine::Ref<GlowEffect> glow;
    Engine::Ref<EventPrizeContent> eventPrizeContent;

    Networking::NWSpecialEvent SpecialEvent;
    Networking::NWUser::PlaySession Session;
    Services::TournamentStateDefinition StateDefinition;
    std::shared_ptr<const Services::SpecialEventsData> EventData;

    // Shows the event for the player.
    virtual void UpdateFor(const Networking::NWSpecialEvent& specialEvent,
                           const Networking::NWUser::PlaySession& session);
    virtual void SetGlow();
    virtual void SetCallToAction();

    // Taps dispatched so far (one per accepted click).
    int TapsDispatched() const { return tapsDispatched; }
    void OnTap();

protected:
    void Start() override { StartHook(); }
    bool WantsUpdate() const override { return false; }
    // Subscribes the card's tap to its button.
    virtual void StartHook();
    // The list card's steps of UpdateFor.
    void UpdateListCard(const Networking::NWSpecialEvent& specialEvent,
                        const Networking::NWUser::PlaySession& session);

private:
    void SetUpTimer();

    Engine::Subscription buttonClick;
    int tapsDispatched = 0;
};

class TournamentCardLarge : public TournamentCard {
public:
    Engine::Ref<Engine::Image> specialPrizeIcon;
    Engine::Ref<Engine::GameObject> avatarContainer;
    Engine::Ref<ProfilePictureAvatar> eventWinnerAvatar;
    Engine::Ref<Engine::Text> eventWinnerHeader;
    Engine::Ref<Engine::LayoutGroup> eventWinnerLayoutGroup;
    Engine::Ref<Engine::Text> runnerUpPrizeText, tournamentTagLineText;
    std::vector<Engine::Ref<Engine::Image>> profileImages;
    Engine::Ref<Engine::Image> creatorIcon;
    Engine::Ref<Engine::GameObject> profileImageContainer;
    Engine::Ref<Engine::Text> participants;
    Engine::Ref<Engine::GameObject> sponsorContainer;
    Engine::Ref<Engine::GameObject> GameTypeBadge;
    Engine::Ref<Engine::Text> sponsorText, hostText;

    void UpdateFor(const Networking::NWSpecialEvent& specialEvent,
                   const Networking::NWUser::PlaySession& session) override;
    virtual void SetSpecialPrize();
    virtual void SetTournamentTagLineText();
    virtual void SetRunnerUpPrizeText();
    virtual Engine::Task<void> SetSponsor();
    virtual void SetParticipants();

    // Ended-state look-ups finished (the winner shown or hidden); for tests.
    int WinnerLookups() const { return winnerLookups; }

private:
    Engine::Task<void> ShowEndedState(Networking::NWSpecialEvent specialEvent);
    void SetEventWinnerShown(bool shown);
    int winnerLookups = 0;
    Utils::Logger logger{std::string("TournamentCardLarge")};
};

class TournamentCardDetails : public TournamentCardLarge {
public:
    static constexpr const char* TEMPLATE_KEY = "TournamentCardDetails";

    void SetGlow() override {}
    void SetCallToAction() override {}
    // The alignment of the prize title and text.
    void SetPrizeAlignment(Engine::TextAnchor alignment);

protected:
    void StartHook() override {}
};

// The card that offers to enter an access code or to host a private
// tournament.
class TournamentCardHidden : public EventCardSpecial {
public:
    static constexpr const char* TEMPLATE_KEY = "TournamentCardHidden";
    static constexpr const char* FIND_HEADER = "Enter Access Code";
    static constexpr const char* FIND_BUTTON = "Continue";
    static constexpr const char* FIND_BODY =
        "Event hosts usually post access codes with an event announcement, or share them with members in a "
        "private group.\n\nAccess codes are also often posted on the Quorvel Twitter and Discord channels.\n\n"
        "If someone sent you a join link, try tapping that link again to find the event.";

    Engine::Ref<ColorButtonBase> createEventButton, joinEventButton;

    void OnCreateEvent();
    Engine::Task<void> OnJoinEvent();

protected:
    void Start() override;

private:
    Engine::Subscription createClick, joinClick;
    Utils::Logger logger{std::string("TournamentCardHidden")};
};

}  // namespace Quorvel::Common::Components
