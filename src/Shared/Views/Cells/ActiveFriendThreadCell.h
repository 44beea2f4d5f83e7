#pragma once
// ActiveFriendThreadCell: one open challenge on the head-to-head screen,
// with accept, decline, acknowledge and take-turn actions raised through
// the screen's callbacks (each only when set).
//
// Each SetState replaces the buttons' click handlers: a cell whose state is
// set again raises each action once per tap, not once per state it has had.
// A score of -1 (not played yet) is shown as "--", never as "-1".

#include <functional>
#include <string>

#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Cells/BaseFriendThreadCell.h"

namespace Quorvel::Common::Views {

class ActiveFriendThreadCell : public BaseFriendThreadCell {
public:
    using CallbackDelegate = std::function<void(const std::string& sessionId)>;
    using TakeTurnDelegate = std::function<void(const Networking::NWUser::PlaySession& playSession)>;
    struct Callbacks {
        std::function<void(const std::string&, std::int64_t)> AcceptCallback;
        CallbackDelegate DeclineCallback;
        CallbackDelegate CancelCallback;
        CallbackDelegate AcknowledgeCallback;
        TakeTurnDelegate TakeTurnCallback;
    };

    Engine::Ref<Engine::GameObject> playerTokenDisabled, opponentTokenDisabled;
    Engine::Ref<Engine::GameObject> playerTokenActive, opponentTokenActive;
    Engine::Ref<Engine::GameObject> receivedChallengeButtonsContainer;
    Engine::Ref<Components::ColorButtonBase> declineButton, acceptButton, actionButton;
    Engine::Ref<Engine::Text> declineLabel, acceptLabel, actionLabel;

    void SetState(const Networking::NWUser::PlaySession& state, Callbacks callbacks);
    const Networking::NWUser::PlaySession& State() const { return state; }

    void AcceptOnClick();
    void DeclineOnClick();
    void CancelOnClick();
    void AcknowledgeOnClick();
    void TakeTurnOnClick();

    static std::string ScoreText(std::int32_t score);

protected:
    void OnTeardown() override;

private:
    void SetAction(const std::string& label, void (ActiveFriendThreadCell::*handler)());
    void TokensActive();
    void TokensDisabled();
    void ShowScores();

    Utils::Logger logger{typeid(ActiveFriendThreadCell)};
    Callbacks callbacks;
    Networking::NWUser::PlaySession state;
    Engine::Subscription actionClick, acceptClick, declineClick;
};

}  // namespace Quorvel::Common::Views
